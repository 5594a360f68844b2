/*
 * Checks fuel and oil use against hand-worked hourly rates. The rate formula is tested alone as a
 * static function; the two modules then share one object, where Run sets a one-second frame time
 * and calls both Consume methods without stepping the scene. Listeners count the events, so a
 * single raise can be told from a repeated one.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/runtime/Time.h"
#include "engine/testing/Harness.h"
#include "vehicles/FuelModule.h"
#include "vehicles/OilModule.h"

using namespace engine;

namespace
{
struct RateCase
{
    float power;
    float efficiency;
    float multiplier;
    float generated;
    float expected; ///< litres per hour
};

// The rate is power / 10 x (1 - efficiency) x load x multiplier, where load is generated / power
// but at least the 0.1 passed in. For 250 power that is 25 x 0.55 = 13.75 at load 1, and 3600 /
// 250 = 14.4 times as much, 198, at full throttle.
TEST(FuelModuleTest, RateTableFollowsPowerEfficiencyAndLoad)
{
    const RateCase cases[] = {
        {250, 0.45f, 1, 0, 1.375f},    // idling: 10 % of 13.75
        {250, 0.45f, 1, 250, 13.75f},  // load 1
        {250, 0.45f, 1, 3600, 198.0f}, // L1 at full throttle: load 14.4
        {250, 0.45f, 2, 0, 2.75f},     // the multiplier
        {100, 0.8f, 1, 50, 1.0f},      // 100/10 x 0.2 = 2 at load 1; load 0.5 gives 1
        {250, 1.5f, 1, 250, 0.0f},     // efficiency past 1 burns nothing, never negative
        {0, 0.45f, 1, 500, 0.0f},      // no power: no load to speak of, and no NaN
    };
    for (const RateCase& c : cases)
    {
        // The argument order differs from the field order of RateCase; all are floats, so a swap
        // would still compile.
        float rate = FuelModule::RatePerHour(c.power, c.generated, c.efficiency, 0.1f, c.multiplier);
        EXPECT_FALSE(std::isnan(rate));
        EXPECT_NEAR(rate, c.expected, 1e-3f) << c.power << " " << c.generated;
    }
}

class FuelAndOilTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        h.NewScene("Fuel");
        GameObject* g = GameObject::Create("Tractor");
        fuel = g->AddComponent<FuelModule>();
        oil = g->AddComponent<OilModule>();
        fuel->onOutOfFuel.AddListener([this](const Variant&) { ++outOfFuel; });
        oil->onOutOfOil.AddListener([this](const Variant&) { ++outOfOil; });
    }
    /// Frames of one second each, the use a frame time makes.
    void Run(int seconds, bool running, float power, float generated)
    {
        // Consume takes its time step from Time::deltaTime, so it is set by hand and one pass of
        // the loop counts as one second.
        Time::deltaTime = 1.0f;
        for (int i = 0; i < seconds; ++i)
        {
            fuel->Consume(running, power, generated, 0.0f);
            oil->Consume(running, power);
        }
    }
    engine::testing::Harness h;
    FuelModule* fuel = nullptr;
    OilModule* oil = nullptr;
    int outOfFuel = 0;
    int outOfOil = 0;
};

TEST_F(FuelAndOilTest, EngineOffBurnsNothing)
{
    Run(3600, false, 250, 0);
    EXPECT_FLOAT_EQ(fuel->amount, 50.0f);
    EXPECT_EQ(fuel->consumptionPerHour, 0.0f);
    EXPECT_FLOAT_EQ(oil->amount, 1.0f);
}

TEST_F(FuelAndOilTest, AnHourAtLoadOneBurnsTheHourlyRateAndTheTankEmptiesOnceAtZero)
{
    Run(3600, true, 250, 250);
    EXPECT_NEAR(fuel->amount, 50.0f - 13.75f, 0.01f);
    EXPECT_FLOAT_EQ(fuel->maxConsumptionPerHour, 13.75f);
    EXPECT_EQ(outOfFuel, 0);
    // The 36.25 litres left last about 2.6 hours, so the final part of this run draws on an empty
    // tank.
    Run(3 * 3600, true, 250, 250);
    EXPECT_EQ(fuel->amount, 0.0f) << "clamped at empty";
    EXPECT_FALSE(fuel->HasFuel());
    EXPECT_EQ(outOfFuel, 1) << "raised once, not on every use of an empty tank";
    EXPECT_EQ(fuel->FillFraction(), 0.0f);
}

TEST_F(FuelAndOilTest, OilIsSpentAfterFourHoursAtAQuarterLitreAnHour)
{
    // One litre at 0.25 an hour lasts 14400 s. Stopping 60 s short and then running 120 s keeps
    // both checks clear of the rounding in thousands of small subtractions.
    Run(4 * 3600 - 60, true, 250, 0);
    EXPECT_TRUE(oil->HasOil());
    EXPECT_EQ(outOfOil, 0);
    Run(120, true, 250, 0);
    EXPECT_FALSE(oil->HasOil());
    EXPECT_TRUE(oil->_engineDamaged);
    EXPECT_EQ(outOfOil, 1);
    oil->RefillOil();
    oil->ChangeOil();
    EXPECT_TRUE(oil->HasOil());
    EXPECT_TRUE(oil->_engineDamaged) << "a refill does not mend the engine";
    // Emptied a second time after the refill, to show that the event does not come back.
    oil->amount = 0.0f;
    Run(10, true, 250, 0);
    EXPECT_EQ(outOfOil, 1) << "once per module lifetime";
}

TEST_F(FuelAndOilTest, WornOilStopsBeingGoodWithOilLeft)
{
    oil->oilQuality = 0.0501f;
    // Quality drops from 0.0501 to 0.0491 in the single second run below, enough to pass the limit
    // while oil remains.
    oil->oilDegradationRate = 3600.0f * 0.001f; // 0.001 quality per second
    Run(1, true, 250, 0);
    EXPECT_GT(oil->amount, 0.0f);
    EXPECT_FALSE(oil->HasOil());
    EXPECT_EQ(outOfOil, 1);
    EXPECT_FLOAT_EQ(oil->FillFraction(), oil->amount / 4.0f);
}
} // namespace
