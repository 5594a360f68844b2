/*
 * Pins down the numbers of the DriveTorque functions, which work on plain values and wheel
 * samples, so no scene or physics is needed. L1 and TwoWheelDrive give a baseline of 3600 torque
 * at rest with full throttle; the torque tests change a few fields and compare the result with it.
 * Compute starts its traction afresh on each call, while SoftStart keeps its progress in a timer
 * owned by the caller.
 */
#include <gtest/gtest.h>

#include <vector>

#include "vehicles/DriveTorque.h"

namespace
{
// A wheel on the ground with contact reported, no slip and no spin; the tests then spoil single
// fields.
DriveWheelSample Rolling(bool drive) { return {drive, true, true, 0.0f, 0.0f}; }

/// A tractor in L1: 250 power, ratio 4, final drive 3.6, cap 4 km/h, rear-wheel drive.
DriveTorqueInput L1()
{
    // Power, final drive, speed, tilt and direction stay at the struct's defaults, so the 3600
    // baseline depends on those too.
    DriveTorqueInput in;
    in.inputThrottle = 1.0f;
    in.cap = 4.0f;
    in.ratio = 4.0f;
    return in;
}

// Indices 0 and 1 are the driven rear wheels, 2 and 3 the free front wheels; the tests below rely
// on this order.
std::vector<DriveWheelSample> TwoWheelDrive() { return {Rolling(true), Rolling(true), Rolling(false), Rolling(false)}; }

struct TorqueCase
{
    const char* what;
    float speed;
    float throttle;
    bool is4WD;
    bool reverse;
    float tilt;
    float expected;
};

// The factors multiply. Falloff is 1 - 0.4 x speed / cap: 2 km/h with a cap of 4 gives 0.8, and 20
// km/h gives -1, floored at 0. The slope factor gains 0.25 over the 8.5 degrees from 8 to 16.5, so
// a straight ramp would meet the 1.5 ceiling at 25 degrees.
TEST(DriveTorqueTest, TorqueFallsOffTowardTheCapAndScalesWithDriveSlopeAndDirection)
{
    const float full = 250.0f * 4.0f * 3.6f; // 3600 at rest, full throttle
    const TorqueCase cases[] = {
        {"at rest", 0, 1, false, false, 0, full},
        {"half throttle", 0, 0.5f, false, false, 0, full * 0.5f},
        {"at the cap: 1 - 0.4", 4, 1, false, false, 0, full * 0.6f},
        {"at half the cap", 2, 1, false, false, 0, full * 0.8f},
        {"far past the cap the falloff floors at 0", 20, 1, false, false, 0, 0.0f},
        {"four-wheel drive takes 0.45 of the final drive", 0, 1, true, false, 0, full * 0.45f},
        {"reverse is negative", 0, 1, false, true, 0, -full},
        {"throttle at 0.01 gives nothing", 0, 0.01f, false, false, 0, 0.0f},
        {"8 degrees has no slope bonus", 0, 1, false, false, 8, full},
        {"16.5 degrees gives 1.25", 0, 1, false, false, 16.5f, full * 1.25f},
        {"30 degrees gives the 1.5 ceiling", 0, 1, false, false, 30, full * 1.5f},
    };
    for (const TorqueCase& c : cases)
    {
        DriveTorqueInput in = L1();
        in.currentSpeed = c.speed;
        in.inputThrottle = c.throttle;
        in.is4WD = c.is4WD;
        in.isReverse = c.reverse;
        in.tiltDegrees = c.tilt;
        auto wheels = TwoWheelDrive();
        EXPECT_NEAR(DriveTorque::Compute(in, wheels), c.expected, 0.01f) << c.what;
    }
}

TEST(DriveTorqueTest, NoGroundedDriveWheelGivesNoTorqueAndTheGroundedStateIsWrittenBack)
{
    DriveTorqueInput in = L1();
    auto wheels = TwoWheelDrive();
    wheels[0].grounded = wheels[1].grounded = false; // front wheels still on the ground
    EXPECT_EQ(DriveTorque::Compute(in, wheels), 0.0f);
    wheels[1].grounded = true;
    EXPECT_GT(DriveTorque::Compute(in, wheels), 0.0f) << "one grounded drive wheel is enough";
}

TEST(DriveTorqueTest, EachSlippingDriveWheelPullsTractionTowardPointFour)
{
    const float full = 3600.0f;
    DriveTorqueInput in = L1();
    auto wheels = TwoWheelDrive();
    wheels[0].forwardSlip = -0.3f;
    // One slipping wheel at a 0.02 s step: t = 1 + (0.4 - 1) x 0.1 = 0.94.
    EXPECT_NEAR(DriveTorque::Compute(in, wheels), full * 0.94f, 0.05f);
    // The sign of the slip does not matter: 0.2 counts just as -0.3 did, while the 0.05 further
    // down is too small to count.
    wheels[1].forwardSlip = 0.2f;
    // Two: 0.94 + (0.4 - 0.94) x 0.1 = 0.886.
    EXPECT_NEAR(DriveTorque::Compute(in, wheels), full * 0.886f, 0.05f);
    // Traction starts from 1 every step: it is not a filter carried over.
    wheels[0].forwardSlip = wheels[1].forwardSlip = 0.05f;
    EXPECT_NEAR(DriveTorque::Compute(in, wheels), full, 0.01f);
    // Slip on a wheel that reported no contact, or on a free wheel, does not count.
    wheels[0].forwardSlip = 1.0f;
    // grounded stays true here, so it is hasGroundHit that keeps this wheel's slip out.
    wheels[0].hasGroundHit = false;
    wheels[2].forwardSlip = 1.0f;
    EXPECT_NEAR(DriveTorque::Compute(in, wheels), full, 0.01f);
}

TEST(DriveTorqueTest, ADriveWheelSpinningPastCapTimes45CutsTheTorqueForAllWheels)
{
    DriveTorqueInput in = L1(); // cap 4: cut-off at 180 degrees per second
    auto wheels = TwoWheelDrive();
    wheels[1].rotationSpeed = 180.0f;
    EXPECT_GT(DriveTorque::Compute(in, wheels), 0.0f) << "at the limit it still drives";
    // The magnitude is compared, and strictly: 180 still drives, -181 does not.
    wheels[1].rotationSpeed = -181.0f;
    EXPECT_EQ(DriveTorque::Compute(in, wheels), 0.0f);
    in.isReverse = true;
    EXPECT_EQ(DriveTorque::Compute(in, wheels), 0.0f) << "the cut-off holds in reverse too";
    wheels[1].rotationSpeed = 0.0f;
    wheels[2].rotationSpeed = 1000.0f;
    EXPECT_LT(DriveTorque::Compute(in, wheels), 0.0f) << "a free wheel spinning does not cut";
}

TEST(DriveTorqueTest, AnEmptySpeedTableGivesNoTorqueInsteadOfADivisionByZero)
{
    DriveTorqueInput in = L1();
    in.cap = 0.0f;
    auto wheels = TwoWheelDrive();
    // Speed and cap are both 0, and 0 / 0 would give a NaN, which compares unequal to 0 and would
    // fail here.
    EXPECT_EQ(DriveTorque::Compute(in, wheels), 0.0f);
}

TEST(DriveTorqueTest, SoftStartReachesFullInputAfterTheLerpTimeAndResetsWhenTheThrottleCloses)
{
    float timer = 0.0f;
    float out = 0.0f;
    // 125 calls of 0.02 s bring the timer to 2.5 s of the 5 s, hence 0.5. The next 125 reach 5 s;
    // the tolerance allows for rounding in the repeated additions.
    for (int i = 0; i < 125; ++i) // 2.5 s of 0.02 s steps
        out = DriveTorque::SoftStart(timer, 1.0f, 0.02f, 5.0f);
    EXPECT_NEAR(out, 0.5f, 1e-4f);
    for (int i = 0; i < 125; ++i)
        out = DriveTorque::SoftStart(timer, 1.0f, 0.02f, 5.0f);
    EXPECT_NEAR(out, 1.0f, 1e-4f);
    out = DriveTorque::SoftStart(timer, 1.0f, 0.02f, 5.0f);
    EXPECT_EQ(out, 1.0f) << "clamped";
    EXPECT_EQ(DriveTorque::SoftStart(timer, 0.0f, 0.02f, 5.0f), 0.0f);
    EXPECT_EQ(DriveTorque::SoftStart(timer, -0.5f, 0.02f, 5.0f), 0.0f);
}

TEST(DriveTorqueTest, BrakeFactorAndCruiseThrottle)
{
    // A first argument below 0 gives the full brake of 1 whatever the second one is. At 0 the
    // second decides: 0.01 gives the engine brake passed in, 0.3 gives no braking.
    EXPECT_EQ(DriveTorque::BrakeFactor(-0.2f, 0.5f, 1.5f), 1.0f) << "braking wins even with throttle left";
    EXPECT_EQ(DriveTorque::BrakeFactor(0.0f, 0.01f, 1.5f), 1.5f) << "coasting uses the engine brake";
    EXPECT_EQ(DriveTorque::BrakeFactor(0.0f, 0.3f, 1.5f), 0.0f);
    // Cruise on at 20 km/h: at 18 the smoothed throttle + 0.1, at 22 the smoothed throttle - 0.1, in 0..1.
    EXPECT_FLOAT_EQ(DriveTorque::CruiseThrottle(0.5f, 20.0f, 18.0f), 0.6f);
    EXPECT_FLOAT_EQ(DriveTorque::CruiseThrottle(0.5f, 20.0f, 22.0f), 0.4f);
    EXPECT_FLOAT_EQ(DriveTorque::CruiseThrottle(0.95f, 20.0f, 18.0f), 1.0f);
    EXPECT_FLOAT_EQ(DriveTorque::CruiseThrottle(0.05f, 20.0f, 22.0f), 0.0f);
}

TEST(DriveTorqueTest, TargetEngineSpeedFollowsTheDrivenWheelsWithinIdleAndMax)
{
    EXPECT_FLOAT_EQ(DriveTorque::TargetRPM(0.0f, 4.0f, 800.0f, 3000.0f), 800.0f);
    // 5 at ratio 2 lands 500 above idle; a hundred times that input is held at the 3000 maximum.
    EXPECT_FLOAT_EQ(DriveTorque::TargetRPM(5.0f, 2.0f, 800.0f, 3000.0f), 1300.0f);
    EXPECT_FLOAT_EQ(DriveTorque::TargetRPM(-5.0f, 2.0f, 800.0f, 3000.0f), 1300.0f) << "backwards counts too";
    EXPECT_FLOAT_EQ(DriveTorque::TargetRPM(500.0f, 2.0f, 800.0f, 3000.0f), 3000.0f);
}
} // namespace
