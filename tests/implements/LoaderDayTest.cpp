#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>

#include "app/GameTypes.h"
#include "core/FarmManager.h"
#include "engine/input/InputModule.h"
#include "engine/math/Mathf.h"
#include "engine/scene/GameObject.h"
#include "engine/testing/Harness.h"
#include "implements/FrontLoader.h"
#include "implements/SilageManager.h"
#include "implements/TrailerImplementStats.h"
#include "implements/Trailler_Quorvane.h"
#include "player/PlayerController.h"
#include "tests/support/MapSession.h"
#include "vehicles/SimpleVehicleController.h"
#include "vehicles/VehicleStats.h"
#include "vehicles/VehiclesChanger.h"

using namespace engine;

namespace
{
// A loader day on the default map, played through the keyboard and the mouse only: the farmer gets into the
// front-loader tractor beside the silage bunker, scoops the first pile, backs out and round to the forage
// trailer south of the bunker and pours part of the bucket in, goes back in to fill up from the last pile and
// pours the bucket out on the bunker floor as a new pile. The input is recorded; with LAVOURA_REPLAY_OUT set
// the recording is copied there (the replay the app tests play).
class LoaderDayTest : public ::testing::Test
{
  protected:
    LoaderDayTest()
    {
        RegisterGameTypes();
        input = h.runtime().GetModule<InputModule>();
        recording = h.dataDir() + "/loader_day.jsonl";
        EXPECT_TRUE(s.OpenRecorded(recording, 17));
    }

    PlayerController* Walker() const { return s.Farmer()->GetComponent<PlayerController>(); }
    Transform* Body() const { return tractor->transform(); }
    Vector3 Bucket() const { return loader->fillPlaneCollect->transform()->position(); }
    float Fill() const { return loader->fillPlaneCollect->Fill(); }
    /// Holds the throttle along the line x = lane, heading north or backing up facing north, until done().
    bool Lane(float lane, bool reverse, const std::function<bool()>& done, float seconds = 60.0f)
    {
        input->InjectKey(KeyCode::W, true);
        bool ok = s.Until(
            [&]
            {
                if (done())
                    return true;
                const Vector3 p = Body()->position();
                const float want = std::atan2(lane - p.x, reverse ? -6.0f : 6.0f) * Mathf::Rad2Deg;
                const float yaw = Body()->eulerAngles().y + (reverse ? 180.0f : 0.0f);
                const float error = Mathf::DeltaAngle(yaw, want);
                // Backing up, the wheel turns the tail the other way.
                s.Steer(reverse ? -error : error);
                return false;
            },
            seconds);
        input->InjectKey(KeyCode::W, false);
        s.Steer(0.0f);
        return ok;
    }
    /// Holds a mouse button and moves the mouse by points a frame until done(): the left button works the
    /// front arm (forward and back) and the bucket (left and right), the right one the base arm.
    bool Work(int button, Vector2 points, const std::function<bool()>& done)
    {
        input->InjectMouseButton(button, true);
        s.Frame();
        bool ok = s.Until(
            [&]
            {
                if (done())
                    return true;
                input->InjectMouseDelta(points);
                return false;
            },
            10.0f);
        input->InjectMouseButton(button, false);
        s.Frame();
        return ok;
    }
    static std::shared_ptr<SilageMap> PileAt(Vector3 key)
    {
        const auto& piles = *SilageManager::Instance->silageMaps;
        auto it = piles.find(key);
        return it == piles.end() ? nullptr : it->second;
    }

    engine::testing::Harness h;
    MapSession s{h};
    InputModule* input = nullptr;
    std::string recording;
    VehicleStats* tractor = nullptr;
    SimpleVehicleController* driver = nullptr;
    FrontLoader* loader = nullptr;
};

TEST_F(LoaderDayTest, ScoopsABunkerPilePoursItIntoTheForageTrailerAndOntoANewPile)
{
    ASSERT_TRUE(s.Until([] { return VehiclesChanger::Instance && !VehiclesChanger::Instance->vehicles.empty(); }, 2));
    s.Wait(1.0f);
    tractor = MapSession::Vehicle("Trator_Carregador");
    ASSERT_NE(tractor, nullptr);
    driver = tractor->vehicle.get();
    loader = tractor->GetComponentInChildren<FrontLoader>();
    ASSERT_NE(loader, nullptr);
    Trailler_Quorvane* trailer = nullptr;
    for (const Ref<GameObject>& g : FarmManager::instance->trailerImplementStats)
        if (g && g->name() == "Carreta_Forragem")
            trailer = g->GetComponent<Trailler_Quorvane>();
    ASSERT_NE(trailer, nullptr);
    SeedType& load = *trailer->Stats()->seedType;
    const Vector3 first{12, 0.04f, 54}, second{12, 0.04f, 58}, third{12, 0.04f, 62}, last{12, 0.04f, 66};
    for (Vector3 key : {first, second, third, last})
        ASSERT_TRUE(PileAt(key)) << "the bunker's four piles";

    // ---- out of the yard to the loader tractor south-west of the bunker ----
    for (Vector3 p : {Vector3{-1, 0, -3.4f}, Vector3{14, 0, -1}, Vector3{15, 0, 14}})
        ASSERT_TRUE(s.WalkTo(p, true, 60.0f)) << p.x << " " << p.z;
    ASSERT_TRUE(s.GetInFacingTheDoor(*tractor));

    // ---- the bucket down on the floor, into the bunker and the first pile ----
    ASSERT_TRUE(Work(0, {0, -20}, [&] { return loader->frontPart.currentAngle >= 60.0f; }));
    ASSERT_TRUE(Lane(12.0f, false, [&] { return Bucket().z > first.z - 0.7f; }));
    ASSERT_TRUE(s.Stop(driver));
    ASSERT_TRUE(s.Until([&] { return Fill() >= 100.0f; }, 10.0f)) << "a full bucket";
    EXPECT_FALSE(PileAt(first)) << "scooped clean, the pile is gone";
    EXPECT_EQ(loader->fillPlaneCollect->Product(), "Silage_Milho");

    // ---- up high, back out of the bunker and round to the trailer south of it ----
    ASSERT_TRUE(Work(0, {0, 20}, [&] { return loader->frontPart.currentAngle <= -10.0f; }));
    ASSERT_TRUE(Work(1, {0, 20}, [&] { return loader->basePart.currentAngle <= -10.0f; }));
    s.Tap(KeyCode::Alpha4);
    ASSERT_TRUE(driver->isReverse);
    ASSERT_TRUE(Lane(12.0f, true, [&] { return Body()->position().z < 14.0f; }));
    ASSERT_TRUE(s.Stop(driver));
    s.Tap(KeyCode::Alpha5);
    ASSERT_FALSE(driver->isReverse);
    const Vector3 bed = trailer->transform()->TransformPoint({0, 0, -3.7f});
    ASSERT_TRUE(Lane(bed.x, false, [&] { return Bucket().z > bed.z - 0.5f; }));
    ASSERT_TRUE(s.Stop(driver));
    ASSERT_TRUE(s.Until([&] { return loader->fillPlaneCollect->trailer.get() == trailer; }, 3.0f))
        << "the bucket is over the trailer";
    // Tipped until some forty kilograms are in, then levelled again.
    ASSERT_TRUE(Work(0, {-20, 0}, [&] { return loader->loaderPart.currentAngle >= 30.0f; }));
    ASSERT_TRUE(s.Until([&] { return load.seedStock >= 40.0f; }, 5.0f));
    ASSERT_TRUE(Work(0, {20, 0}, [&] { return loader->loaderPart.currentAngle <= 0.0f; }));
    const float poured = load.seedStock;
    EXPECT_EQ(poured, std::floor(poured)) << "whole kilograms";
    EXPECT_NEAR(Fill() + poured, 100.0f, 1e-3f) << "the trailer has what left the bucket";
    EXPECT_EQ(ProductName(load), "Silage_Milho");

    // ---- back, and into the bunker again to the last pile: the bucket down fills up ----
    s.Tap(KeyCode::Alpha4);
    ASSERT_TRUE(driver->isReverse);
    ASSERT_TRUE(Lane(bed.x, true, [&] { return Body()->position().z < 14.0f; }));
    ASSERT_TRUE(s.Stop(driver));
    s.Tap(KeyCode::Alpha5);
    ASSERT_TRUE(Lane(12.0f, false, [&] { return Bucket().z > last.z - 0.35f; }));
    ASSERT_TRUE(s.Stop(driver));
    const float room = 100.0f - Fill();
    ASSERT_TRUE(Work(1, {0, -20}, [&] { return loader->basePart.currentAngle >= 0.0f; }));
    ASSERT_TRUE(Work(0, {0, -20}, [&] { return loader->frontPart.currentAngle >= 60.0f; }));
    ASSERT_TRUE(s.Until([&] { return Fill() >= 100.0f; }, 10.0f)) << "full again";
    ASSERT_TRUE(PileAt(last));
    EXPECT_NEAR(PileAt(last)->amount, 100.0f - room, 1e-3f) << "the pile gave only the room left";

    // ---- half up, back to the free floor at the bunker's mouth, poured out as a new pile ----
    ASSERT_TRUE(Work(0, {0, 20}, [&] { return loader->frontPart.currentAngle <= 20.0f; }));
    s.Tap(KeyCode::Alpha4);
    ASSERT_TRUE(Lane(12.0f, true, [&] { return Bucket().z < 50.3f; }));
    ASSERT_TRUE(s.Stop(driver));
    ASSERT_TRUE(Work(0, {-20, 0}, [&] { return loader->loaderPart.currentAngle >= 40.0f; }));
    ASSERT_TRUE(s.Until([&] { return Fill() <= 0.0f; }, 5.0f)) << "poured out";
    ASSERT_TRUE(Work(0, {20, 0}, [&] { return loader->loaderPart.currentAngle <= 0.0f; }));

    // The bunker now: the first pile gone, the last one lowered, a new full pile at its mouth.
    float total = load.seedStock;
    int fresh = 0;
    for (const auto& [key, pile] : *SilageManager::Instance->silageMaps)
    {
        total += pile->amount;
        if (key.z < 52.0f)
        {
            ++fresh;
            EXPECT_NEAR(pile->amount, 100.0f, 1e-3f);
            EXPECT_NEAR(key.x, 12.0f, 0.6f);
            EXPECT_EQ(pile->silageName.value_or(""), "Silage_Milho");
        }
    }
    EXPECT_EQ(fresh, 1) << "one new pile";
    EXPECT_EQ(SilageManager::Instance->silageMaps->size(), 4u);
    EXPECT_NEAR(total, 400.0f, 1e-2f) << "nothing made, nothing lost";
    EXPECT_FLOAT_EQ(PileAt(second)->amount, 100.0f);
    EXPECT_FLOAT_EQ(PileAt(third)->amount, 100.0f);

    input->StopRecording();
    std::printf("loader day: %d frames, %.0f kg into the trailer, the last pile left with %.1f kg\n", s.frames(),
                poured, PileAt(last)->amount);
    if (const char* dest = std::getenv("LAVOURA_REPLAY_OUT"))
        std::filesystem::copy_file(recording, dest, std::filesystem::copy_options::overwrite_existing);
}
} // namespace
