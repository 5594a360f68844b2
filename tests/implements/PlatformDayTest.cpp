#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/GameTypes.h"
#include "core/FarmManager.h"
#include "crops/PlantManager.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/storage/Paths.h"
#include "engine/testing/Harness.h"
#include "implements/MapManager.h"
#include "implements/PlatformHarvester.h"
#include "implements/TrailerImplementStats.h"
#include "tests/support/MapSession.h"
#include "vehicles/SimpleVehicleController.h"
#include "vehicles/VehicleStats.h"
#include "vehicles/VehiclesChanger.h"

using namespace engine;

namespace
{
constexpr const char* kTrailerGuid = "a83f0e6b-15c2-47d9-8e3a-5d2b9f6c1e70";

// A harvest of the legacy potato plot on the default map, through the keyboard and the mouse only: the
// farmer walks to the platform harvester, drives it up to its platform and mounts it with the button, switches
// it on, harvests the plot southward and pours into the grain trailer parked past the plot, then saves with J.
// The input is recorded; with LAVOURA_REPLAY_OUT set the recording is copied there (the replay the app tests
// play).
TEST(PlatformDayTest, MountsThePlatformHarvestsThePotatoPlotIntoTheTrailerAndSaves)
{
    RegisterGameTypes();
    engine::testing::Harness h;
    MapSession s{h};
    const std::string recording = h.dataDir() + "/platform_day.jsonl";
    ASSERT_TRUE(s.OpenRecorded(recording, 23));
    ASSERT_TRUE(s.Until([] { return VehiclesChanger::Instance && MapSession::Vehicle("Colhedora_Plataforma"); }, 5));
    s.Wait(1.0f);
    VehicleStats* machine = MapSession::Vehicle("Colhedora_Plataforma");
    auto* harvester = machine->GetComponent<HarvestCutterQuorvane>();
    auto* platform = FindObjectOfType<PlatformComponent>();
    TrailerImplementStats* trailer = nullptr;
    for (auto* t : FindObjectsOfType<TrailerImplementStats>())
        if (t->guid == kTrailerGuid)
            trailer = t;
    ASSERT_TRUE(harvester && platform && trailer);
    const std::size_t plot = PlantManager::Instance->plantDatas.size();
    ASSERT_GT(plot, 300u);

    // West along the farm's south side, past the counters, to the harvester's door.
    for (Vector3 p : {Vector3{-12, 0, -2}, Vector3{-45, 0, -3}, Vector3{-78, 0, -14}})
        ASSERT_TRUE(s.WalkTo(p, true, 60.0f)) << p.x << " " << p.z;
    ASSERT_TRUE(s.GetIn(*machine));
    s.Wait(1.2f);
    Transform* body = machine->transform();
    SimpleVehicleController* car = machine->vehicle.get();

    // South at a crawl until the front has the platform in range, then the button.
    ASSERT_TRUE(s.DriveTo(body, {-87.5f, 0, -28.0f}));
    s.input().InjectKey(KeyCode::W, false);
    ASSERT_TRUE(s.Until(
        [&]
        {
            const bool fast = car->currentSpeed > 3.0f;
            s.input().InjectKey(KeyCode::W, !fast);
            return harvester->platformer.get() == platform;
        },
        30))
        << "the platform in range of the harvester's front";
    s.input().InjectKey(KeyCode::W, false);
    s.input().InjectKey(KeyCode::S, true);
    ASSERT_TRUE(s.Until([&] { return car->currentSpeed < 0.3f; }, 20));
    s.input().InjectKey(KeyCode::S, false);
    ASSERT_EQ(harvester->platformer.get(), platform);
    s.Click(MapSession::Find("/PlataformaUI/Plataforma"));
    Transform* mount = body->Find("Plataforma_Pos");
    ASSERT_TRUE(s.Until([&] { return platform->transform()->parent() == mount; }, 5)) << "mounted";
    EXPECT_TRUE(platform->isConnected);

    // Switched on, down the plot and on past the trailer, whose bed passes under the spout.
    s.Tap(KeyCode::V);
    ASSERT_TRUE(harvester->Active);
    for (Vector3 p : {Vector3{-87.5f, 0, -46}, Vector3{-87.5f, 0, -72}, Vector3{-87.5f, 0, -86}})
        ASSERT_TRUE(s.DriveTo(body, p)) << p.x << " " << p.z;
    s.input().InjectKey(KeyCode::W, false);
    s.input().InjectKey(KeyCode::S, true);
    ASSERT_TRUE(s.Until([&] { return car->currentSpeed < 0.3f; }, 20));
    s.input().InjectKey(KeyCode::S, false);
    s.Tap(KeyCode::V);
    EXPECT_FALSE(harvester->Active);
    const std::size_t harvested = plot - PlantManager::Instance->plantDatas.size();
    const float load = trailer->seedType->seedStock;
    EXPECT_GT(harvested, 250u) << "most of the plot";
    EXPECT_NEAR(load + harvester->productStock, 0.12f * static_cast<float>(harvested), 0.05f);
    EXPECT_GT(load, 0.0f) << "poured into the trailer";
    EXPECT_EQ(ProductName(*trailer->seedType), "Batata");

    // J: the platforms and the plot to their file.
    s.Tap(KeyCode::J);
    const std::string items = Paths::persistentDataPath() + "/Duver Odov/MapItems.json";
    const auto saysMounted = [&]
    {
        std::ifstream in(items);
        std::stringstream text;
        text << in.rdbuf();
        return text.str().find("\"connectedToItemName\":\"Colhedora_Plataforma\"") != std::string::npos;
    };
    ASSERT_TRUE(s.Until(saysMounted, 5)) << "the platform's mount is written";
    s.Wait(0.5f);

    s.input().StopRecording();
    std::printf("platform day: %d frames, %zu plants harvested, %.2f kg in the trailer\n", s.frames(), harvested, load);
    if (const char* dest = std::getenv("LAVOURA_REPLAY_OUT"))
        std::filesystem::copy_file(recording, dest, std::filesystem::copy_options::overwrite_existing);
}
} // namespace
