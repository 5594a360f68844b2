/*
 * Drives a farm save through an engine harness and checks its order, its progress label, the
 * records it fills and the file it leaves. LoadFarm writes a file and steps once so that the farm
 * starts from it; a test then calls SaveTerrainData, which only begins a run, and steps frames
 * until isSaving falls. Results are read from fm.gameData in memory, from the file through
 * SaveFile::Load, and from Calls(), the log the hooks write to. The new-map tests leave the file
 * out and put default records into gameData before the first step.
 */
#include "core/FarmManager.h"

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include <gtest/gtest.h>

#include "core/WeatherManager.h"
#include "engine/storage/Paths.h"
#include "engine/ui/GUI.h"
#include "engine/ui/Toast.h"
#include "tests/core/CoreFakes.h"

using namespace fakes;
using engine::Vector3;

namespace
{
// Binary mode keeps the bytes as stored. A missing file gives an empty string instead of an error,
// so a test that relies on unchanged contents first has to show that there were some.
std::string ReadBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

/// The "Salvando..." label of the last interface pass; empty when none.
std::string SaveLabel()
{
    for (const engine::GuiItem& item : engine::GUI::items())
        if (item.text.rfind("Salvando...", 0) == 0)
            return item.text;
    return {};
}

class FarmManagerSaveTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        RecordingHooks(3);
        CountingGuids();
    }
    void TearDown() override
    {
        // The hooks outlive a test, and a test may install a lambda that holds a reference to its
        // local Farm. Putting back default hooks drops it before the next test runs.
        SaveHooks::Get() = SaveHooks{};
        engine::ResetGuidSource();
    }

    /// A loaded farm with two vehicles, one implement, one food item and two silos.
    void LoadFarm(Farm& farm)
    {
        GameData d;
        for (int i = 0; i < 2; ++i)
        {
            VehicleLoad v;
            v.prefabName = "Tractor";
            v.category = "Vehicles";
            v.position = {static_cast<float>(i), 0, 0};
            v.Guid = "v" + std::to_string(i);
            d.vehiclesLoad.push_back(v);
        }
        TrailerLoad t;
        t.prefabName = "Trailer";
        t.Guid = "t0";
        d.traillersLoad.push_back(t);
        FoodLoad f;
        f.prefabName = "Feed";
        f.foodStats = std::make_shared<FoodStats>();
        f.foodStats->foodAmount = 12;
        f.Guid = "f0";
        d.foodsLoad.push_back(f);
        farm.AddSilo("A");
        farm.AddSilo("B");
        // File and silos must exist before the step, because that step starts the farm and loads
        // the file. ASSERT_TRUE also needs this helper to return void, since it leaves by a plain
        // return.
        ASSERT_TRUE(engine::SaveFile::Save(Farm::File(), GameData::kKey, d));
        h.Step();
    }

    engine::testing::Harness h;
};
} // namespace

TEST_F(FarmManagerSaveTest, ProgressLabelStepsThroughTheRunAndTheFileIsWrittenOnce)
{
    Farm farm(h);
    LoadFarm(farm);
    FarmManager& fm = *farm.farm;
    const std::string path = Farm::File();
    // Baseline for spotting the write. The save must change at least one byte, or writeFrame stays
    // -1 and the comparison with lastStepFrame fails.
    const std::string before = ReadBytes(path);

    fm.SaveTerrainData();
    EXPECT_TRUE(fm.isSaving);
    std::vector<std::string> labels;
    int writeFrame = -1, toastFrame = -1, lastStepFrame = -1;
    int frame = -1;
    // The lambda is the stop condition and also samples label, file and toast; its first call
    // counts as frame 0. A value of -1 means "not seen", and the < 0 tests keep the first
    // sighting.
    const int stepped = h.StepUntil(
        [&]
        {
            ++frame;
            const std::string label = SaveLabel();
            if (!label.empty() && (labels.empty() || labels.back() != label))
                labels.push_back(label);
            if (lastStepFrame < 0 && label == "Salvando... 91%")
                lastStepFrame = frame;
            if (writeFrame < 0 && ReadBytes(path) != before)
                writeFrame = frame;
            if (toastFrame < 0 && engine::Toast::current() == "Jogo salvo com sucesso!")
            {
                toastFrame = frame;
                EXPECT_TRUE(label.empty()); // gone in the toast's frame
            }
            return !fm.isSaving;
        });
    ASSERT_GE(stepped, 0) << "the save never ended";
    EXPECT_FALSE(fm.isSaving);
    EXPECT_EQ(fm.saveProgress, 1.0f);
    // 0 is current only inside the starting call; steps 2 to 5 pass before the first interface pass.
    const std::vector<std::string> expected{"Salvando... 36%", "Salvando... 55%", "Salvando... 64%",
                                            "Salvando... 73%", "Salvando... 82%", "Salvando... 91%"};
    EXPECT_EQ(labels, expected);
    // Written in the last step only (off the frame loop, so it may land before the toast's frame).
    EXPECT_GE(writeFrame, lastStepFrame);
    // Without this, a label never seen would leave -1 and the check above could pass for nothing.
    // Together they put writeFrame at 0 or later, so a missing toast (-1) fails the next check.
    EXPECT_GE(lastStepFrame, 0);
    EXPECT_LE(writeFrame, toastFrame);
}

TEST_F(FarmManagerSaveTest, StepsRunInOrderAndThePlayerLeavesTheVehicleFirst)
{
    Farm farm(h);
    LoadFarm(farm);
    FarmManager& fm = *farm.farm;
    auto* clock = engine::GameObject::Create("WorldManager")->AddComponent<WeatherManager>();
    // Differs from the 12 expected below, so that the reset shows. It must happen inside
    // SaveTerrainData itself, since no frame is stepped before the first check.
    clock->timeMultiplier = 600.0f;
    // Driving: the farmer's object is off; leaving the vehicle puts it back beside the tractor.
    farm.player->SetActive(false);
    // Takes the place of the installed hook, so it has to log its own name for the expected order
    // below. Moving the farmer here ties the saved position to that order: a copy made before the
    // exit would not hold {42, 1, 7}.
    SaveHooks::Get().exitVehicle = [&]
    {
        Calls().push_back("exitVehicle");
        farm.player->SetActive(true);
        farm.player->transform()->SetPosition({42, 1, 7});
    };
    Calls().clear();
    fm.SaveTerrainData();
    EXPECT_EQ(clock->timeMultiplier, 12.0f);
    StepUntilSaved(h, fm);

    const std::vector<std::string> expected{"saveCultureData", "indexMap:start", "indexMap:end", "exitVehicle",
                                            "saveAnimalsGroup"};
    EXPECT_EQ(Calls(), expected);
    GameData saved;
    ASSERT_TRUE(engine::SaveFile::Load(Farm::File(), GameData::kKey, saved));
    EXPECT_EQ(saved.playerData->position, (Vector3{42, 1, 7}));
    EXPECT_EQ(saved.weatherStats.timeMultiplier, 12.0f);
    EXPECT_EQ(clock->timeMultiplier, 12.0f);
}

TEST_F(FarmManagerSaveTest, LiveObjectsAreCopiedIntoTheirRecords)
{
    Farm farm(h);
    LoadFarm(farm);
    FarmManager& fm = *farm.farm;
    auto* v = fm.vehicles[1]->GetComponent<FakeVehicle>();
    v->fuel = 12.5f;
    v->workedHours = 77;
    fm.vehicles[1]->transform()->SetPositionAndRotation({5, 6, 7}, engine::Quaternion::Euler(0, 30, 0));
    auto* t = fm.trailerImplementStats[0]->GetComponent<FakeImplement>();
    t->load = Seed("Soja", 700);
    fm.foodsLoadeds[0]->transform()->SetPosition({-3, 0, 3});
    fm.foodsLoadeds[0]->GetComponent<FakeFood>()->stats.foodAmount = 1;

    fm.SaveTerrainData();
    StepUntilSaved(h, fm);
    const GameData& d = fm.gameData;
    EXPECT_EQ(d.vehiclesLoad[1].position, (Vector3{5, 6, 7}));
    // Stored as Euler degrees but set through a quaternion, so the angle returns with rounding
    // error.
    EXPECT_NEAR(d.vehiclesLoad[1].rotation.y, 30.0f, 1e-3f);
    EXPECT_EQ(d.vehiclesLoad[1].fuel, 12.5f);
    EXPECT_EQ(d.vehiclesLoad[1].workedHours, 77);
    EXPECT_EQ(d.traillersLoad[0].seedType, t->load);
    EXPECT_EQ(d.foodsLoad[0].position, (Vector3{-3, 0, 3}));
    EXPECT_EQ(d.foodsLoad[0].foodStats->foodAmount, 12); // only place and orientation are copied
}

TEST_F(FarmManagerSaveTest, SilosKeepTheirOwnIdentityAndShareTheirContents)
{
    Farm farm(h);
    LoadFarm(farm);
    FarmManager& fm = *farm.farm;
    std::vector<FakeSilo*> silos;
    for (auto* s : engine::FindObjectsOfType<FakeSilo>())
        silos.push_back(s);
    ASSERT_EQ(silos.size(), 2u);
    // A third silo with the name of the first.
    auto* twin = farm.AddSilo("A")->GetComponent<FakeSilo>();
    silos[0]->contents->push_back(Seed("Milho", 100));
    twin->contents->push_back(Seed("Soja", 900));

    fm.SaveTerrainData();
    StepUntilSaved(h, fm);
    ASSERT_EQ(fm.gameData.siloStats.size(), 3u);
    std::set<std::string> guids;
    for (const SiloStats& s : fm.gameData.siloStats)
        guids.insert(s.GUID.value_or(""));
    EXPECT_EQ(guids.size(), 3u); // two silos of one name get two identities
    EXPECT_EQ(fm.gameData.siloStats[0].seedTypes, silos[0]->contents);
    // Copies taken between the two saves; comparing the silos' own guid fields later would only
    // compare them with themselves.
    const std::optional<std::string> first = silos[0]->guid, second = twin->guid;

    // A later save keeps each silo's identity.
    fm.SaveTerrainData();
    StepUntilSaved(h, fm);
    EXPECT_EQ(silos[0]->guid, first);
    EXPECT_EQ(twin->guid, second);
    silos[0]->contents->push_back(Seed("Trigo", 1));
    EXPECT_EQ(fm.gameData.siloStats[0].seedTypes->size(), 2u); // shared list: in the tree already

    // A new start gives each silo its own grain back.
    Farm again(h);
    auto* a1 = again.AddSilo("A")->GetComponent<FakeSilo>();
    again.AddSilo("B");
    auto* a2 = again.AddSilo("A")->GetComponent<FakeSilo>();
    // The identities are crossed: by name or by order a1 would get Milho, by identity it gets
    // Soja. They must be set before the step that loads.
    a1->guid = second; // the scene may list them in another order; identity decides
    a2->guid = first;
    h.Step();
    ASSERT_EQ(a1->contents->size(), 1u);
    EXPECT_EQ(*(*a1->contents)[0]->seedName, "Soja");
    // One entry, not two: Trigo went into the live list after the last write, so the file has only
    // Milho.
    ASSERT_EQ(a2->contents->size(), 1u);
    EXPECT_EQ(*(*a2->contents)[0]->seedName, "Milho");
}

// With no file, the records already in gameData serve as the map's defaults, and the first save
// both spawns their objects and writes them. Vehicles come before implements: one tractor, two,
// then the trailer over three steps.
TEST_F(FarmManagerSaveTest, NewMapSpawnsDefaultsOnePerFrameUnderTheirRecordsIdentity)
{
    Farm farm(h);
    FarmManager& fm = *farm.farm;
    for (int i = 0; i < 2; ++i)
    {
        VehicleLoad v;
        v.prefabName = "Tractor";
        v.category = "Vehicles/Tratores";
        v.position = {10.0f * static_cast<float>(i), 0, 0};
        if (i == 1)
            v.Guid = "scene-guid";
        fm.gameData.vehiclesLoad.push_back(v);
    }
    TrailerLoad t;
    t.prefabName = "Trailer";
    t.category = "Implements";
    t.position = {0, 0, 20};
    fm.gameData.traillersLoad.push_back(t);
    FoodLoad food;
    food.prefabName = "Feed";
    food.category = "Food";
    food.foodStats = std::make_shared<FoodStats>();
    food.foodStats->foodAmount = 250;
    fm.gameData.foodsLoad.push_back(food);

    h.Step(); // start: no file, the first save begins and spawns the first tractor
    EXPECT_EQ(Calls()[0], "loadCulture");
    EXPECT_EQ(CountCalls("silage:visuals"), 1) << "the scene's piles are shown on a new map";
    EXPECT_EQ(CountCalls("rowCrop:Implementos - <color=green> RowCrop: Desligado"), 0); // labels keep scene text
    EXPECT_EQ(fm.vehicles.size(), 1u);
    h.Step();
    EXPECT_EQ(fm.vehicles.size(), 2u);
    EXPECT_EQ(fm.trailerImplementStats.size(), 0u);
    h.Step();
    EXPECT_EQ(fm.trailerImplementStats.size(), 1u);
    // Moved while the run is under way and after the tractor was spawned at its record's place, so
    // finding {3, 0, 3} in the file shows that positions are read after the spawning.
    fm.vehicles[0]->transform()->SetPosition({3, 0, 3});
    StepUntilSaved(h, fm);

    ASSERT_EQ(fm.vehicles.size(), 2u);
    EXPECT_EQ(fm.foodsLoadeds[0]->GetComponent<FakeFood>()->stats.foodAmount, 250); // the record's values
    GameData saved;
    ASSERT_TRUE(engine::SaveFile::Load(Farm::File(), GameData::kKey, saved));
    ASSERT_EQ(saved.vehiclesLoad.size(), 2u);
    EXPECT_EQ(saved.vehiclesLoad[0].position, (Vector3{3, 0, 3}));
    EXPECT_EQ(saved.vehiclesLoad[1].Guid, "scene-guid");
    EXPECT_TRUE(saved.vehiclesLoad[0].Guid.has_value());
    for (std::size_t i = 0; i < 2; ++i)
        EXPECT_EQ(fm.vehicles[i]->GetComponent<FakeVehicle>()->guid, saved.vehiclesLoad[i].Guid);
    EXPECT_EQ(fm.trailerImplementStats[0]->GetComponent<FakeImplement>()->guid, saved.traillersLoad[0].Guid);
}

TEST_F(FarmManagerSaveTest, RequestDuringARunMakesOneMoreRunAndNoSecondSetOfDefaults)
{
    Farm farm(h);
    FarmManager& fm = *farm.farm;
    VehicleLoad v;
    v.prefabName = "Tractor";
    v.category = "Vehicles";
    fm.gameData.vehiclesLoad.push_back(v);
    h.Step(); // first save starts
    // Three requests while a run is active collapse into one more run, so saveAnimalsGroup is
    // logged 2 times, not 4.
    fm.SaveTerrainData();
    fm.SaveTerrainData();
    fm.SaveTerrainData();
    StepUntilSaved(h, fm); // fails if the queued runs never end
    EXPECT_EQ(fm.vehicles.size(), 1u);
    EXPECT_EQ(fm.gameData.vehiclesLoad.size(), 1u);
    EXPECT_EQ(CountCalls("saveAnimalsGroup"), 2);
    EXPECT_EQ(h.runtime().quitHolds(), 0);
}

TEST_F(FarmManagerSaveTest, QuitRunsTheSaveToItsEnd)
{
    Farm farm(h);
    LoadFarm(farm);
    FarmManager& fm = *farm.farm;
    fm.vehicles[0]->transform()->SetPosition({99, 0, 99});
    // Nothing calls SaveTerrainData here; the quit has to start the save and carry it to its end
    // before returning, or the move to {99, 0, 99} would not reach the file.
    h.runtime().Quit(1.0f / 60.0f);
    EXPECT_FALSE(fm.isSaving);
    EXPECT_EQ(h.runtime().quitHolds(), 0);
    GameData saved;
    ASSERT_TRUE(engine::SaveFile::Load(Farm::File(), GameData::kKey, saved));
    EXPECT_EQ(saved.vehiclesLoad[0].position, (Vector3{99, 0, 99}));
}

TEST_F(FarmManagerSaveTest, RunCutOffBeforeTheWriteLeavesThePreviousFile)
{
    Farm farm(h);
    LoadFarm(farm);
    const std::string before = ReadBytes(Farm::File());
    ASSERT_FALSE(before.empty());
    farm.farm->SaveTerrainData();
    // Far enough to be inside the run and short of its write. After the manager is gone, the
    // further 20 steps give leftover work the chance to touch the file.
    h.Step(2);
    engine::Destroy(farm.manager);
    h.Step(20);
    EXPECT_EQ(ReadBytes(Farm::File()), before);
    EXPECT_EQ(h.runtime().quitHolds(), 0);
    EXPECT_EQ(FarmManager::instance.get(), nullptr);
}
