// The default map as shipped: its scene files, catalogue and clock.
#include "core/FarmManager.h"

#include <filesystem>
#include <fstream>
#include <unistd.h>

#include <gtest/gtest.h>

#include "app/GameTypes.h"
#include "core/WeatherManager.h"
#include "engine/render/ReflectionProbe.h"
#include "engine/storage/JsonFile.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/ui/GUI.h"
#include "engine/ui/Toast.h"
#include "tests/core/CoreFakes.h"

namespace fs = std::filesystem;
using engine::Vector3;

namespace
{
constexpr const char* kMap = "Duver Odov";

class FarmManagerMapTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        SaveHooks::Get() = SaveHooks{};
        dir_ = fs::temp_directory_path() / ("lavoura-map-test-" + std::to_string(::getpid()) + "-" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        RegisterGameTypes();
        fakes::RegisterFakes();
    }
    void TearDown() override { fs::remove_all(dir_); }

    engine::testing::HarnessOptions Options() const
    {
        engine::testing::HarnessOptions o;
        o.dataDir = dir_.string();
        return o;
    }
    fs::path SaveFilePath() const { return dir_ / kMap / "GameData.qxv"; }

    /// Opens the map and steps until its start-up save (if any) has finished.
    static FarmManager& Open(engine::testing::Harness& h)
    {
        EXPECT_NE(h.LoadScene(kMap), nullptr);
        h.Step();
        FarmManager* fm = FarmManager::instance.get();
        EXPECT_NE(fm, nullptr);
        fakes::StepUntilSaved(h, *fm);
        return *fm;
    }

    fs::path dir_;
};
} // namespace

TEST_F(FarmManagerMapTest, FirstStartSavesOverFramesAtMultiplier12)
{
    engine::testing::Harness h(Options());
    ASSERT_NE(h.LoadScene(kMap), nullptr);
    FarmManager* fm = FarmManager::instance.get();
    ASSERT_NE(fm, nullptr);
    bool labelSeen = false, toastSeen = false;
    const int frames = h.StepUntil(
        [&]
        {
            for (const engine::GuiItem& item : engine::GUI::items())
                labelSeen = labelSeen || item.text.rfind("Salvando... ", 0) == 0;
            toastSeen = toastSeen || engine::Toast::current() == "Jogo salvo com sucesso!";
            return !fm->isSaving;
        });
    ASSERT_GE(frames, 0) << "the first save never ended";
    // The index map's own toast comes first; the game's waits behind it.
    if (!toastSeen)
        toastSeen = h.StepUntil([] { return engine::Toast::current() == "Jogo salvo com sucesso!"; }) >= 0;
    EXPECT_GT(frames, 3);
    EXPECT_TRUE(labelSeen);
    EXPECT_TRUE(toastSeen);
    ASSERT_TRUE(fs::exists(SaveFilePath()));

    nlohmann::json doc;
    ASSERT_EQ(engine::JsonFile::Read(SaveFilePath(), doc), engine::JsonFile::Status::Ok);
    ASSERT_TRUE(doc.contains("GameData"));
    EXPECT_EQ(doc["GameData"]["weatherStats"]["timeMultiplier"], 12);
    ASSERT_NE(WeatherManager::Instance.get(), nullptr);
    EXPECT_EQ(WeatherManager::Instance->timeMultiplier, 12.0f);
    // The default tractors, the motorcycle, the pickup, the platform harvester and the loader tractor come from
    // their templates; templates later work brings are logged and skipped, and their records stay for when they
    // exist.
    ASSERT_EQ(FarmManager::instance->vehicles.size(), 6u);
    for (const auto& v : FarmManager::instance->vehicles)
        EXPECT_TRUE(v);
    // The grain trailer, the planter, the modded trailer and planter, the harvester's platform and the potato
    // trailer, the forage harvester and its trailer, and the forage trailer by the silage bunker.
    ASSERT_EQ(FarmManager::instance->trailerImplementStats.size(), 9u);
    EXPECT_TRUE(FarmManager::instance->trailerImplementStats[0]) << "the grain trailer";
    EXPECT_TRUE(FarmManager::instance->trailerImplementStats[2]) << "the modded trailer";
    EXPECT_TRUE(FarmManager::instance->trailerImplementStats[6]) << "the forage harvester";
    EXPECT_TRUE(FarmManager::instance->trailerImplementStats[7]) << "the forage trailer";
    EXPECT_TRUE(FarmManager::instance->trailerImplementStats[8]) << "the forage trailer by the bunker";
    EXPECT_EQ(doc["GameData"]["vehiclesLoad"].size(), 6u);
    EXPECT_EQ(doc["GameData"]["traillersLoad"].size(), 9u);
    EXPECT_EQ(doc["GameData"]["foodsLoad"].size(), 2u); // the cattle feed and the ammunition box
    EXPECT_TRUE(doc["GameData"]["vehiclesLoad"][0]["Guid"].is_string());
    EXPECT_EQ(engine::PlayerPrefs::GetString("CURRENT_MAP_NAME"), kMap);
}

TEST_F(FarmManagerMapTest, SecondStartBringsBackThePlayerTheSilosAndTheClock)
{
    {
        engine::testing::Harness h(Options());
        ASSERT_NE(h.LoadScene(kMap), nullptr);
        auto* silo = engine::GameObject::Create("Silo Fazenda")->AddComponent<fakes::FakeSilo>();
        silo->_name = "Silo Fazenda";
        silo->contents->push_back(fakes::Seed("Milho", 4321));
        h.Step();
        FarmManager& fm = *FarmManager::instance;
        fakes::StepUntilSaved(h, fm);
        engine::GameObject* player = fm.playerController.get();
        ASSERT_NE(player, nullptr);
        player->transform()->SetPosition({12, 1, -8});
        WeatherManager& clock = *WeatherManager::Instance;
        clock.hour = 15;
        clock.minutes = 20;
        clock.timeCounter = 0.0f; // the seconds the first save's frames ran up must not tip the quit into 15:21
        clock.currentDay = 5;
        h.runtime().Quit(); // quitting saves
    }
    engine::testing::Harness h(Options());
    ASSERT_NE(h.LoadScene(kMap), nullptr);
    auto* silo = engine::GameObject::Create("Silo Fazenda")->AddComponent<fakes::FakeSilo>();
    silo->_name = "Silo Fazenda";
    h.Step();
    FarmManager& fm = *FarmManager::instance;
    EXPECT_FALSE(fm.isSaving); // loaded, not new
    // Back where he was saved; on his feet he may settle a skin's width onto the ground.
    Vector3 at = fm.playerController->transform()->position();
    EXPECT_EQ(at.x, 12.0f);
    EXPECT_EQ(at.z, -8.0f);
    EXPECT_NEAR(at.y, 1.0f, 0.05f);
    ASSERT_EQ(silo->contents->size(), 1u);
    EXPECT_EQ((*silo->contents)[0]->seedStock, 4321.0f);
    WeatherManager& clock = *WeatherManager::Instance;
    EXPECT_EQ(clock.hour, 15);
    EXPECT_EQ(clock.minutes, 20);
    EXPECT_EQ(clock.currentDay, 5);
    EXPECT_EQ(clock.timeMultiplier, 12.0f);
}

TEST_F(FarmManagerMapTest, UnreadableFileIsKeptAsideAndTheMapStartsNew)
{
    fs::create_directories(SaveFilePath().parent_path());
    {
        std::ofstream out(SaveFilePath());
        out << "{\"GameData\": {\"vehiclesLoad\": [";
    }
    engine::testing::Harness h(Options());
    FarmManager& fm = Open(h);
    EXPECT_TRUE(fs::exists(SaveFilePath().string() + ".corrupt"));
    EXPECT_TRUE(h.LogContains("damaged"));
    EXPECT_TRUE(h.LogContains("o mapa começa novo"));
    EXPECT_FALSE(fm.isSaving);
    nlohmann::json doc;
    ASSERT_EQ(engine::JsonFile::Read(SaveFilePath(), doc), engine::JsonFile::Status::Ok);
    EXPECT_TRUE(doc.contains("GameData"));
}

TEST_F(FarmManagerMapTest, SavesStayInTheMapSceneFolderWhenAnotherStepRenamesTheMap)
{
    engine::testing::Harness h(Options());
    FarmManager& fm = Open(h);
    // A later start step (the plant manager) sets the name from a preference; the map's files do not move.
    fm.currentMapName = "Outro Mapa";
    fs::remove(SaveFilePath());
    fm.SaveTerrainData();
    fakes::StepUntilSaved(h, fm);
    EXPECT_EQ(fm.MapFolderName(), kMap);
    EXPECT_TRUE(fs::exists(SaveFilePath()));
    EXPECT_FALSE(fs::exists(dir_ / "Outro Mapa" / "GameData.qxv"));
}

TEST_F(FarmManagerMapTest, PhoneSliderSetsTheMapsMainReflectionProbe)
{
    engine::testing::Harness h(Options());
    FarmManager& fm = Open(h);
    engine::ReflectionProbe* probe = fm.reflectionProbeMain.get();
    ASSERT_NE(probe, nullptr) << "the map names its main probe";
    EXPECT_EQ(probe->gameObject()->name(), "Reflection Probe");
    fm.SetReflectionProbeIntensity(0.35f);
    EXPECT_EQ(probe->intensity, 0.35f);
    // Filled by the subsystems that bring them; until then they are plainly empty.
    EXPECT_TRUE(fm.walletSettings.id()) << "the map's wallet";
    EXPECT_FALSE(fm.vehicleChanger.id());

    engine::Destroy(probe->gameObject());
    h.Step();
    fm.SetReflectionProbeIntensity(0.8f);
    EXPECT_TRUE(h.LogContains("no main reflection probe"));
}
