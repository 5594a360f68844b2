// The motorcycle on a flat yard: its gear and axis rules, riding it through the registry with the keys and
// the on-screen buttons, the empty tank, the stand and the reset after a fall.
#include "vehicles/MotoController.h"
#include "../player/PlayerFixture.h"
#include "engine/content/Resources.h"
#include "engine/content/SceneLoader.h"
#include "engine/runtime/Time.h"
#include "engine/ui/Toast.h"
#include "vehicles/CarCameraOrbit.h"
#include "vehicles/MobileController.h"
#include "vehicles/MotoEngineSound.h"
#include "vehicles/MotoRider.h"
#include "vehicles/MotoRules.h"
#include "vehicles/SimpleVehicleController.h"
#include "vehicles/VehiclesChanger.h"

using engine::GameObject;
using engine::KeyCode;
using engine::Vector3;

namespace
{
// The span of a gear in m/s equals the number of gears. With 5 gears, 7 m/s is one full span plus
// 2, so gear 2 with ratio 2 / 5 = 0.4, and at exactly 5 the next gear starts with ratio 0. The top
// gear has no successor: at 40 m/s its ratio would be 20 / 5 = 4 and is held at 1.
TEST(MotoRulesTest, EachGearSpansAsManyMetresPerSecondAsThereAreGears)
{
    struct Case
    {
        float speed;
        int gear;
        float ratio;
    };
    const Case cases[] = {{0.0f, 1, 0.0f},   {4.9f, 1, 0.98f}, {5.0f, 2, 0.0f}, {7.0f, 2, 0.4f},
                          {19.9f, 4, 0.98f}, {20.0f, 5, 0.0f}, {40.0f, 5, 1.0f}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.speed);
        MotoRules::GearState g = MotoRules::GearFromSpeed(c.speed, 5);
        EXPECT_EQ(g.gear, c.gear);
        EXPECT_NEAR(g.ratio, c.ratio, 1e-4f);
    }
    EXPECT_EQ(MotoRules::GearFromSpeed(3.0f, 0).gear, 0) << "no gears, no gear";
}

TEST(MotoRulesTest, AnAxisMovesBySensitivityAndReturnsWithoutPassingZero)
{
    // A held touch button gives x = 2: the axis moves by 2 x sensitivity per second.
    float axis = 0.0f;
    // Each step adds 2 x 1 x 0.01 = 0.02, so 25 steps make 0.5. The next 100 would add 2 more, but
    // the axis stops at exactly 1.
    for (int i = 0; i < 25; ++i)
        axis = MotoRules::UpdateAxis(axis, 2.0f, 1.0f, 1.0f, 0.01f);
    EXPECT_NEAR(axis, 0.5f, 1e-4f);
    for (int i = 0; i < 100; ++i)
        axis = MotoRules::UpdateAxis(axis, 2.0f, 1.0f, 1.0f, 0.01f);
    EXPECT_EQ(axis, 1.0f);
    // With no input the fourth argument is the return rate: 3 x 0.1 = 0.3 a step, more than the
    // 0.05 left, so the axis lands on 0. From -0.5 the same step leaves -0.2.
    axis = MotoRules::UpdateAxis(0.05f, 0.0f, 1.0f, 3.0f, 0.1f);
    EXPECT_EQ(axis, 0.0f) << "returns to 0, never past it";
    EXPECT_NEAR(MotoRules::UpdateAxis(-0.5f, 0.0f, 1.0f, 3.0f, 0.1f), -0.2f, 1e-5f);
    EXPECT_NEAR(MotoRules::SidewaysKeep(1.0f, 1.0f), 0.5f, 1e-6f);
    EXPECT_EQ(MotoRules::SidewaysKeep(0.2f, 0.2f), 1.0f);
}

// The farmer, the registry with its labels and the driving camera, and the motorcycle parked beside him.
class MotoControllerTest : public PlayerFixture
{
  protected:
    // The camera object starts inactive, so finding it active later shows that entering the
    // vehicle switched it on. The motorcycle is registered by hand and gets a second to settle
    // from 0.1 m above the yard.
    MotoControllerTest()
    {
        hub->steeringType = InputVehicles::SteeringType::Mouse; // keys, not the on-screen buttons
        GameObject* camObject = GameObject::Create("CarCamera");
        camObject->AddComponent<engine::Camera>();
        camera = camObject->AddComponent<CarCameraOrbit>();
        camObject->SetActive(false);
        registry = GameObject::Create("GameManager")->AddComponent<VehiclesChanger>();
        registry->characterObject = farmer;
        registry->carCamera = camera;
        registry->speedLabel = GameObject::Create("Speed")->AddComponent<engine::Text>();
        registry->gearLabel = GameObject::Create("Gear")->AddComponent<engine::Text>();
        auto tpl = engine::Resources::Load<engine::Template>("templates/Moto");
        EXPECT_NE(tpl, nullptr);
        GameObject* g = engine::Instantiate(*tpl, {3.0f, 0.1f, 0.0f}, engine::Quaternion::identity());
        stats = g->GetComponent<VehicleStats>();
        moto = g->GetComponent<MotoController>();
        registry->RegisterVehicle(stats);
        harness.StepSeconds(1.0f); // on its stand
    }
    // Puts the farmer 0.9 m to the left of the motorcycle, in its own axes, and enters through the
    // registry instead of the key. The character controller is off while the position is set, so
    // that it does not work against the jump.
    void Ride()
    {
        cc->SetEnabled(false);
        farmer->transform()->SetPosition(stats->transform()->TransformPoint({-0.9f, 1.0f, 0.0f}));
        cc->SetEnabled(true);
        registry->EnterVehicle(stats);
        ASSERT_TRUE(registry->playerInsideVehicle);
        harness.StepSeconds(1.2f); // past the first entry's guard
    }
    // No frame runs after the release; the caller's next step is the first one without the key.
    void Hold(KeyCode k, float seconds)
    {
        input().InjectKey(k, true);
        harness.StepSeconds(seconds);
        input().InjectKey(k, false);
    }
    // In metres per second, from the body itself; times 3.6 it compares with the km/h in
    // currentSpeed.
    float Speed() const { return moto->rb->velocity().magnitude(); }
    // Yaw in degrees. It wraps at a full turn, so differences have to go through DeltaAngle.
    float Heading() const { return moto->transform()->eulerAngles().y; }

    CarCameraOrbit* camera = nullptr;
    VehiclesChanger* registry = nullptr;
    VehicleStats* stats = nullptr;
    MotoController* moto = nullptr;
};

TEST_F(MotoControllerTest, ParkedItStandsStillOnItsStandWithTheRiderHidden)
{
    ASSERT_NE(moto, nullptr);
    EXPECT_EQ(stats->motoController.get(), moto);
    // A motorcycle fills motoController and leaves vehicle empty, so code that handles both kinds
    // has to look at the two fields.
    EXPECT_EQ(stats->vehicle.get(), nullptr);
    EXPECT_FALSE(moto->enabled());
    // A dot product of 0.99 allows about 8 degrees of tilt.
    EXPECT_GT(Vector3::Dot(moto->transform()->up(), Vector3::up()), 0.99f);
    EXPECT_LT(Speed(), 0.05f);
    EXPECT_FALSE(stats->transform()->Find("Rider")->gameObject()->activeSelf());
    EXPECT_FALSE(stats->GetComponent<MotoEngineSound>()->engineSource->isPlaying());
}

TEST_F(MotoControllerTest, RiddenThroughTheRegistryItAcceleratesThroughTheGearsAndShowsKilometresAnHour)
{
    Ride();
    EXPECT_TRUE(moto->enabled());
    EXPECT_TRUE(camera->gameObject()->activeSelf());
    EXPECT_EQ(camera->car.get(), stats->headCam.get());
    auto* rider = stats->transform()->Find("Rider")->GetComponent<MotoRider>();
    EXPECT_TRUE(rider->gameObject()->activeSelf());
    EXPECT_TRUE(rider->standingPose->activeSelf()) << "a foot down at a standstill";

    engine::AudioSource* engine = stats->GetComponent<MotoEngineSound>()->engineSource.get();
    input().InjectKey(KeyCode::W, true);
    int changes = 0, lastGear = moto->engineSettings.currentGear;
    float lastPitch = 0.0f;
    bool pitchRose = false, pitchDropped = false;
    // Ends at 11 m/s, past the changes at 5 and 10 m/s and inside gear 3; 400 frames is the limit
    // if it never gets there.
    for (int i = 0; i < 400 && Speed() < 11.0f; ++i)
    {
        harness.Step();
        int gear = moto->engineSettings.currentGear;
        // Only the step into gear 0 counts, so a change that lasts several frames is still one
        // change.
        if (gear != lastGear && gear == 0)
            ++changes;
        lastGear = gear;
        // A rise counts only with a gear engaged, and a drop only when the pitch loses more than
        // 0.1 in a single frame, which sets the change apart from slow drift.
        pitchRose |= engine->pitch > lastPitch + 1e-4f && gear > 0;
        pitchDropped |= engine->pitch < lastPitch - 0.1f;
        lastPitch = engine->pitch;
    }
    input().InjectKey(KeyCode::W, false);
    EXPECT_GE(Speed(), 11.0f) << "it rides off";
    EXPECT_GE(moto->engineSettings.currentGear, 3);
    EXPECT_GE(changes, 2);
    EXPECT_TRUE(engine->isPlaying());
    EXPECT_TRUE(pitchRose && pitchDropped) << "the loop climbs through a gear and drops at the change";
    EXPECT_TRUE(rider->ridingPose->activeSelf());
    EXPECT_GT(Vector3::Dot(moto->transform()->up(), Vector3::up()), 0.95f) << "upright going straight";
    harness.StepSeconds(0.2f);
    EXPECT_NEAR(moto->currentSpeed, Speed() * 3.6f, 2.0f) << "the registry writes km/h";
    EXPECT_NEAR(moto->bodySpeed, Speed(), 0.5f);
    EXPECT_EQ(registry->gearLabel->text, std::to_string(moto->engineSettings.currentGear));
    EXPECT_EQ(registry->speedLabel->text, VehiclesChanger::SpeedLabelText(moto->currentSpeed));
}

TEST_F(MotoControllerTest, AGearChangeLeavesTheEngineInGearZeroForAMomentWithNoRearTorque)
{
    Ride();
    input().InjectKey(KeyCode::W, true);
    // One physics step a frame, into gear 2 (from 5 m/s); count the steps in gear 0 just before it.
    engine::WheelCollider* rear = moto->motoGeometry.rearWheel.get();
    // Being in another gear clears the run, so an earlier change is not added to this one. The
    // torque flag is not cleared: it covers each step in gear 0 on the way.
    int zeroRun = 0;
    bool torqueInZero = false;
    for (int i = 0; i < 1000 && moto->engineSettings.currentGear != 2; ++i)
    {
        harness.Step(1, engine::Time::fixedDeltaTime);
        // Leaves before the else below can clear the count that is to be checked.
        if (moto->engineSettings.currentGear == 2)
            break;
        if (moto->engineSettings.currentGear == 0)
        {
            ++zeroRun;
            torqueInZero |= rear->motorTorque != 0.0f;
        }
        else
            zeroRun = 0;
    }
    input().InjectKey(KeyCode::W, false);
    ASSERT_EQ(moto->engineSettings.currentGear, 2);
    // Steps are whole, so the count may miss the set time by one step; the extra 1 percent absorbs
    // rounding.
    EXPECT_NEAR(static_cast<float>(zeroRun) * engine::Time::fixedDeltaTime, MotoController::kGearChangeSeconds,
                engine::Time::fixedDeltaTime * 1.01f);
    EXPECT_FALSE(torqueInZero);
}

TEST_F(MotoControllerTest, SteeringRightTurnsRightAndLeansIntoTheTurn)
{
    Ride();
    Hold(KeyCode::W, 3.0f);
    const float before = Heading();
    input().InjectKey(KeyCode::W, true);
    input().InjectKey(KeyCode::D, true);
    harness.StepSeconds(1.0f);
    const Vector3 right = moto->transform()->right();
    // DeltaAngle takes the short way round: from 355 to 10 it gives 15, not -345.
    const float turned = engine::Mathf::DeltaAngle(before, Heading());
    input().InjectKey(KeyCode::D, false);
    input().InjectKey(KeyCode::W, false);
    EXPECT_GT(turned, 10.0f) << "turned right";
    // -0.1 is a lean of about 6 degrees. turnLeanAmount is negative to the right as well.
    EXPECT_LT(right.y, -0.1f) << "the right side goes down";
    EXPECT_GT(moto->turnLeanAmount, -30.0f);
    EXPECT_LT(moto->turnLeanAmount, -3.0f);
}

TEST_F(MotoControllerTest, LeavingIsRefusedWhileMovingThenAllowedOnceStoppedAndItStandsAgain)
{
    Ride();
    Hold(KeyCode::W, 1.5f);
    ASSERT_GT(Speed() * 3.6f, 2.0f);
    // Its own speed field read as m/s would pass; the registry goes by the body in km/h.
    moto->currentSpeed = 1.9f;
    Tap(KeyCode::E);
    EXPECT_TRUE(registry->playerInsideVehicle);
    EXPECT_EQ(engine::Toast::current(), VehiclesChanger::kMovingRefusal);
    // Brake to a stop; the body's speed, in km/h, decides.
    for (int i = 0; i < 600 && Speed() > 0.4f; ++i)
    {
        // S is held above 1 m/s only; the motorcycle then rolls down to 0.4 m/s, which is 1.44
        // km/h and under the 2 km/h asserted below.
        input().InjectKey(KeyCode::S, Speed() > 1.0f);
        harness.Step();
    }
    input().InjectKey(KeyCode::S, false);
    harness.StepSeconds(1.0f);
    ASSERT_LT(Speed() * 3.6f, 2.0f);
    Tap(KeyCode::E);
    EXPECT_FALSE(registry->playerInsideVehicle);
    EXPECT_FALSE(moto->enabled());
    EXPECT_FALSE(stats->transform()->Find("Rider")->gameObject()->activeSelf());
    harness.StepSeconds(3.0f);
    EXPECT_GT(Vector3::Dot(moto->transform()->up(), Vector3::up()), 0.99f) << "back on its stand";
    EXPECT_LT(Speed(), 0.1f);
}

TEST_F(MotoControllerTest, AnEmptyTankCutsThePushAndItRollsToAStop)
{
    // Little enough to run out within the 6 seconds of throttle that follow. The exact 0 expected
    // there means that the last draw does not take the amount negative.
    stats->fuelModule->amount = 0.0004f;
    Ride();
    input().InjectKey(KeyCode::W, true);
    harness.StepSeconds(6.0f);
    EXPECT_EQ(stats->fuelModule->amount, 0.0f);
    EXPECT_FALSE(moto->engineSettings.engineRuning);
    EXPECT_EQ(moto->RearTorque(), 0.0f);
    EXPECT_EQ(moto->motoGeometry.rearWheel->motorTorque, 0.0f);
    const float coasting = Speed();
    harness.StepSeconds(6.0f);
    input().InjectKey(KeyCode::W, false);
    EXPECT_LT(Speed(), coasting) << "no push with the throttle held";
    EXPECT_LT(Speed(), 1.0f);
    EXPECT_FALSE(stats->GetComponent<MotoEngineSound>()->engineSource->isPlaying());
}

TEST_F(MotoControllerTest, LyingOnItsBackItIsPutBackOnItsWheels)
{
    Ride();
    // Half a turn about its long axis, then lifted by 1 m so that the body does not start inside
    // the ground.
    moto->rb->MoveRotation(engine::Quaternion::Euler(0.0f, 0.0f, 180.0f));
    moto->rb->MovePosition(moto->transform()->position() + Vector3{0.0f, 1.0f, 0.0f});
    // Starts the wait afresh, so that fallSeconds plus 2 covers both the delay and the settling.
    moto->fallTimer = 0.0f;
    harness.StepSeconds(moto->fallSeconds + 2.0f);
    EXPECT_GT(Vector3::Dot(moto->transform()->up(), Vector3::up()), 0.95f);
    // At 100 degrees of pitch the up vector points slightly below level, as the cosine is about
    // -0.17.
    moto->rb->MoveRotation(engine::Quaternion::Euler(100.0f, 0.0f, 0.0f)); // nose over its back
    // Keeps the lowest uprightness seen. Below 0.5 it was tilted by more than 60 degrees, so the
    // upright end is a recovery and not a turn that never took hold.
    float worst = 1.0f;
    for (int i = 0; i < 50; ++i)
    {
        harness.StepSeconds(0.1f);
        worst = std::min(worst, Vector3::Dot(moto->transform()->up(), Vector3::up()));
    }
    EXPECT_LT(worst, 0.5f);
    EXPECT_GT(Vector3::Dot(moto->transform()->up(), Vector3::up()), 0.95f);
    EXPECT_TRUE(harness.LogContains("Motorcycle back on its wheels"));
}

TEST_F(MotoControllerTest, TheOnScreenButtonsShowWithATouchSchemeAndTakeOverTheInput)
{
    hub->steeringType = InputVehicles::SteeringType::Buttons;
    auto* buttons = stats->GetComponent<MobileController>();
    ASSERT_NE(buttons, nullptr);
    harness.Step();
    EXPECT_FALSE(buttons->buttonsRoot->activeSelf()) << "hidden while nobody rides";
    Ride();
    EXPECT_TRUE(buttons->buttonsRoot->activeSelf());
    EXPECT_TRUE(buttons->InUse());
    engine::PointerEventData finger;
    finger.pointerId = 1;
    buttons->forward->button->OnPointerDown(finger);
    // 2 x the sensitivity (1) per second.
    harness.Step(10, engine::Time::fixedDeltaTime);
    // The raw axis jumps to 2 at once, while the smoothed one climbs from 0 by 2 x the step time
    // in each of the 10 steps.
    EXPECT_NEAR(moto->customAccelerationAxis, 10 * 2.0f * engine::Time::fixedDeltaTime, 1e-4f);
    EXPECT_EQ(moto->rawCustomAccelerationAxis, 2.0f);
    harness.StepSeconds(3.0f);
    buttons->forward->button->OnPointerUp(finger);
    EXPECT_GT(Speed(), 3.0f);
    // The scheme is read while running, so a changed value shows after one step.
    hub->steeringType = InputVehicles::SteeringType::Mouse;
    harness.Step();
    EXPECT_FALSE(buttons->buttonsRoot->activeSelf()) << "the keyboard scheme hides them";
}
} // namespace
