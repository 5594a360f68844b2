/*
 * Checks how the moving parts of a CarEffects follow the vehicle's controller, and when its
 * mirrors are shown. The fixture builds a car by hand and lets one frame pass; most tests then
 * write the controller's fields and call Rotatable::Update directly, so a call is exactly one
 * update with a known frame time. The result is read back from the part's transform or from
 * fraction. The last two tests go through CarEffects itself.
 */
#include <gtest/gtest.h>

#include "app/GameTypes.h"
#include "core/FarmManager.h"
#include "engine/runtime/Time.h"
#include "engine/testing/Harness.h"
#include "vehicles/CarEffects.h"
#include "vehicles/SimpleVehicleController.h"

using namespace engine;

namespace
{
/// A vehicle object with a controller (never driven: its fields are set by hand) and one turning part.
class CarEffectsTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        RegisterGameTypes();
        h.NewScene("Effects");
        root = GameObject::Create("Car");
        car = root->AddComponent<SimpleVehicleController>();
        part = GameObject::Create("Part", root->transform());
        fx = root->AddComponent<CarEffects>();
        Rotatable r;
        r.transform = part->transform();
        // push_back stores a copy of r, so the tests work on a reference to fx->rotatable[0];
        // changing r afterwards would have no effect.
        fx->rotatable.push_back(r);
        h.Step(1);
    }
    // The angle is unsigned: it tells how far the part has turned, not which way.
    float Turned() const { return Quaternion::Angle(Quaternion::identity(), part->transform()->localRotation()); }

    engine::testing::Harness h;
    GameObject* root = nullptr;
    GameObject* part = nullptr;
    SimpleVehicleController* car = nullptr;
    CarEffects* fx = nullptr;
};

// The target is -steering x range / 2, so with a range of 60 a steering of 0.5 gives -15. flip
// leaves fraction as it is and reverses only the rotation applied, which is why just the expected
// quaternion is negated.
TEST_F(CarEffectsTest, SteeringPartSwingsHalfItsRangeEachWay)
{
    Rotatable& r = fx->rotatable[0];
    r.range = 60.0f;
    r.axis = Rotatable::RotationAxis::Up;
    const struct
    {
        float steering;
        bool flip;
        float angle;
    } cases[] = {{-1, false, 30}, {0, false, 0}, {1, false, -30}, {-1, true, 30}, {0.5f, false, -15}};
    for (const auto& c : cases)
    {
        r.flip = c.flip;
        car->steering = c.steering;
        r.Update(car, 1.0f / 60.0f);
        EXPECT_FLOAT_EQ(r.fraction, c.angle) << c.steering;
        const Quaternion expected = Quaternion::AngleAxis(c.flip ? -c.angle : c.angle, Vector3::up());
        EXPECT_LT(Quaternion::Angle(part->transform()->localRotation(), expected), 0.01f) << c.steering;
    }
}

TEST_F(CarEffectsTest, SmoothSteeringPartEasesTowardItsAngle)
{
    Rotatable& r = fx->rotatable[0];
    r.range = 60.0f;
    r.smooth = true;
    r.dampFactor = 0.1f;
    car->steering = -1.0f;
    // One 0.05 s update against a dampFactor of 0.1 covers 0.05 / 0.1 of the way from 0 to 30,
    // hence 15.
    r.Update(car, 0.05f);
    EXPECT_FLOAT_EQ(r.fraction, 15.0f) << "half way in half the easing time";
    for (int i = 0; i < 20; ++i)
        r.Update(car, 0.05f);
    EXPECT_NEAR(r.fraction, 30.0f, 1e-3f);
}

// An update adds range x speed / cap of the gear: 10 x 20 / 40 = 5 in H4, 10 x 15 / 15 = 10 in H1,
// 10 x 2 / 4 = 5 in L1. The 1/60 s frame time does not scale the step.
TEST_F(CarEffectsTest, SpinningPartsTurnAStepPerFrameBySpeedOrEngineSpeed)
{
    Rotatable& r = fx->rotatable[0];
    r.type = Rotatable::RotationType::Speed;
    r.range = 10.0f;
    const struct
    {
        bool low;
        int gear;
        float speed;
        float step;
    } cases[] = {{false, 4, 20, 5}, {false, 1, 15, 10}, {true, 0, 2, 5}};
    for (const auto& c : cases)
    {
        // Steps add up on the transform, so it goes back to identity for each row.
        part->transform()->SetLocalRotation(Quaternion::identity());
        car->isLowGear = c.low;
        car->currentGear = c.gear;
        car->currentSpeed = c.speed;
        r.Update(car, 1.0f / 60.0f);
        EXPECT_NEAR(Turned(), c.step, 1e-3f) << c.gear << " " << c.speed << " (gear 0 reads gear 1's cap)";
    }
    r.type = Rotatable::RotationType::RPM;
    part->transform()->SetLocalRotation(Quaternion::identity());
    car->currentRPM = 1500.0f;
    r.Update(car, 1.0f / 60.0f);
    r.Update(car, 1.0f / 60.0f);
    EXPECT_NEAR(Turned(), 2.0f * 10.0f * 1500.0f / 3000.0f, 1e-3f);
    r.type = Rotatable::RotationType::Boost;
    part->transform()->SetLocalRotation(Quaternion::identity());
    r.Update(car, 1.0f / 60.0f);
    EXPECT_EQ(Turned(), 0.0f);
}

TEST_F(CarEffectsTest, WithoutADrivingControllerThePartsStayStill)
{
    GameObject* bike = GameObject::Create("Bike");
    GameObject* handle = GameObject::Create("Handle", bike->transform());
    auto* bikeFx = bike->AddComponent<CarEffects>();
    Rotatable r;
    r.transform = handle->transform();
    r.type = Rotatable::RotationType::Steering;
    r.range = 90.0f;
    bikeFx->rotatable.push_back(r);
    h.Step(5);
    EXPECT_EQ(Quaternion::Angle(Quaternion::identity(), handle->transform()->localRotation()), 0.0f);
}

TEST_F(CarEffectsTest, MirrorsShowOnlyWhenStartedWithTheOptionOn)
{
    GameObject* mirrors = GameObject::Create("Mirrors", root->transform());
    // Hidden to begin with, so the mirrors can become visible only through SetMirrorsState.
    mirrors->SetActive(false);
    fx->Mirrors = mirrors;
    fx->SetMirrorsState(true);
    EXPECT_FALSE(mirrors->activeSelf()) << "no game state: the option reads as off";
    // No frame is stepped after this, so the option has to be readable as soon as the component is
    // added.
    auto* farm = GameObject::Create("GameManager")->AddComponent<FarmManager>();
    farm->gameData.enableMirros = false;
    fx->SetMirrorsState(true);
    EXPECT_FALSE(mirrors->activeSelf());
    farm->gameData.enableMirros = true;
    fx->SetMirrorsState(true);
    EXPECT_TRUE(mirrors->activeSelf());
    fx->SetMirrorsState(false);
    EXPECT_FALSE(mirrors->activeSelf());
}
} // namespace
