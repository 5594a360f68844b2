/*
 * Checks what a vehicle uses up and counts while it is driven: worked hours, fuel and oil, and how
 * running out stops the engine. The tests set the amounts directly on the modules, enter the
 * vehicle and let time pass, then read the modules, the controller and the wheels. The record test
 * instead moves values through ApplyRecord and CaptureRecord without driving.
 */
#include "VehicleFixture.h"

namespace vehicles_test
{
class VehicleStatsTest : public VehicleFixture
{
  protected:
    void SetUp() override
    {
        Ground();
        car = Spawn("Trator_4x2", {0, 0.3f, 0});
        ASSERT_NE(car, nullptr);
        stats = car->GetComponent<VehicleStats>();
        fuel = car->GetComponent<FuelModule>();
        oil = car->GetComponent<OilModule>();
        // All three pointers are used unchecked in the tests, so a template lacking one of them
        // must stop here.
        ASSERT_TRUE(stats && fuel && oil);
        Seconds(0.5f);
    }
    SimpleVehicleController* car = nullptr;
    VehicleStats* stats = nullptr;
    FuelModule* fuel = nullptr;
    OilModule* oil = nullptr;
};

TEST_F(VehicleStatsTest, AWorkedHourIsSixtySecondsOfDrivingPlusOneFrame)
{
    Enter(car);
    Seconds(59.0f);
    EXPECT_EQ(stats->workedHours, 0);
    Seconds(1.0f); // tick reaches 60 on this last frame
    EXPECT_EQ(stats->workedHours, 0);
    // The hour is counted on the frame after tick has reached 60, and tick then restarts from
    // exactly 0.
    Steps(1);
    EXPECT_EQ(stats->workedHours, 1);
    EXPECT_EQ(stats->tick, 0.0f);
    EXPECT_FLOAT_EQ(stats->WorkedHours(), 1.0f);
    Leave(car);
    // More than a whole worked hour, so a count that went on after leaving would show.
    Seconds(70.0f);
    EXPECT_EQ(stats->workedHours, 1) << "a parked vehicle counts nothing";
}

TEST_F(VehicleStatsTest, IdlingBurnsTheIdleShareAndAParkedVehicleBurnsNothing)
{
    Seconds(10.0f);
    EXPECT_FLOAT_EQ(fuel->amount, 50.0f);
    fuel->amount = 1.0f; // fine float steps: a frame's use at idle is below one step of 50
    Enter(car);
    // Fuel is burned by hours of 3600 s, not by the 60 s worked hour: 1.65 l/h for 0.01 h is
    // 0.0165 l.
    Seconds(36.0f); // 1 % of an hour at 300 / 10 x 0.55 x 0.1 = 1.65 l/h
    EXPECT_NEAR(fuel->amount, 1.0f - 0.0165f, 0.0002f);
    EXPECT_NEAR(fuel->consumptionPerHour, 1.65f, 1e-4f);
    EXPECT_LT(oil->amount, 1.0f);
}

TEST_F(VehicleStatsTest, AnEmptyTankStopsTheDrivenVehicleOnceAndParksIt)
{
    int outOfFuel = 0;
    fuel->onOutOfFuel.AddListener([&](const Variant&) { ++outOfFuel; });
    // Even at the idle rate of 1.65 l/h this lasts only about 4.4 s, so the tank is empty well
    // within the eight seconds of driving.
    fuel->amount = 0.002f;
    Enter(car);
    Key(KeyCode::W, true);
    Seconds(8.0f);
    EXPECT_EQ(fuel->amount, 0.0f);
    EXPECT_EQ(outOfFuel, 1);
    EXPECT_FALSE(car->engineRunning);
    EXPECT_TRUE(car->isActive) << "the farmer still sits in it and can leave";
    for (const Wheel& w : car->wheels)
    {
        EXPECT_FALSE(w.collider->enabled());
        EXPECT_TRUE(w.fakeCollider->gameObject()->activeSelf()) << "parked on its supports";
    }
    // Taken once the vehicle is parked. W is still held down, so any movement after this would
    // come from the throttle.
    const Vector3 at = car->transform()->position();
    Seconds(5.0f);
    EXPECT_LT((car->transform()->position() - at).magnitude(), 0.01f) << "the throttle does nothing any more";
    // Checked again after five more seconds, since an empty tank must not raise the event on each
    // frame.
    EXPECT_EQ(outOfFuel, 1);
}

TEST_F(VehicleStatsTest, EnteringWithAnEmptyTankLeavesTheVehicleParkedOnItsSupports)
{
    fuel->amount = 0.0f;
    Enter(car);
    Seconds(1.0f);
    EXPECT_FALSE(car->engineRunning);
    for (const Wheel& w : car->wheels)
    {
        EXPECT_FALSE(w.collider->enabled());
        EXPECT_TRUE(w.fakeCollider->gameObject()->activeSelf());
    }
    EXPECT_NEAR(car->transform()->position().y, 0.0f, 0.05f) << "resting on the ground, not fallen through";
}

TEST_F(VehicleStatsTest, SpentOilStopsTheEngine)
{
    oil->oilQuality = 0.04f;
    Enter(car);
    Seconds(1.0f);
    EXPECT_FALSE(car->engineRunning);
    // The tank is still almost at its 50 litres, so the stop is due to the oil and not to the
    // fuel.
    EXPECT_GT(fuel->amount, 49.99f);
}

TEST_F(VehicleStatsTest, AVehicleWithoutFuelOrOilModulesDrivesWithoutLimits)
{
    engine::Destroy(fuel);
    engine::Destroy(oil);
    // One frame lets the removal take effect before the vehicle is entered. The fuel and oil
    // pointers must not be used from here on.
    Steps(1);
    Enter(car);
    Key(KeyCode::W, true);
    Seconds(5.0f);
    EXPECT_TRUE(car->engineRunning);
    EXPECT_GT(car->currentSpeed, 2.0f);
}

TEST_F(VehicleStatsTest, RecordsGoInAndOutAndTheSellableFaceMapsThem)
{
    VehicleLoad rec;
    rec.prefabName = "Trator_4x2";
    rec.category = "Vehicles/Tratores";
    rec.fuel = 12.5f;
    rec.oil = 0.75f;
    rec.workedHours = 7;
    rec.damage = 0.25f;
    rec.isOwned = true;
    rec.Guid = "g-1";
    stats->ApplyRecord(rec, SpawnReason::Loaded);
    EXPECT_EQ(fuel->amount, 12.5f);
    EXPECT_EQ(oil->amount, 0.75f);
    EXPECT_EQ(stats->GetSellableTypes(), SellableTypes::Vehicles);
    EXPECT_EQ(stats->Guid(), "g-1");
    EXPECT_EQ(stats->ProductName(), "Trator_4x2");
    EXPECT_EQ(stats->Category(), "Vehicles/Tratores");
    EXPECT_FLOAT_EQ(stats->WorkedHours(), 7.0f);
    EXPECT_EQ(stats->SellableObject(), car->gameObject());

    VehicleLoad out;
    // Changed after the record was applied, so the capture has to read the live module and not
    // hand back the stored 12.5.
    fuel->amount = 3.0f;
    stats->CaptureRecord(out);
    EXPECT_EQ(out.fuel, 3.0f);
    EXPECT_EQ(out.oil, 0.75f);
    EXPECT_EQ(out.workedHours, 7);
    EXPECT_EQ(out.damage, 0.25f);
    EXPECT_EQ(out.seedType_Harvest, nullptr);

    // Values unlike the present ones, so that a bought vehicle taking them over would be noticed:
    // the hours must become 0 and the tank must stay at 3.
    rec.workedHours = 99;
    rec.fuel = 1.0f;
    stats->ApplyRecord(rec, SpawnReason::Bought);
    EXPECT_EQ(stats->workedHours, 0) << "a bought vehicle starts new";
    EXPECT_EQ(fuel->amount, 3.0f) << "and keeps the template's tank";
}

TEST_F(VehicleStatsTest, ExtrasShowOnlyWhileDriven)
{
    // With an empty list the loops below would pass without checking anything.
    ASSERT_FALSE(stats->extrasThings.empty());
    for (const auto& t : stats->extrasThings)
        EXPECT_FALSE(t->gameObject()->activeSelf());
    stats->ShowExtraThings(true);
    for (const auto& t : stats->extrasThings)
        EXPECT_TRUE(t->gameObject()->activeSelf());
}
} // namespace vehicles_test
