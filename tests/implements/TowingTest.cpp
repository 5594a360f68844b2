// The two-wheel-drive tractor towing the grain trailer, driven through the keys: on level ground and up a road
// grade like the default map's hill road (10 %, 90 m), empty, with a little corn and full; and the trailer left
// on its stand, which settles where it was put.
#include <algorithm>
#include <cmath>
#include <functional>

#include "engine/physics/WheelCollider.h"
#include "implements/HitchModule.h"
#include "implements/HitchPoints.h"
#include "implements/TrailerImplementStats.h"
#include "implements/Trailler_Quorvane.h"
#include "tests/vehicles/VehicleFixture.h"

namespace implements_test
{
using namespace vehicles_test;

class TowingTest : public VehicleFixture
{
  protected:
    static constexpr float kGrade = 0.1f;
    static constexpr float kRampLength = 90.0f; // along the ground
    static float RampTopZ() { return kRampLength * std::cos(std::atan(kGrade)); }

    /// Level ground for z below 0, a 10 % grade from z 0 up to 9 m higher, level again beyond.
    void HillRoad()
    {
        auto tile = [](const char* name, Vector3 at, Vector3 size, float pitch)
        {
            GameObject* g = GameObject::Create(name);
            g->transform()->SetPositionAndRotation(at, Quaternion::Euler(pitch, 0, 0));
            g->AddComponent<BoxCollider>()->size = size;
            g->layer = 8; // Terrain
        };
        for (int i = 1; i <= 7; ++i)
            tile("Flat", {0, -0.5f, -100.0f * static_cast<float>(i) + 50.0f}, {200, 1, 100}, 0.0f);
        const float angle = std::atan(kGrade);
        const Vector3 up{0, std::cos(angle), -std::sin(angle)};
        const Vector3 mid{0, kRampLength * 0.5f * std::sin(angle), kRampLength * 0.5f * std::cos(angle)};
        tile("Ramp", mid - up * 0.5f, {200, 1, kRampLength}, -angle * Mathf::Rad2Deg);
        const float top = kRampLength * std::sin(angle);
        tile("Top", {0, top - 0.5f, RampTopZ() + 100.0f}, {200, 1, 200}, 0.0f);
    }

    /// The tractor on the level with the grain trailer coupled behind it, holding kg of corn.
    void Pair(float z, float kg)
    {
        tractor = Spawn("Trator_4x2", {0, 0.3f, z});
        ASSERT_NE(tractor, nullptr);
        module = tractor->GetComponentInChildren<HitchModule>(true);
        Seconds(1.0f);
        auto tpl = Resources::Load<Template>("templates/Carreta_Graos");
        const Vector3 at =
            module->hitchJointPos->position() - tractor->transform()->forward() * 0.3f + Vector3(0, 0.05f, 0);
        trailer = Instantiate(*tpl, at, tractor->transform()->rotation())->GetComponent<HitchPoints>();
        ASSERT_TRUE(Until([&] { return module->InRange(); }, 5.0f));
        module->AutoAttachDetach();
        ASSERT_TRUE(Until([&] { return module->isHitched && !module->isHitchingInProgress; }, 10.0f));
        SeedType& load = *trailer->GetComponent<TrailerImplementStats>()->seedType;
        load.seedName = kg > 0.0f ? "Milho" : "";
        load.seedStock = kg;
    }
    /// Gets in and selects a gear of the high range by the gear keys, the engine settled.
    void DriveIn(int highGear)
    {
        Enter(tractor);
        Seconds(0.5f);
        Tap(KeyCode::Alpha1);
        ASSERT_FALSE(tractor->isLowGear);
        while (tractor->currentGear < highGear)
        {
            Tap(KeyCode::Alpha5);
            ASSERT_TRUE(Until([&] { return !tractor->isShifting; }, 5.0f));
        }
        ASSERT_EQ(tractor->currentGearName, "H" + std::to_string(highGear));
    }
    float Z() const { return tractor->transform()->position().z; }
    /// Throttle off and both machines gone, for the next row.
    void Clear()
    {
        Key(KeyCode::W, false);
        Destroy(trailer->gameObject());
        Destroy(tractor->gameObject());
        Steps(1);
    }

    SimpleVehicleController* tractor = nullptr;
    HitchModule* module = nullptr;
    HitchPoints* trailer = nullptr;
};

constexpr float kLoads[] = {0.0f, 364.0f, 5000.0f};

TEST_F(TowingTest, TheLoadedPairReachesAndHoldsRoadSpeedOnTheLevel)
{
    HillRoad();
    for (float kg : kLoads)
    {
        SCOPED_TRACE(kg);
        Pair(-650.0f, kg);
        DriveIn(2);
        Key(KeyCode::W, true);
        ASSERT_TRUE(Until([&] { return tractor->currentSpeed > 18.0f; }, 60.0f)) << "H2 tops out near 20 km/h";
        float slowest = 100.0f;
        const float from = Z();
        Until(
            [&]
            {
                slowest = std::min(slowest, tractor->currentSpeed);
                return Z() > from + 50.0f;
            },
            30.0f);
        EXPECT_GT(slowest, 17.0f) << "and holds it";
        // Two gears up without stopping: the top high gear's 40 km/h.
        for (int i = 0; i < 2; ++i)
        {
            Tap(KeyCode::Alpha5);
            ASSERT_TRUE(Until([&] { return !tractor->isShifting; }, 5.0f));
        }
        EXPECT_TRUE(Until([&] { return tractor->currentSpeed > 36.0f; }, 60.0f)) << tractor->currentSpeed;
        EXPECT_LT(Vector3::Distance(trailer->transform()->position(), module->hitchJointPos->position()), 0.1f)
            << "still on the pin";
        Clear();
    }
}

TEST_F(TowingTest, TheLoadedPairClimbsTheRoadGradeAndStartsAgainOnIt)
{
    HillRoad();
    for (float kg : kLoads)
    {
        SCOPED_TRACE(kg);
        Pair(-80.0f, kg);
        DriveIn(2);
        Key(KeyCode::W, true);
        float slowest = 100.0f;
        const bool halfway = Until(
            [&]
            {
                if (Z() > 2.0f)
                    slowest = std::min(slowest, tractor->currentSpeed);
                return Z() > RampTopZ() * 0.5f;
            },
            90.0f);
        ASSERT_TRUE(halfway) << "at z " << Z();
        EXPECT_GT(slowest, 10.0f) << "up the grade in H2 without bogging down";

        // A stop half way up, the low range for the start, and off again.
        Key(KeyCode::W, false);
        Key(KeyCode::S, true);
        ASSERT_TRUE(Until([&] { return tractor->currentSpeed < 0.3f; }, 20.0f));
        const float stoppedAt = Z();
        Tap(KeyCode::Alpha1);
        ASSERT_EQ(tractor->currentGearName, "L2");
        Key(KeyCode::S, false);
        Key(KeyCode::W, true);
        float lowest = stoppedAt;
        const bool top = Until(
            [&]
            {
                lowest = std::min(lowest, Z());
                return Z() > RampTopZ() + 10.0f;
            },
            120.0f);
        EXPECT_TRUE(top) << "at z " << Z();
        // The soft start lets it roll back a few metres before the drive takes it; it never runs away.
        EXPECT_GT(lowest, stoppedAt - 10.0f);
        EXPECT_LT(Vector3::Angle(trailer->transform()->up(), Vector3::up()), 10.0f) << "the trailer upright";
        Clear();
    }
}

TEST_F(TowingTest, TheTractorAloneKeepsItsGearCapsAndClimbs)
{
    HillRoad();
    tractor = Spawn("Trator_4x2", {0, 0.3f, -650.0f});
    ASSERT_NE(tractor, nullptr);
    Seconds(1.0f);
    DriveIn(4);
    Key(KeyCode::W, true);
    float fastest = 0.0f;
    ASSERT_TRUE(Until(
        [&]
        {
            fastest = std::max(fastest, tractor->currentSpeed);
            return Z() > -60.0f;
        },
        90.0f));
    EXPECT_GT(fastest, 38.0f) << "H4 runs to its 40 km/h";
    EXPECT_LT(fastest, 41.0f) << "and no faster";
    EXPECT_TRUE(Until([&] { return Z() > RampTopZ() + 10.0f; }, 60.0f)) << "and climbs the grade in H4, at z " << Z();
}

TEST_F(TowingTest, TheDrivenTractorStandsAndDrivesOnAllFourTyres)
{
    // Its body is the narrow hull alone, which turns about its length far more easily than the wheels' track
    // holds it: at the fixed step the suspension's dampers once rocked it from one side's tyres to the
    // other's, each side in turn carrying nothing and its drive wheel spinning free.
    HillRoad();
    tractor = Spawn("Trator_4x2", {0, 0.3f, -650.0f});
    ASSERT_NE(tractor, nullptr);
    Seconds(1.0f);
    DriveIn(2);
    auto lightestShare = [&]
    {
        float lightest = 1e9f;
        for (int i = 0; i < 50; ++i)
        {
            Steps(1);
            for (const Wheel& w : tractor->wheels)
            {
                WheelHit hit;
                if (!w.collider->GetGroundHit(hit))
                    return 0.0f;
                lightest = std::min(lightest, hit.force / (w.collider->sprungMass() * 9.81f));
            }
        }
        return lightest;
    };
    EXPECT_GT(lightestShare(), 0.6f) << "standing, engine running";
    Key(KeyCode::W, true);
    ASSERT_TRUE(Until([&] { return tractor->currentSpeed > 18.0f; }, 60.0f));
    EXPECT_GT(lightestShare(), 0.6f) << "at 18 km/h and more";
}

TEST_F(TowingTest, TheTrailerLeftOnItsStandSettlesWhereItWasPut)
{
    Ground();
    auto tpl = Resources::Load<Template>("templates/Carreta_Graos");
    GameObject* g = Instantiate(*tpl, {0, 0.6f, 0}, Quaternion::Euler(0, 90, 0));
    auto* body = g->GetComponent<Rigidbody>();
    auto* face = g->GetComponent<Trailler_Quorvane>();
    // At rest the body sleeps; a rocking axle never lets it.
    ASSERT_TRUE(Until([&] { return body->IsSleeping(); }, 30.0f)) << "it comes to rest";
    const Vector3 at = g->transform()->position();
    EXPECT_LT(Vector2(at.x, at.z).magnitude(), 0.2f) << "close to where it was dropped";
    EXPECT_LT(Vector3::Angle(g->transform()->up(), Vector3::up()), 3.0f);
    float lightest = 1e9f, heaviest = 0.0f;
    for (const Wheel& w : face->wheels)
    {
        WheelHit hit;
        ASSERT_TRUE(w.collider->GetGroundHit(hit));
        lightest = std::min(lightest, hit.force);
        heaviest = std::max(heaviest, hit.force);
    }
    EXPECT_GT(lightest, 0.8f * heaviest) << "both tyres carry it";
}
} // namespace implements_test
