#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "app/GameTypes.h"
#include "core/FarmManager.h"
#include "crops/GrassManager.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/testing/Harness.h"
#include "implements/Ensiladeira.h"
#include "implements/FixedImplementsQuorvane.h"
#include "implements/HitchModule.h"
#include "implements/HitchPoints.h"
#include "implements/SilageManager.h"
#include "implements/TrailerImplementStats.h"
#include "implements/Trailler_Quorvane.h"
#include "tests/support/MapSession.h"
#include "vehicles/SimpleVehicleController.h"
#include "vehicles/VehicleStats.h"
#include "vehicles/VehiclesChanger.h"

using namespace engine;

namespace
{
/// Corn plants standing within a box of the ground.
int CornIn(float x0, float x1, float z0, float z1)
{
    int n = 0;
    for (const CultureData& r : GrassManager::Instance->Records())
        n += r.name == "Milho" && r.pos.x >= x0 && r.pos.x <= x1 && r.pos.z >= z0 && r.pos.z <= z1;
    return n;
}

// A silage day on the default map, played through the keyboard and the mouse only: the two-wheel-drive tractor
// drives out to the corn field, backs onto the forage harvester on the headland and the farmer mounts it; the
// harvester chops the edge of the corn past the forage trailer parked beside the field, is left there, the
// tractor couples the trailer, takes it to the silage bunker and tips the forage as piles. The input is
// recorded; with LAVOURA_REPLAY_OUT set the recording is copied there (the replay the app tests play).
TEST(ForageDayTest, ChopsCornIntoTheTrailerBesideItAndTipsItAsPilesInTheBunker)
{
    RegisterGameTypes();
    engine::testing::Harness h;
    MapSession s(h);
    const std::string recording = h.dataDir() + "/forage_day.jsonl";
    ASSERT_TRUE(s.OpenRecorded(recording, 17));
    ASSERT_TRUE(s.Until([] { return VehiclesChanger::Instance && !VehiclesChanger::Instance->vehicles.empty(); }, 2));
    ASSERT_TRUE(s.Until([] { return FindObjectOfType<Ensiladeira>() != nullptr; }, 2));
    s.Wait(1.0f);
    VehicleStats* tractor = MapSession::Vehicle("Trator_4x2");
    Ensiladeira* harvester = FindObjectOfType<Ensiladeira>();
    Trailler_Quorvane* trailer = nullptr;
    // The forage trailer by the corn field (another stands by the silage bunker).
    auto away = [&](const Trailler_Quorvane* t)
    { return Vector3::Distance(t->transform()->position(), harvester->transform()->position()); };
    for (Trailler_Quorvane* t : FindObjectsOfType<Trailler_Quorvane>())
        if (t->gameObject()->name().rfind("Carreta_Forragem", 0) == 0 && (!trailer || away(t) < away(trailer)))
            trailer = t;
    ASSERT_TRUE(tractor && harvester && trailer);
    // The bunker's own piles, there from the start.
    const std::size_t startPiles = SilageManager::Instance->silageMaps->size();
    float startKg = 0.0f;
    for (const auto& [at, pile] : *SilageManager::Instance->silageMaps)
        startKg += pile->amount;
    VehiclesChanger* registry = VehiclesChanger::Instance.get();
    HitchModule* hitch = tractor->GetComponentInChildren<HitchModule>(true);
    SimpleVehicleController* car = tractor->vehicle.get();
    Transform* body = tractor->transform();
    Transform* chopper = harvester->transform();
    Transform* wagon = trailer->transform();
    const Vector3 mount = chopper->position();
    const Vector3 eye = wagon->position();
    SeedType& load = *trailer->GetComponent<TrailerImplementStats>()->seedType;
    auto log = [&](const char* what)
    {
        const Vector3 p = body->position();
        std::printf("forage day: %s at frame %d, tractor (%.1f, %.1f) heading %.0f, %.1f m/s\n", what, s.frames(), p.x,
                    p.z, body->eulerAngles().y, car->currentSpeed);
    };

    // Out of the cab, round to a side of a coupling, facing it, and the interact press on it.
    auto pressCoupling = [&](Transform* at, Vector3 approach, Vector3 beside, Vector3 aim)
    {
        s.Tap(KeyCode::E);
        ASSERT_FALSE(registry->playerInsideVehicle);
        ASSERT_TRUE(s.WalkTo(at->TransformPoint(approach)));
        ASSERT_TRUE(s.WalkTo(at->TransformPoint(beside)));
        ASSERT_TRUE(s.LookAt(at->position() + aim));
        s.Tap(KeyCode::F);
    };
    // Along a northward lane well beyond a coupling, then straight back onto it in low range.
    auto backOnto = [&](float x, float from, float beyond, HitchPoints* point)
    {
        ASSERT_TRUE(s.Follow(
            body, {x, 0, from}, {0, 0, 1}, false, [&] { return body->position().z > beyond; }, 60));
        ASSERT_TRUE(s.Stop(car));
        if (!car->isLowGear)
            s.Tap(KeyCode::Alpha1); // low range to back up
        for (int i = 0; i < 8 && !car->isReverse; ++i)
            s.Tap(KeyCode::Alpha4);
        ASSERT_TRUE(car->isReverse);
        ASSERT_TRUE(s.Follow(
            body, {x, 0, beyond + 20.0f}, {0, 0, -1}, true, [&] { return hitch->hitchPoint.get() == point; }, 60))
            << "the tractor backs up to " << point->gameObject()->name();
        ASSERT_TRUE(s.Stop(car));
    };
    const Vector3 chopperSide{-1.8f, 0.0f, 1.0f}, chopperBeside{-1.3f, 0.0f, 0.2f}, chopperAim{0.0f, 0.1f, 0.0f};

    // ---- out of the yard, north past the pickup, west between the bunker and the soy to the corn field ----
    ASSERT_TRUE(s.WalkTo({1.0f, 0.0f, -0.5f}));
    ASSERT_TRUE(s.GetInFacingTheDoor(*tractor));
    s.Tap(KeyCode::Alpha1);
    s.Tap(KeyCode::Alpha5);
    ASSERT_TRUE(s.Follow(
        body, {8, 0, 2}, {1, 0, 0}, false, [&] { return body->position().x > 28.0f; }, 60));
    ASSERT_TRUE(s.Follow(
        body, {36, 0, 2}, {0, 0, 1}, false, [&] { return body->position().z > 70.0f; }, 60));
    log("north of the bunker");
    ASSERT_TRUE(s.Follow(
        body, {36, 0, 78}, {-1, 0, 0}, false, [&] { return body->position().x < mount.x + 6.0f; }, 120));
    log("by the corn");
    // Into the harvester's lane well beyond it, then straight back onto its coupling.
    backOnto(mount.x, 78.0f, mount.z + 22.0f, harvester->GetComponent<HitchPoints>());
    ASSERT_FALSE(HasFatalFailure());
    log("at the harvester");
    pressCoupling(chopper, chopperSide, chopperBeside, chopperAim);
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(s.Until([&] { return harvester->implementsQuorvane->controller.get() == car; }, 10.0f))
        << "the harvester is mounted";

    // ---- along the edge of the corn, the trailer on the headland to the right ----
    ASSERT_TRUE(s.GetInFacingTheDoor(*tractor));
    s.Tap(KeyCode::Alpha5);
    ASSERT_FALSE(car->isReverse);
    const float lane = eye.x - 4.5f;
    const int cornBefore = CornIn(lane - 2.0f, lane + 2.0f, eye.z - 10.0f, eye.z + 6.0f);
    ASSERT_GT(cornBefore, 100);
    ASSERT_TRUE(s.Follow(
        body, {lane, 0, mount.z}, {0, 0, 1}, false, [&] { return body->position().z > eye.z - 20.0f; }, 60));
    s.Tap(KeyCode::V);
    EXPECT_TRUE(harvester->isOpening);
    ASSERT_TRUE(s.Follow(
        body, {lane, 0, mount.z}, {0, 0, 1}, false, [&] { return body->position().z > eye.z + 12.0f; }, 90));
    ASSERT_TRUE(s.Stop(car));
    log("past the trailer");
    EXPECT_TRUE(harvester->working);
    s.Tap(KeyCode::V);
    ASSERT_TRUE(s.Until([&] { return !harvester->opened; }, 10.0f)) << "folded again";
    const float chopped = load.seedStock;
    EXPECT_EQ(ProductName(load), "Silage_Milho");
    EXPECT_GT(chopped, 200.0f) << "forage in the trailer";
    EXPECT_EQ(CornIn(lane - 2.0f, lane + 2.0f, eye.z - 10.0f, eye.z + 6.0f), 0) << "the corn on the band is gone";
    std::printf("forage day: %.0f kg of forage chopped by frame %d\n", chopped, s.frames());

    // ---- the harvester left on the chopped band, the trailer coupled ----
    pressCoupling(chopper, chopperSide, chopperBeside, chopperAim);
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(s.Until([&] { return !harvester->implementsQuorvane->controller; }, 10.0f)) << "the harvester is left";
    ASSERT_TRUE(s.GetInFacingTheDoor(*tractor));
    backOnto(eye.x, eye.z, eye.z + 30.0f, trailer->GetComponent<HitchPoints>());
    ASSERT_FALSE(HasFatalFailure());
    log("at the trailer");
    pressCoupling(wagon, {-2.2f, 0.0f, 1.0f}, {-1.6f, 0.0f, -0.3f}, {});
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(s.Until([&] { return trailer->controller.get() == car; }, 5.0f)) << "the trailer is coupled";

    // ---- to the bunker, in from its north end, tipping on the way through ----
    ASSERT_TRUE(s.GetInFacingTheDoor(*tractor));
    s.Tap(KeyCode::Alpha5);
    ASSERT_FALSE(car->isReverse);
    s.Tap(KeyCode::Alpha1); // high range for the road
    // North of the soy through the gap in the trees, then straight south past the mod shed into the bunker.
    ASSERT_TRUE(s.Follow(
        body, {eye.x, 0, 121}, {1, 0, 0}, false, [&] { return body->position().x > 4.0f; }, 180));
    log("north of the soy");
    ASSERT_TRUE(s.Follow(
        body, {12, 0, 121}, {0, 0, -1}, false, [&] { return body->position().z < 90.0f; }, 60));
    ASSERT_TRUE(s.Stop(car));
    s.Tap(KeyCode::Alpha1); // low range to tip on the move
    ASSERT_TRUE(s.Follow(
        body, {12, 0, 121}, {0, 0, -1}, false, [&] { return body->position().z < 61.0f; }, 60));
    log("in the bunker");
    s.Tap(KeyCode::V);
    ASSERT_TRUE(s.Follow(
        body, {12, 0, 121}, {0, 0, -1}, false,
        [&] { return body->position().z < 48.0f || (load.seedStock <= 0.0f && !trailer->offsetDrop); }, 60));
    ASSERT_TRUE(s.Stop(car));
    ASSERT_TRUE(s.Until([&] { return load.seedStock <= 0.0f && !trailer->offsetDrop; }, 60.0f)) << "tipped";
    log("tipped");

    SilageManager* silage = SilageManager::Instance.get();
    float laid = 0.0f;
    for (const auto& [at, pile] : *silage->silageMaps)
    {
        EXPECT_EQ(pile->silageName.value_or(""), "Silage_Milho");
        EXPECT_LE(pile->amount, silage->fixedAmount);
        // On the bunker's floor.
        EXPECT_GT(at.x, 6.0f);
        EXPECT_LT(at.x, 18.0f);
        EXPECT_GT(at.z, 48.0f);
        EXPECT_LT(at.z, 72.0f);
        EXPECT_GT(at.y, 0.02f);
        laid += pile->amount;
    }
    EXPECT_EQ(silage->silageMaps->size(),
              startPiles + static_cast<std::size_t>(std::ceil(chopped / silage->fixedAmount)));
    EXPECT_FLOAT_EQ(laid - startKg, chopped) << "every kilogram chopped lies in the bunker";

    s.input().StopRecording();
    std::printf("forage day: %d frames, %zu piles\n", s.frames(), silage->silageMaps->size());
    if (const char* dest = std::getenv("LAVOURA_REPLAY_OUT"))
        std::filesystem::copy_file(recording, dest, std::filesystem::copy_options::overwrite_existing);
}
} // namespace
