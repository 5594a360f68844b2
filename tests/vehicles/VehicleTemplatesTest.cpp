/*
 * Checks the vehicle templates by instantiating them and looking at their parts, their driving and
 * how they stay parked. One test walks the catalogue and counts the four-wheeled vehicles it
 * finds. Another drives each name in kVehicles in turn, and the parameterised one leaves a vehicle
 * on flat or sloping ground for a minute. The spawning, entering, key and time helpers come from
 * VehicleFixture. In both driving and parking, the order is to spawn, settle, enter, leave and
 * destroy, so that the next vehicle finds its place empty.
 */
#include <string>

#include "VehicleFixture.h"
#include "core/PackingPrefabsGame.h"
#include "vehicles/CarEffects.h"
#include "vehicles/MotoController.h"

namespace vehicles_test
{
const char* const kVehicles[] = {"Trator_4x2", "Trator_4x4", "Caminhonete", "Colheitadeira_Graos"};

class VehicleTemplatesTest : public VehicleFixture
{
  protected:
    // Finds out by making a temporary copy and looking for MotoController on it. The copy is
    // placed at y = -50, well below the vehicles the test keeps at y = 0.5, and is destroyed once
    // the answer has been read.
    static bool IsMotorcycle(const Template& tpl)
    {
        GameObject* g = Instantiate(tpl, {0, -50, 0}, Quaternion::identity());
        const bool moto = g->GetComponent<MotoController>() != nullptr;
        engine::Destroy(g);
        return moto;
    }
};

TEST_F(VehicleTemplatesTest, EveryCatalogueVehicleHasItsDrivingParts)
{
    auto catalogue = Resources::Load<PackingPrefabsGame>("catalogue/PackingPrefabsGame");
    ASSERT_NE(catalogue, nullptr);
    int vehicles = 0;
    for (const auto& group : catalogue->prefabTypeCategorizeds)
    {
        // rfind with position 0 matches only at the start, so this is a prefix test: a category
        // that merely contains "Vehicles" further on is skipped.
        if (group.category.rfind("Vehicles", 0) != 0)
            continue;
        for (const auto& entry : group.Prefabs)
        {
            ASSERT_TRUE(entry.prefab) << group.category;
            const std::string name = entry.prefab->name();
            if (IsMotorcycle(*entry.prefab))
                continue; // its own parts: MotoControllerTest
            // The running count spaces the vehicles 10 units apart along x: the first stands at 0,
            // the sixth at 50. Skipped motorcycles leave no gap, because the count grows only
            // after a successful spawn.
            SimpleVehicleController* car = Spawn(name, {static_cast<float>(vehicles) * 10.0f, 0.5f, 0});
            ASSERT_NE(car, nullptr) << name;
            ++vehicles;
            EXPECT_TRUE(car->rb) << name;
            ASSERT_EQ(car->wheels.size(), 4u) << name;
            for (const Wheel& w : car->wheels)
            {
                EXPECT_TRUE(w.collider) << name;
                EXPECT_TRUE(w.visual) << name;
                EXPECT_TRUE(w.fakeCollider) << name;
                EXPECT_GT(w.brakeForce, 0) << name;
            }
            EXPECT_GE(car->currentGear, 1) << name;
            auto* stats = car->GetComponent<VehicleStats>();
            ASSERT_NE(stats, nullptr) << name;
            EXPECT_EQ(stats->prefabName, name);
            EXPECT_TRUE(stats->headCam) << name;
            EXPECT_FALSE(stats->enterExitPoints.empty()) << name;
            EXPECT_TRUE(car->GetComponent<FuelModule>()) << name;
            EXPECT_TRUE(car->GetComponent<OilModule>()) << name;
            auto* fx = car->GetComponent<CarEffects>();
            ASSERT_NE(fx, nullptr) << name;
            EXPECT_TRUE(fx->Mirrors) << name;
            EXPECT_TRUE(fx->reverse) << name;
            EXPECT_TRUE(fx->reverse->clip) << name << ": the beeper has its sound";
            EXPECT_TRUE(fx->driver) << name;
            ASSERT_FALSE(fx->rotatable.empty()) << name;
            EXPECT_TRUE(fx->rotatable[0].transform) << name << ": the steering wheel";
            EXPECT_TRUE(car->transform()->Find("Lights")) << name;
        }
    }
    // Without this count the test would pass on an empty catalogue or a renamed category, since
    // none of the checks in the loop would run. Change it when a four-wheeled vehicle is added or
    // removed.
    EXPECT_EQ(vehicles, 6); // two tractors, the pickup, the combine, the platform harvester and the loader tractor
    Seconds(1.0f);
    // Two tractors of different power, one of them four-wheel drive.
    auto tractor = [&](const char* name)
    {
        // Works because the loop above leaves its vehicles in the scene. A missing name gives
        // null, which the assertion below catches before anything is dereferenced.
        GameObject* g = GameObject::Find(name);
        return g ? g->GetComponent<SimpleVehicleController>() : nullptr;
    };
    ASSERT_TRUE(tractor("Trator_4x2") && tractor("Trator_4x4"));
    EXPECT_FALSE(tractor("Trator_4x2")->is4WD);
    EXPECT_TRUE(tractor("Trator_4x4")->is4WD);
    EXPECT_GT(tractor("Trator_4x4")->vehicleMaxPowerHP, tractor("Trator_4x2")->vehicleMaxPowerHP);
}

TEST_F(VehicleTemplatesTest, EveryVehicleDrivesForwardAndBack)
{
    Ground();
    for (const char* name : kVehicles)
    {
        SimpleVehicleController* car = Spawn(name, {0, 0.3f, 0});
        ASSERT_NE(car, nullptr);
        Seconds(1.0f);
        Enter(car);
        Key(KeyCode::W, true);
        Seconds(6.0f);
        // The vehicle started at z = 0, so its z is the distance driven in the six seconds with W
        // held.
        EXPECT_GT(car->transform()->position().z, 1.5f) << name;
        EXPECT_GT(ForwardSpeedKmh(car), 1.0f) << name;
        EXPECT_LT(Vector3::Angle(car->transform()->up(), Vector3::up()), 5.0f) << name << " stays upright";
        Key(KeyCode::W, false);
        Seconds(4.0f);
        Leave(car);
        Seconds(0.5f);
        // The next vehicle spawns at the same point, so this one is removed and a step is run
        // before the loop goes on.
        engine::Destroy(car->gameObject());
        Steps(1);
    }
}

struct ParkCase
{
    const char* vehicle;
    // Rise over run: 0.1 is a 10 % grade, 0 is flat.
    float grade;
};

class ParkedVehicleTest : public VehicleFixture, public ::testing::WithParamInterface<ParkCase>
{
};

TEST_P(ParkedVehicleTest, StaysWhereItWasLeftForAMinute)
{
    const ParkCase c = GetParam();
    Ground(c.grade);
    // Across the slope and along it.
    for (float yaw : {0.0f, 90.0f})
    {
        // The second run starts 40 units further along z. The spawn height is taken from the
        // ground at that z, so the vehicle starts 0.3 above the surface in both runs.
        const float z = yaw == 0.0f ? 0.0f : 40.0f;
        SimpleVehicleController* car = Spawn(c.vehicle, {0, GroundHeight(z, c.grade) + 0.3f, z}, yaw);
        ASSERT_NE(car, nullptr);
        Seconds(1.0f);
        Enter(car);
        Seconds(1.0f);
        Leave(car);
        Seconds(2.0f);
        // Taken two seconds after leaving, so that settling on the parked wheels does not count as
        // drift.
        const Vector3 saved = car->transform()->position(); // what the save records
        Seconds(60.0f);
        // The limit covers the whole minute: a creep of 0.0002 per second would add up to 0.012
        // and fail.
        EXPECT_LT((car->transform()->position() - saved).magnitude(), 0.01f)
            << c.vehicle << " on a " << c.grade * 100.0f << " % grade, yaw " << yaw;
        engine::Destroy(car->gameObject());
        Steps(1);
    }
}

// Each vehicle may appear once per suffix. A second sloping case for the same one, say 0.2 beside
// 0.1, would also be named "_Grade", and GoogleTest rejects duplicate names.
INSTANTIATE_TEST_SUITE_P(FlatAndGrade, ParkedVehicleTest,
                         ::testing::Values(ParkCase{"Trator_4x2", 0.0f}, ParkCase{"Trator_4x2", 0.1f},
                                           ParkCase{"Trator_4x4", 0.0f}, ParkCase{"Trator_4x4", 0.1f},
                                           ParkCase{"Caminhonete", 0.0f}, ParkCase{"Caminhonete", 0.1f},
                                           ParkCase{"Colheitadeira_Graos", 0.0f},
                                           ParkCase{"Colheitadeira_Graos", 0.1f}),
                         // Names from the case, not its bytes: a pointer in the name changes from run to run,
                         // and ctest then filters for a test that no longer exists.
                         [](const ::testing::TestParamInfo<ParkCase>& info)
                         { return std::string(info.param.vehicle) + (info.param.grade > 0.0f ? "_Grade" : "_Flat"); });
} // namespace vehicles_test
