/*
 * Drives a Gearbox through tables of starting states and expected results, with no vehicle around
 * it. A gear is a number counted from 1 plus a range and a reverse flag, and shifting walks one
 * line from R4 over R1 and F1 to F4, with Up moving toward F4 and Down toward R4. A new Gearbox
 * starts in the low range, which several tests rely on. A range switch returns a message only when
 * it is refused.
 */
#include <gtest/gtest.h>

#include "vehicles/Gearbox.h"

namespace
{
struct GearState
{
    bool low;
    bool reverse;
    int gear;
};

enum class Op
{
    Up,
    Down
};

struct ShiftCase
{
    const char* what;
    GearState before;
    Op op;
    GearState after;
    bool shifting;
    float target; ///< expected shiftTargetRPM when shifting
};

// Drive wheels turning at 100 rpm: a downshift to gear n targets 2 x (100 x ratio[n] x 5 + idle).
constexpr float kWheelRpm = 100.0f;

// Crossing between F1 and R1 changes just the flag, with no shift phase. Shifts within reverse
// target idle in both directions; the wheel speed matters only for a forward downshift.
TEST(GearboxTest, ShiftTableCoversForwardReverseAndTheRangeEnds)
{
    const ShiftCase cases[] = {
        {"F1 down enters reverse 1 at once", {true, false, 1}, Op::Down, {true, true, 1}, false, 0},
        {"R1 up returns to forward 1", {true, true, 1}, Op::Up, {true, false, 1}, false, 0},
        {"R2 up is R1 with a shift to idle", {true, true, 2}, Op::Up, {true, true, 1}, true, 800},
        {"R1 down is R2 with a shift to idle", {false, true, 1}, Op::Down, {false, true, 2}, true, 800},
        {"F4 up does nothing", {true, false, 4}, Op::Up, {true, false, 4}, false, 0},
        {"R4 down does nothing", {false, true, 4}, Op::Down, {false, true, 4}, false, 0},
        {"an upshift targets idle", {false, false, 2}, Op::Up, {false, false, 3}, true, 800},
        // H3 -> H2: 2 x clamp(100 x 1.8 x 5 + 800) = 3400, clamped to the 3000 maximum.
        {"a downshift targets twice the estimate, clamped", {false, false, 3}, Op::Down, {false, false, 2}, true, 3000},
        {"gear 0 from content shifts up to 1", {true, false, 0}, Op::Up, {true, false, 1}, true, 800},
    };
    for (const ShiftCase& c : cases)
    {
        Gearbox g;
        g.isLowGear = c.before.low;
        g.isReverse = c.before.reverse;
        g.currentGear = c.before.gear;
        // Differs from the targets in the table, so a target merely copied from the current engine
        // speed would fail.
        g.currentRPM = 1500.0f;
        if (c.op == Op::Up)
            g.ShiftUp();
        else
            g.ShiftDown(kWheelRpm);
        EXPECT_EQ(g.isLowGear, c.after.low) << c.what;
        EXPECT_EQ(g.isReverse, c.after.reverse) << c.what;
        EXPECT_EQ(g.currentGear, c.after.gear) << c.what;
        EXPECT_EQ(g.isShifting, c.shifting) << c.what;
        if (c.shifting)
        {
            EXPECT_FLOAT_EQ(g.shiftTargetRPM, c.target) << c.what;
        }
    }
}

TEST(GearboxTest, DownshiftEstimateUsesTheTargetGearsRatio)
{
    Gearbox g;
    g.currentGear = 2; // L2 -> L1 (ratio 4)
    // With L1's ratio the target is 2 x (10 x 4 x 5 + 800) = 2000. That is below the 3000 maximum,
    // so the estimate itself is seen and not the clamp.
    g.ShiftDown(10.0f);
    EXPECT_FLOAT_EQ(g.shiftTargetRPM, 2.0f * (10.0f * 4.0f * 5.0f + 800.0f));
    EXPECT_EQ(g.currentGear, 1);
}

struct RangeCase
{
    float speed;
    float throttle;
    bool switched;
    bool refused;
};

TEST(GearboxTest, RangeSwitchIsRefusedAboveTheLastLowSpeedPlusTwoAndIgnoredUnderThrottle)
{
    const RangeCase cases[] = {
        {12.5f, 0.0f, false, true},  // 2.5 km/h above L4's 10
        {12.0f, 0.1f, true, false},  // exactly L + 2, throttle at most 0.1
        {12.0f, 0.2f, false, false}, // under throttle: silently nothing
        {0.0f, 0.0f, true, false},
    };
    for (const RangeCase& c : cases)
    {
        Gearbox g;
        g.currentGear = 3;
        g.isReverse = true;
        // The result is empty both after a switch and when the throttle blocks it; the check on
        // isLowGear below tells the two apart.
        std::optional<std::string> refusal = g.TrySwitchGearbox(c.speed, c.throttle);
        EXPECT_EQ(refusal.has_value(), c.refused) << c.speed;
        if (refusal)
        {
            EXPECT_EQ(*refusal, "<color=red>Para trocar de caixa, reduza a velocidade para 10km.</color>");
        }
        EXPECT_EQ(!g.isLowGear, c.switched) << c.speed << " " << c.throttle;
        EXPECT_EQ(g.currentGear, 3) << "the gear number is kept";
        EXPECT_TRUE(g.isReverse) << "and so is reverse";
    }
}

TEST(GearboxTest, RangeSwitchLiftsGearZeroToOneAndAnEmptyLowTableDoesNothing)
{
    Gearbox g;
    g.currentGear = 0;
    EXPECT_FALSE(g.TrySwitchGearbox(0.0f, 0.0f));
    EXPECT_FALSE(g.isLowGear);
    EXPECT_EQ(g.currentGear, 1);

    Gearbox empty;
    empty.gearSpeedsLow.clear();
    // With no last low gear there is no limit to compare with, so even 100 km/h gives neither a
    // message nor a switch.
    EXPECT_FALSE(empty.TrySwitchGearbox(100.0f, 0.0f));
    EXPECT_TRUE(empty.isLowGear);
}

TEST(GearboxTest, LookUpsClampTheGearNumberIntoTheTables)
{
    Gearbox g;
    // 0 and -3 read as gear 1, and 9 reads as gear 4, the last entry.
    const struct
    {
        int gear;
        float cap;
        float ratio;
        const char* name;
    } cases[] = {{0, 4, 4, "L1"}, {-3, 4, 4, "L1"}, {1, 4, 4, "L1"}, {4, 10, 2.5f, "L4"}, {9, 10, 2.5f, "L4"}};
    for (const auto& c : cases)
    {
        g.currentGear = c.gear;
        EXPECT_FLOAT_EQ(g.CurrentCap(), c.cap) << c.gear;
        EXPECT_FLOAT_EQ(g.CurrentRatio(), c.ratio) << c.gear;
        EXPECT_EQ(g.GearName(), c.name) << c.gear;
    }
    g.isReverse = true;
    // Reverse hides both range and number: currentGear is still 9 from the last row.
    EXPECT_EQ(g.GearName(), "R");
    g.isReverse = false;
    g.isLowGear = false;
    g.currentGear = 2;
    EXPECT_EQ(g.GearName(), "H2");
    EXPECT_FLOAT_EQ(g.CurrentCap(), 20.0f);
    // An empty name table gives an empty name instead of an index out of range.
    g.gearNamesHigh.clear();
    EXPECT_EQ(g.GearName(), "");
}
} // namespace
