/*
 * Drives the tractor's orbit camera through simulated input and compares where it ends up with a
 * position computed independently. The fixture hangs a pivot on a tractor and points the camera at
 * it. Tests inject keys, scroll or mouse movement, step the harness so the camera can react, and
 * allow seconds for smoothing before comparing positions. They cover following, the inside view,
 * zoom limits, the two steering schemes, the interface freeze, the locked view and the pick ray.
 */
#include <cmath>

#include "../player/PlayerFixture.h"
#include "core/UIInputChecker.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "player/TriggerHit.h"
#include "vehicles/CarCameraOrbit.h"

using engine::GameObject;
using engine::KeyCode;
using engine::Vector3;

namespace
{
// A tractor body with a camera pivot on top, and the orbit camera following it.
class CarCameraOrbitTest : public PlayerFixture
{
  protected:
    CarCameraOrbitTest()
    {
        tractor = GameObject::Create("Tractor");
        tractor->transform()->SetPosition({10.0f, 0.0f, 10.0f});
        pivot = GameObject::Create("HeadCam", tractor->transform());
        pivot->transform()->SetLocalPosition({0.0f, 2.0f, 0.0f});
        GameObject* camObject = GameObject::Create("CarCamera");
        cam = camObject->AddComponent<engine::Camera>();
        // Set before the first frame, so that the orbit camera takes 55 as its defaultFov and
        // returns to it when unlocked.
        cam->fieldOfView = 55.0f;
        orbit = camObject->AddComponent<CarCameraOrbit>();
        // Has to be assigned before the step below: a camera that runs a frame without a target
        // switches itself off.
        orbit->car = pivot->transform();
        harness.Step();
    }
    // The flag is static and outlives the test; left set, it would freeze the camera's input in
    // the next one.
    ~CarCameraOrbitTest() override { UIInputChecker::clickedUI = false; }

    // Where the camera sits once the smoothing has settled, for the target's heading and the orbit angles.
    Vector3 Expected() const
    {
        // The yaw offset is added to the target's heading, so the camera swings round with the
        // tractor. The arm then reaches targetDistance backwards from the pivot, and the height
        // offset applies only outside.
        float heading = pivot->transform()->eulerAngles().y;
        engine::Quaternion r = engine::Quaternion::Euler(orbit->orbitOffset.y, heading + orbit->orbitOffset.x, 0.0f);
        Vector3 lift = Vector3::up() * (orbit->insideCam ? 0.0f : orbit->heightOffset);
        return pivot->transform()->position() + r * Vector3{0.0f, 0.0f, -orbit->targetDistance} + lift;
    }
    Vector3 CameraAt() const { return orbit->transform()->position(); }
    void Scroll(float notches, int frames)
    {
        for (int i = 0; i < frames; ++i)
        {
            // Injected anew before each step, so every frame sees its own scroll.
            input().InjectScroll({0.0f, notches});
            harness.Step();
        }
    }

    GameObject* tractor = nullptr;
    GameObject* pivot = nullptr;
    engine::Camera* cam = nullptr;
    CarCameraOrbit* orbit = nullptr;
};

TEST_F(CarCameraOrbitTest, WithoutATargetItLogsAndSwitchesItselfOff)
{
    auto* lost = GameObject::Create("LostCamera")->AddComponent<CarCameraOrbit>();
    harness.Step();
    EXPECT_TRUE(harness.LogContains("[CarCameraOrbit] Car reference not assigned!"));
    EXPECT_FALSE(lost->enabled());
}

TEST_F(CarCameraOrbitTest, SettlesBehindThePivotAndFollowsItsHeading)
{
    EXPECT_FLOAT_EQ(orbit->defaultFov, 55.0f);
    harness.StepSeconds(2.0f);
    EXPECT_LT(Vector3::Distance(CameraAt(), Expected()), 0.01f);
    // With pitch 20 and distance 6 the horizontal reach is 6 x cos 20 = 5.64, which puts the
    // camera at z = 4.36. This pins the starting values, which Expected() merely reads back.
    EXPECT_NEAR(CameraAt().z, 10.0f - 6.0f * std::cos(20.0f * engine::Mathf::Deg2Rad), 0.01f);

    tractor->transform()->SetEulerAngles({0.0f, 90.0f, 0.0f}); // it turns right
    harness.StepSeconds(3.0f);
    EXPECT_LT(Vector3::Distance(CameraAt(), Expected()), 0.01f);
    EXPECT_LT(CameraAt().x, 10.0f - 5.0f) << "behind a tractor facing +x";

    // A new target handed over by the registry is followed at once.
    GameObject* other = GameObject::Create("OtherPivot");
    other->transform()->SetPosition({-30.0f, 2.0f, 0.0f});
    orbit->car = other->transform();
    // Expected() measures from this member, so it has to change together with orbit->car.
    pivot = other;
    harness.StepSeconds(3.0f);
    EXPECT_LT(Vector3::Distance(CameraAt(), Expected()), 0.01f);
}

TEST_F(CarCameraOrbitTest, TheViewSwitchGoesInsideAndBackAndZoomStaysWithinItsLimits)
{
    hub->steeringType = InputVehicles::SteeringType::Mouse;
    Tap(KeyCode::C);
    EXPECT_FLOAT_EQ(orbit->targetDistance, 2.0f);
    // The distance changes with the tap itself, but insideCam is read only after one more frame.
    harness.Step();
    EXPECT_TRUE(orbit->insideCam);
    harness.StepSeconds(2.0f);
    EXPECT_LT(Vector3::Distance(CameraAt(), Expected()), 0.01f) << "inside: no height offset";

    // Slightly off the nearest distance, the switch must still go out to 6 rather than in to 2.
    orbit->targetDistance = 2.05f;
    Tap(KeyCode::C);
    EXPECT_FLOAT_EQ(orbit->targetDistance, 6.0f);

    // Negative notches zoom out. Thirty frames are enough to run into the limit, so the result is
    // the limit itself: 10 here, 2 below.
    Scroll(-5.0f, 30); // far out
    EXPECT_FLOAT_EQ(orbit->targetDistance, 10.0f);
    EXPECT_FALSE(orbit->insideCam);
    Scroll(5.0f, 30); // far in
    EXPECT_FLOAT_EQ(orbit->targetDistance, 2.0f);
    orbit->targetDistance = 2.08f;
    harness.Step();
    EXPECT_TRUE(orbit->insideCam) << "within 0.1 m of the nearest distance";
}

TEST_F(CarCameraOrbitTest, TheMouseTurnsItWithoutAButtonOnlyInTheMouseScheme)
{
    auto yawAfterMove = [&]
    {
        float before = orbit->orbitOffset.x;
        input().InjectMouseDelta({50.0f, 0.0f});
        harness.Step();
        return orbit->orbitOffset.x - before;
    };
    EXPECT_FLOAT_EQ(yawAfterMove(), 0.0f) << "touch scheme, no button";
    input().InjectMouseButton(0, true);
    // The press gets a frame of its own, so the next measurement covers only the mouse movement.
    harness.Step();
    EXPECT_GT(yawAfterMove(), 1.0f) << "left button held";
    input().InjectMouseButton(0, false);
    harness.Step();
    hub->steeringType = InputVehicles::SteeringType::Mouse;
    EXPECT_GT(yawAfterMove(), 1.0f) << "mouse scheme";

    // Pitch is held between 10 and 80 degrees.
    for (int i = 0; i < 20; ++i)
    {
        // Moving the mouse up lowers the pitch, so this loop reaches the lower limit only.
        input().InjectMouseDelta({0.0f, 400.0f});
        harness.Step();
    }
    EXPECT_FLOAT_EQ(orbit->orbitOffset.y, 10.0f);
}

TEST_F(CarCameraOrbitTest, AFingerOnTheInterfaceFreezesLookZoomAndViewButNotTheFollowing)
{
    hub->steeringType = InputVehicles::SteeringType::Mouse;
    harness.StepSeconds(1.0f);
    UIInputChecker::clickedUI = true;
    float yaw = orbit->orbitOffset.x;
    input().InjectMouseDelta({80.0f, 0.0f});
    harness.Step();
    // Without the freeze this scroll would zoom out past 6.
    Scroll(-5.0f, 5);
    EXPECT_FLOAT_EQ(orbit->orbitOffset.x, yaw);
    EXPECT_FLOAT_EQ(orbit->targetDistance, 6.0f);
    tractor->transform()->SetPosition({40.0f, 0.0f, 10.0f});
    harness.StepSeconds(2.0f);
    EXPECT_LT(Vector3::Distance(CameraAt(), Expected()), 0.01f);
}

TEST_F(CarCameraOrbitTest, LockedItStaysPutAndZoomsItsLensOnTheTractor)
{
    harness.StepSeconds(2.0f);
    Tap(KeyCode::F6);
    ASSERT_TRUE(orbit->cameraLocked);
    Vector3 at = CameraAt();
    tractor->transform()->SetPosition({10.0f, 0.0f, 60.0f}); // drives off
    harness.Step();
    // Exact equality is intended: a locked camera turns but does not move at all.
    EXPECT_EQ(CameraAt(), at);
    EXPECT_NEAR(orbit->vd, Vector3::Distance(at, pivot->transform()->position()), 1e-4f);
    EXPECT_FLOAT_EQ(cam->fieldOfView, CarCameraOrbit::LockedFieldOfView(orbit->vd));
    // The angle falls in a straight line from 90 at 5 m to 5 at 100 m and is held at those ends.
    // 52.5 m is halfway, which gives 90 - 42.5 = 47.5. The first entry names std::pair because
    // bare braces alone give the list no type to deduce.
    for (auto [distance, fov] : {std::pair{3.0f, 90.0f}, {5.0f, 90.0f}, {52.5f, 47.5f}, {100.0f, 5.0f}, {150.0f, 5.0f}})
        EXPECT_FLOAT_EQ(CarCameraOrbit::LockedFieldOfView(distance), fov) << distance;
    Vector3 toTractor = (pivot->transform()->position() - at).normalized();
    EXPECT_GT(Vector3::Dot(orbit->transform()->forward(), toTractor), 0.9999f) << "it looks at the tractor";

    Tap(KeyCode::F6);
    EXPECT_FALSE(orbit->cameraLocked);
    EXPECT_FLOAT_EQ(cam->fieldOfView, 55.0f);
}

TEST_F(CarCameraOrbitTest, ThePickRayPressesTheSwitchAheadAsAToggleOrAPushButton)
{
    // The camera must have settled first: the switch is placed 2 m along its line of sight, and
    // later drift could move the ray off the 0.4 m box.
    harness.StepSeconds(2.0f);
    Vector3 ahead = CameraAt() + orbit->transform()->forward() * 2.0f;
    GameObject* gate = GameObject::Create("GateSwitch");
    gate->transform()->SetPosition(ahead);
    gate->AddComponent<engine::BoxCollider>()->size = {0.4f, 0.4f, 0.4f};
    auto* button = gate->AddComponent<TriggerHit>();
    std::string seen;
    button->EventOn.AddListener([&](const engine::Variant&) { seen += "On "; });
    button->EventOff.AddListener([&](const engine::Variant&) { seen += "Off "; });
    orbit->pickupLayer = engine::LayerMask::Everything();

    for (int i = 0; i < 3; ++i)
        Tap(KeyCode::F);
    EXPECT_EQ(seen, "On Off On ");
    EXPECT_TRUE(button->state);
    seen.clear();
    // As a push button it fires EventOn at each press, even though the three toggles have left
    // state true.
    button->useToggle = false;
    for (int i = 0; i < 2; ++i)
        Tap(KeyCode::F);
    EXPECT_EQ(seen, "On On ");
}
} // namespace
