/*
 * Drops a tractor template onto flat ground, drives it with injected keys and checks how it parks,
 * starts, shifts, steers and holds its speed. The tests of the first class begin with the vehicle
 * parked and settled; input matters only after Enter, and an injected key stays down until it is
 * released, so a held W spans several calls of Seconds. Results are read from the controller's own
 * fields and from the rigidbody, with tolerances where physics decides the number. The top speed
 * test has its own class because it needs another template and a start far back on the ground.
 */
#include <cmath>

#include "VehicleFixture.h"
#include "engine/ui/Image.h"
#include "engine/ui/Toast.h"
#include "vehicles/CarEffects.h"

namespace vehicles_test
{
class SimpleVehicleControllerTest : public VehicleFixture
{
  protected:
    void SetUp() override
    {
        Ground();
        car = Spawn("Trator_4x2", {0, 0.3f, 0});
        // A fatal failure here makes the test framework skip the test body, so the tests can use
        // car without a null check.
        ASSERT_NE(car, nullptr);
        Seconds(1.0f); // settles on its support colliders
    }
    SimpleVehicleController* car = nullptr;
};

TEST_F(SimpleVehicleControllerTest, AParkedVehicleRestsOnItsSupportCollidersWithItsWheelsOff)
{
    EXPECT_FALSE(car->isActive);
    EXPECT_FALSE(car->is4WD);
    for (const Wheel& w : car->wheels)
    {
        // Fatal, because the next line dereferences the collider.
        ASSERT_TRUE(w.collider);
        EXPECT_FALSE(w.collider->enabled());
        EXPECT_TRUE(w.fakeCollider->gameObject()->activeSelf());
        EXPECT_FALSE(w.fakeCollider->isTrigger);
    }
    EXPECT_LT(car->rb->velocity().magnitude(), 0.05f);
    EXPECT_NEAR(car->transform()->position().y, 0.0f, 0.05f) << "the supports reach the ground";
}

TEST_F(SimpleVehicleControllerTest, StartingAndParkingEndStates)
{
    // Read while still parked, to show below that the take-over by the wheels gives back the same
    // mass.
    const float mass = car->rb->mass;
    Enter(car);
    EXPECT_TRUE(car->engineRunning);
    EXPECT_TRUE(car->rb->isKinematic) << "kinematic while the wheels take over";
    // Ten physics steps of 0.02 s, enough for the hand-over to finish.
    Seconds(0.2f);
    for (std::size_t i = 0; i < car->wheels.size(); ++i)
    {
        const Wheel& w = car->wheels[i];
        EXPECT_TRUE(w.collider->enabled());
        // The index is needed because wheelsRadius and fakeCollidersRadius run parallel to wheels.
        // Parking shrinks the wheel radius to 0.01, so it must be restored here.
        EXPECT_FLOAT_EQ(w.collider->radius, car->wheelsRadius[i]);
        EXPECT_FALSE(w.fakeCollider->gameObject()->activeSelf());
    }
    EXPECT_FALSE(car->rb->isKinematic);
    EXPECT_EQ(car->rb->drag, 0.0f);
    EXPECT_EQ(car->rb->mass, mass);
    Seconds(1.0f);
    EXPECT_LT(car->rb->velocity().magnitude(), 0.1f) << "standing on its wheels";

    Leave(car);
    EXPECT_FALSE(car->engineRunning);
    Seconds(0.2f);
    for (std::size_t i = 0; i < car->wheels.size(); ++i)
    {
        const Wheel& w = car->wheels[i];
        EXPECT_FALSE(w.collider->enabled());
        EXPECT_FLOAT_EQ(w.collider->radius, 0.01f);
        EXPECT_TRUE(w.fakeCollider->gameObject()->activeSelf());
        EXPECT_EQ(w.fakeCollider->transform()->localScale(), car->fakeCollidersRadius[i]);
    }
    EXPECT_FALSE(car->rb->isKinematic);
    EXPECT_EQ(car->rb->drag, 0.0f);
    // Only an upper bound: the parked mass may differ from the one compared above.
    EXPECT_LE(car->rb->mass, 800.0f);
}

TEST_F(SimpleVehicleControllerTest, OverlappingHandOversLeaveTheVehicleOnOneSideNeverOnNeither)
{
    // Getting in and out within 0.1 s, then in and out again in the same frame.
    Enter(car);
    // Two steps are 0.04 s, so Leave arrives while the first hand-over is still under way.
    Steps(2);
    Leave(car);
    Seconds(0.3f);
    for (const Wheel& w : car->wheels)
    {
        EXPECT_FALSE(w.collider->enabled());
        EXPECT_TRUE(w.fakeCollider->gameObject()->activeSelf()) << "parked on its supports";
    }
    // No step runs between these three calls, so the hand-overs pile up in one frame and the last
    // one, onto the wheels, has to win.
    Enter(car);
    Leave(car);
    Enter(car);
    EXPECT_TRUE(car->isParkingChanging());
    Seconds(0.3f);
    for (const Wheel& w : car->wheels)
    {
        EXPECT_TRUE(w.collider->enabled());
        EXPECT_FALSE(w.fakeCollider->gameObject()->activeSelf()) << "on its wheels: the last hand-over wins";
    }
    Seconds(1.0f);
    EXPECT_NEAR(car->transform()->position().y, 0.0f, 0.1f) << "it did not fall through the ground";
}

TEST_F(SimpleVehicleControllerTest, LowOneAtFullThrottleSettlesAtItsCap)
{
    Enter(car);
    Key(KeyCode::W, true);
    // Long enough for the five seconds of torque build-up and the settling after it. At 4 km/h, or
    // 1.11 m/s, twelve seconds give at most about 13 m, so the 5 m asked for below leaves room for
    // the slow start.
    Seconds(12.0f);
    EXPECT_NEAR(ForwardSpeedKmh(car), 4.0f, 0.4f);
    EXPECT_NEAR(car->currentSpeed, 4.0f, 0.4f);
    EXPECT_EQ(car->currentGearName, "L1");
    EXPECT_GT(car->currentRPM, car->idleRPM);
    EXPECT_GT(car->transform()->position().z, 5.0f) << "it went forward";
}

TEST_F(SimpleVehicleControllerTest, SoftStartBuildsTheTorqueOverFiveSeconds)
{
    Enter(car);
    Seconds(0.2f);
    Key(KeyCode::W, true);
    // One second of the five gives a smoothed throttle near 0.2, the middle of the range checked.
    Seconds(1.0f);
    EXPECT_GT(car->lerpedInput, 0.1f);
    EXPECT_LT(car->lerpedInput, 0.3f);
    // Six seconds in total are past the end of the ramp, so the value must be exactly 1 and not
    // just close to it.
    Seconds(5.0f);
    EXPECT_FLOAT_EQ(car->lerpedInput, 1.0f);
    Key(KeyCode::W, false);
    Seconds(3.0f);
    EXPECT_EQ(car->vehicleGeneratedPower, 0.0f) << "the smoothed throttle fell below 0.01";
    for (const Wheel& w : car->wheels)
        EXPECT_EQ(w.collider->motorTorque, 0.0f);
    EXPECT_LT(ForwardSpeedKmh(car), 0.5f) << "coasting brakes with the engine brake";
}

TEST_F(SimpleVehicleControllerTest, ReverseDrivesBackwardWithTheBeeperOnAndNoCap)
{
    Enter(car);
    Seconds(0.2f);
    GameObject* beeper = car->carEffects->reverse->gameObject();
    EXPECT_FALSE(beeper->activeSelf());
    Tap(KeyCode::Alpha4); // shift down from L1: reverse
    EXPECT_TRUE(car->isReverse);
    EXPECT_EQ(car->currentGearName, "R");
    EXPECT_TRUE(beeper->activeSelf());
    Key(KeyCode::W, true);
    Seconds(10.0f);
    EXPECT_LT(car->transform()->position().z, -3.0f);
    EXPECT_LT(ForwardSpeedKmh(car), -4.5f) << "reverse is not held at L1's 4 km/h";
    Key(KeyCode::W, false);
    Seconds(3.0f);
    Tap(KeyCode::Alpha5);
    EXPECT_FALSE(car->isReverse);
    EXPECT_FALSE(beeper->activeSelf());
}

TEST_F(SimpleVehicleControllerTest, CruiseControlHoldsTheSpeedItWasSetAt)
{
    Enter(car);
    // Done at standstill, because the range switch is refused at speed.
    Tap(KeyCode::Alpha1); // high range
    ASSERT_FALSE(car->isLowGear);
    Key(KeyCode::W, true);
    // Long enough to pass 4 km/h, the cap of L1, and short enough to stay well under the top
    // speed, so that holding the speed differs from both coasting and full throttle.
    Seconds(3.5f);
    const float set = car->currentSpeed;
    ASSERT_GT(set, 4.0f);
    ASSERT_LT(set, 15.0f);
    // The button has to be wired to the hub before the key is tapped, since its image colour is
    // what shows the cruise state.
    auto* cruiseImage = GameObject::Create("CruiseButton")->AddComponent<Image>();
    hub->cruiseButton = cruiseImage->gameObject()->AddComponent<TouchButton>();
    Tap(KeyCode::Alpha3);
    EXPECT_TRUE(car->cruiseControl);
    EXPECT_EQ(cruiseImage->color, Color(0, 1, 0, 1));
    // The tap lasts two frames with W still down, so the registered speed may lie slightly off the
    // one read before it.
    EXPECT_NEAR(car->registeredCruiseSpeed, set, 0.5f);
    Key(KeyCode::W, false);
    Seconds(10.0f);
    EXPECT_NEAR(car->currentSpeed, set, 1.5f) << "held without the pedal";
    Tap(KeyCode::Alpha3);
    EXPECT_FALSE(car->cruiseControl);
    EXPECT_EQ(cruiseImage->color, Color::white());
    Seconds(8.0f);
    // A speed set at 10 km/h must drop below 3 within the eight seconds.
    EXPECT_LT(car->currentSpeed, set * 0.3f) << "coasting again: the engine brake stops it";
    EXPECT_EQ(car->vehicleGeneratedPower, 0.0f);
}

TEST_F(SimpleVehicleControllerTest, RangeSwitchAtSpeedIsRefusedWithTheToast)
{
    Enter(car);
    Tap(KeyCode::Alpha1);
    ASSERT_FALSE(car->isLowGear);
    Key(KeyCode::W, true);
    Seconds(14.0f);
    // Clearly above the 10 km/h named in the message, so the refusal is certain to apply.
    ASSERT_GT(car->currentSpeed, 12.0f);
    Tap(KeyCode::Alpha1);
    EXPECT_FALSE(car->isLowGear);
    EXPECT_EQ(Toast::current(), "<color=red>Para trocar de caixa, reduza a velocidade para 10km.</color>");
}

TEST_F(SimpleVehicleControllerTest, UpshiftDropsTheEngineToIdleAndHoldsTheThrottleUntilThen)
{
    Enter(car);
    Key(KeyCode::W, true);
    Seconds(6.0f);
    // The engine must be well above idle first; otherwise the change could end at once and the
    // loop below would check nothing.
    ASSERT_GT(car->currentRPM, car->idleRPM + 200.0f);
    // Not Tap, which runs a second step after the release: the shift has to be examined right
    // after its first frame.
    Key(KeyCode::Alpha5, true);
    Steps(1);
    Key(KeyCode::Alpha5, false);
    EXPECT_EQ(car->currentGear, 2);
    EXPECT_TRUE(car->isShifting);
    EXPECT_EQ(car->shiftTargetRPM, car->idleRPM);
    // W is still held, so a throttle of zero on these steps comes from the shift and not from the
    // pedal.
    while (car->isShifting)
    {
        EXPECT_EQ(car->inputThrottle, 0.0f);
        Steps(1);
    }
    EXPECT_LT(std::fabs(car->currentRPM - car->idleRPM), 50.0f);
    Steps(10);
    EXPECT_GT(car->inputThrottle, 0.0f) << "the throttle comes back after the change";
}

TEST_F(SimpleVehicleControllerTest, SteeringSlewsAndTurnsTheFrontWheelsAndTheSteeringWheel)
{
    Enter(car);
    Seconds(0.2f);
    Transform* steeringWheel = car->GetComponent<CarEffects>()->rotatable.at(0).transform.get();
    ASSERT_NE(steeringWheel, nullptr);
    const Quaternion rest = steeringWheel->localRotation();
    Key(KeyCode::D, true);
    Steps(5); // 0.1 s at 5 per second
    EXPECT_NEAR(car->steering, 0.5f, 0.03f);
    // Only 0.1 s more is needed from 0.5 to 1; the remaining time shows that the value stops at
    // full lock.
    Seconds(0.5f);
    EXPECT_FLOAT_EQ(car->steering, 1.0f);
    for (const Wheel& w : car->wheels)
        EXPECT_FLOAT_EQ(w.collider->steerAngle, w.isSteer ? car->maxSteerAngle : 0.0f);
    const Rotatable& part = car->GetComponent<CarEffects>()->rotatable.at(0);
    // Full right is the negative half of the range: a range of 200 would give a fraction of -100.
    EXPECT_NEAR(part.fraction, -part.range / 2.0f, 1.0f) << "the steering wheel turns with it, full right";
    EXPECT_GT(Quaternion::Angle(rest, steeringWheel->localRotation()), 80.0f);
}

TEST_F(SimpleVehicleControllerTest, AGearOfZeroFromContentDrivesAsGearOne)
{
    // Set before Enter, as if the template had brought it.
    car->currentGear = 0;
    Enter(car);
    Key(KeyCode::W, true);
    Seconds(10.0f);
    EXPECT_NEAR(car->currentSpeed, 4.0f, 0.5f);
    EXPECT_EQ(car->currentGearName, "L1");
}

class TopSpeedTest : public VehicleFixture
{
};

TEST_F(TopSpeedTest, HighFourSettlesNearFortyOnFlatGround)
{
    Ground();
    // The ground reaches from z = -1100 to 900. At 40 km/h, or 11.1 m/s, ninety seconds cover
    // about 1000 m, so a start at -900 ends near 100, still on the tiles.
    SimpleVehicleController* car = Spawn("Trator_4x4", {0, 0.3f, -900});
    ASSERT_NE(car, nullptr);
    Seconds(0.5f);
    EXPECT_TRUE(car->is4WD);
    Enter(car);
    Tap(KeyCode::Alpha1);
    // The range switch leads from L1 to H1, and three upshifts from there reach H4.
    for (int i = 0; i < 3; ++i)
        Tap(KeyCode::Alpha5);
    ASSERT_EQ(car->currentGearName, "H4");
    Key(KeyCode::W, true);
    Seconds(90.0f);
    EXPECT_NEAR(car->currentSpeed, 40.0f, 1.5f);
    EXPECT_NEAR(ForwardSpeedKmh(car), 40.0f, 1.5f);
}
} // namespace vehicles_test
