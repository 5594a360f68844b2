// Saves the load cannot take whole: unreadable, wrong kinds, values that never load, repeated identities,
// another game on the same data folder, and a large farm at quit.
#include "core/FarmManager.h"

#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <sys/file.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "engine/runtime/Time.h"
#include "engine/storage/DataFolderLock.h"
#include "engine/storage/JsonFile.h"
#include "engine/storage/Paths.h"
#include "engine/ui/GUI.h"
#include "engine/ui/Toast.h"
#include "tests/core/CoreFakes.h"

namespace fs = std::filesystem;
using namespace fakes;
using engine::Json;
using engine::Vector3;

namespace
{
// Returns the bytes unchanged, or an empty string when the file cannot be opened.
std::string ReadBytes(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

void WriteBytes(const fs::path& path, const std::string& bytes)
{
    fs::create_directories(path.parent_path());
    // The temporary stream closes at the end of the statement, so the bytes are written out before
    // the next step reads them.
    std::ofstream(path, std::ios::binary) << bytes;
}

/// The labels of the last interface pass.
std::vector<std::string> Labels()
{
    std::vector<std::string> out;
    for (const engine::GuiItem& item : engine::GUI::items())
        out.push_back(item.text);
    return out;
}

// Matches part of a label, so a test need not know the text around it.
bool Shows(const std::string& part)
{
    for (const std::string& l : Labels())
        if (l.find(part) != std::string::npos)
            return true;
    return false;
}

/// The files beside the save whose names start with "GameData.qxv.corrupt".
std::vector<fs::path> CopiesAside()
{
    std::vector<fs::path> out;
    const fs::path dir = fs::path(Farm::File()).parent_path();
    // Tests the start of the name only, so copies with a further suffix count as well.
    for (const auto& e : fs::directory_iterator(dir))
        if (e.path().filename().string().rfind("GameData.qxv.corrupt", 0) == 0)
            out.push_back(e.path());
    return out;
}

/// A saved farm with one tractor and one trailer, as JSON, for cases that break one part of it.
Json GoodTree()
{
    GameData d;
    VehicleLoad v;
    v.prefabName = "Tractor";
    v.category = "Vehicles";
    // Not zero, so a position that was reset to the origin can be told from one that loaded.
    v.position = {1, 0, 2};
    v.Guid = "v0";
    d.vehiclesLoad.push_back(v);
    TrailerLoad t;
    t.prefabName = "Trailer";
    t.Guid = "t0";
    d.traillersLoad.push_back(t);
    d.playerData->wallet = std::make_shared<Wallet>();
    // Differs from the 50000 that the money cases expect once this field is dropped.
    d.playerData->wallet->currency = 1234.0f;
    return engine::ToJson(d);
}

// Hooks, the GUID source and the data folder lock are process-wide, so TearDown puts them back for
// the next test. It runs before the harness member is destroyed.
class FarmManagerBadSaveTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        // The index-map save spans two frames here, so a save cannot finish at once and tests must
        // wait with StepUntilSaved.
        RecordingHooks(2);
        CountingGuids();
    }
    void TearDown() override
    {
        engine::DataFolderLock::Release();
        SaveHooks::Get() = SaveHooks{};
        engine::ResetGuidSource();
    }

    /// Writes the document as the save file, opens the farm and lets any save it starts finish.
    FarmManager& Open(Farm& farm, const std::string& bytes)
    {
        // The file must be in place before the first step, because that is when the manager loads.
        WriteBytes(Farm::File(), bytes);
        h.Step();
        StepUntilSaved(h, *farm.farm);
        return *farm.farm;
    }

    engine::testing::Harness h;
};
} // namespace

TEST_F(FarmManagerBadSaveTest, UnreadableSaveIsNeverWrittenOverAndTheScreenSaysWhy)
{
    struct Case
    {
        const char* name;
        std::function<bool(const fs::path&)> make; // false: the case cannot be made here
    };
    const Case cases[] = {
        {"a folder in its place",
         [](const fs::path& p)
         {
             // The child x makes the folder non-empty, so the test can later see that it was left
             // alone.
             fs::create_directories(p / "x");
             return true;
         }},
        {"no read permission",
         [](const fs::path& p)
         {
             // Takes its bytes from the .keep copy, which the loop must write before it calls
             // make.
             WriteBytes(p, ReadBytes(p.string() + ".keep"));
             fs::permissions(p, fs::perms::none);
             // The superuser reads anything; the case then proves nothing.
             return ::access(p.c_str(), R_OK) != 0;
         }},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        h.ClearLog();
        Farm farm(h);
        const fs::path path = Farm::File();
        // Removes a folder as well as a file, since the previous case may have left either in the
        // way.
        fs::remove_all(path);
        WriteBytes(path.string() + ".keep", GoodTree().dump());
        if (!c.make(path))
        {
            fs::permissions(path, fs::perms::owner_all);
            continue;
        }
        h.Step();
        FarmManager& fm = *farm.farm;
        StepUntilSaved(h, fm);
        // The refusal outlasts loading: the start-up save and the one requested below both leave
        // the file as it was.
        EXPECT_FALSE(fm.saveRefusal().empty());
        EXPECT_TRUE(h.LogContains("cannot be read"));
        EXPECT_TRUE(Shows("Não foi possível ler o jogo salvo"));
        // The map does not start a new farm over it: the first save ran (defaults spawn) but wrote nothing.
        fm.SaveTerrainData();
        StepUntilSaved(h, fm);
        EXPECT_TRUE(h.LogContains("Game state not saved"));
        // Read permission has to return before ReadBytes can compare the file. Adding bits leaves
        // the others as they are.
        fs::permissions(path, fs::perms::owner_all, fs::perm_options::add);
        if (fs::is_directory(path))
            EXPECT_TRUE(fs::exists(path / "x"));
        else
            EXPECT_EQ(ReadBytes(path), GoodTree().dump());
        // A save that cannot be read stays where it is and gets no copy, unlike the damaged ones
        // in the tests below.
        EXPECT_TRUE(CopiesAside().empty());
        fs::remove_all(path);
        fs::remove(path.string() + ".keep");
        // The next case builds its own manager and player, so these go first and a step follows.
        engine::Destroy(farm.manager);
        engine::Destroy(farm.player);
        h.Step();
    }
}

TEST_F(FarmManagerBadSaveTest, GameStateOfTheWrongKindIsKeptAsideAndTheMapStartsNew)
{
    // An empty object counts as no game state too, and so does a list that wraps a plausible one.
    for (const char* tree : {"null", "5", "\"text\"", "[]", "{}", "[{\"vehiclesLoad\": []}]"})
    {
        SCOPED_TRACE(tree);
        h.ClearLog();
        // Copies from the previous value would break the check for exactly one.
        for (const fs::path& p : CopiesAside())
            fs::remove(p);
        Farm farm(h);
        // The document itself is valid JSON, for example {"GameData": 5}; only the value under the
        // key is of the wrong kind.
        const std::string bytes = std::string("{\"GameData\": ") + tree + "}";
        FarmManager& fm = Open(farm, bytes);
        EXPECT_TRUE(h.LogContains("holds no game state"));
        EXPECT_TRUE(h.LogContains("o mapa começa novo") || h.LogContains("the map starts new"));
        const std::vector<fs::path> aside = CopiesAside();
        ASSERT_EQ(aside.size(), 1u);
        EXPECT_EQ(ReadBytes(aside[0]), bytes);
        // The first save of the new map then writes a whole tree.
        Json doc;
        // Open has already waited for the start-up save, so the save path now holds the new map's
        // file.
        ASSERT_EQ(engine::JsonFile::Read(Farm::File(), doc), engine::JsonFile::Status::Ok);
        EXPECT_TRUE(doc["GameData"].is_object());
        EXPECT_TRUE(fm.saveRefusal().empty());
        engine::Destroy(farm.manager);
        engine::Destroy(farm.player);
        h.Step();
    }
}

TEST_F(FarmManagerBadSaveTest, PartsThatDoNotLoadAreNamedAndTheFileIsCopiedBeforeTheNextSave)
{
    // Each case damages one part of a good tree, names the paths the log must mention and checks
    // that the rest still loaded.
    struct Case
    {
        const char* name;
        std::function<void(Json&)> spoil;
        std::vector<std::string> dropped; // field paths the log names
        std::function<void(const FarmManager&)> check;
    };
    // Two cases spoil the money: the text "inf", and 1e39, which is beyond the largest float of
    // about 3.4e38. Both fall back to 50000.
    const Case cases[] = {
        {"a list of the wrong kind",
         [](Json& g) {
             // An object stands where a list belongs, so the whole trailer list is dropped while
             // the vehicle beside it survives.
             g["traillersLoad"] = Json::object({{"a", 1}});
         },
         {"GameData.traillersLoad"},
         [](const FarmManager& fm)
         {
             EXPECT_TRUE(fm.gameData.traillersLoad.empty());
             ASSERT_EQ(fm.gameData.vehiclesLoad.size(), 1u); // the rest loads
             EXPECT_EQ(fm.gameData.vehiclesLoad[0].position, (Vector3{1, 0, 2}));
         }},
        {"infinite money",
         [](Json& g) { g["playerData"]["wallet"]["currency"] = "inf"; },
         {"GameData.playerData.wallet.currency"},
         [](const FarmManager& fm) { EXPECT_EQ(fm.gameData.playerData->wallet->currency, 50000.0f); }},
        {"money past what a float holds",
         [](Json& g) { g["playerData"]["wallet"]["currency"] = 1e39; },
         {"GameData.playerData.wallet.currency"},
         [](const FarmManager& fm) { EXPECT_EQ(fm.gameData.playerData->wallet->currency, 50000.0f); }},
        {"a position that is not a number",
         [](Json& g) {
             g["vehiclesLoad"][0]["position"] = Json::array({"nan", 0, 0});
         },
         {"GameData.vehiclesLoad[0].position"},
         [](const FarmManager& fm)
         {
             ASSERT_EQ(fm.gameData.vehiclesLoad.size(), 1u);
             EXPECT_EQ(fm.gameData.vehiclesLoad[0].position, (Vector3{0, 0, 0}));
         }},
        {"silage piles under keys that are not places",
         [](Json& g)
         {
             Json pile = {{"amount", 5.0}};
             // Two bad keys come before a good one, so the log must use positions 0 and 1 from the
             // file, and one pile remains.
             g["silageMaps"] = Json::array({{{"key", Json::array({"nan", 0, 0})}, {"value", pile}},
                                            {{"key", Json::array({"-inf", 0, 0})}, {"value", pile}},
                                            {{"key", Json::array({1, 2, 3})}, {"value", pile}}});
         },
         {"GameData.silageMaps[0]", "GameData.silageMaps[1]"},
         [](const FarmManager& fm)
         {
             ASSERT_EQ(fm.gameData.silageMaps->size(), 1u); // the bad keys do not merge into one pile
             EXPECT_EQ(fm.gameData.silageMaps->begin()->first, (Vector3{1, 2, 3}));
         }},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        h.ClearLog();
        for (const fs::path& p : CopiesAside())
            fs::remove(p);
        Farm farm(h);
        Json doc = {{"GameData", GoodTree()}};
        // Edits the tree inside doc, so the dump must come after it.
        c.spoil(doc["GameData"]);
        const std::string bytes = doc.dump();
        FarmManager& fm = Open(farm, bytes);
        c.check(fm);
        for (const std::string& field : c.dropped)
            EXPECT_TRUE(h.LogContains(field)) << field;
        EXPECT_TRUE(h.LogContains("dropped or reset"));
        // The file as it was is kept beside the save, copied, not moved: the save is still there.
        const std::vector<fs::path> aside = CopiesAside();
        ASSERT_EQ(aside.size(), 1u);
        EXPECT_EQ(ReadBytes(aside[0]), bytes);
        // Loading a repaired farm does not write it back; the file changes only with the save
        // requested below.
        EXPECT_EQ(ReadBytes(Farm::File()), bytes);
        EXPECT_FALSE(fm.isSaving); // a loaded map does not save at start
        fm.SaveTerrainData();
        StepUntilSaved(h, fm);
        // The copy must outlive that save, because afterwards it alone holds the original bytes.
        EXPECT_EQ(ReadBytes(aside[0]), bytes);
        EXPECT_NE(ReadBytes(Farm::File()), bytes);
        engine::Destroy(farm.manager);
        engine::Destroy(farm.player);
        h.Step();
    }
}

TEST_F(FarmManagerBadSaveTest, RepeatedIdentitiesGetNewOnesSoARemovalTakesOneItem)
{
    Farm farm(h);
    GameData d;
    for (int i = 0; i < 5; ++i)
    {
        VehicleLoad v;
        v.prefabName = "Tractor";
        v.category = "Vehicles";
        // x runs from 0 to 4 and shows which tractor is which while all five share an identity.
        v.position = {static_cast<float>(i), 0, 0};
        v.Guid = "same";
        d.vehiclesLoad.push_back(v);
    }
    FoodLoad f;
    f.prefabName = "Feed";
    f.Guid = "same"; // another list, the same identity
    d.foodsLoad.push_back(f);
    ASSERT_TRUE(engine::SaveFile::Save(Farm::File(), GameData::kKey, d));
    h.Step();
    FarmManager& fm = *farm.farm;
    std::set<std::string> guids;
    for (const VehicleLoad& v : fm.gameData.vehiclesLoad)
        guids.insert(v.Guid.value_or(""));
    guids.insert(fm.gameData.foodsLoad[0].Guid.value_or(""));
    // Five vehicles and one food item give six identities, so uniqueness holds across lists and
    // not just within one.
    EXPECT_EQ(guids.size(), 6u);
    EXPECT_EQ(fm.gameData.vehiclesLoad[0].Guid, "same"); // the first keeps it
    EXPECT_TRUE(h.LogContains("vehiclesLoad[1] repeated the GUID same"));
    EXPECT_TRUE(h.LogContains("foodsLoad[0] repeated the GUID same"));
    // The spawned object must carry the new identity as well, or it would no longer match its
    // record.
    EXPECT_EQ(fm.vehicles[3]->GetComponent<FakeVehicle>()->guid, fm.gameData.vehiclesLoad[3].Guid);
    // Takes the first tractor alone: five records become four, and the one at x = 1 moves to the
    // front.
    fm.RemoveVehicleItemById(std::string("same"));
    ASSERT_EQ(fm.gameData.vehiclesLoad.size(), 4u);
    EXPECT_EQ(fm.gameData.vehiclesLoad[0].position, (Vector3{1, 0, 0}));
    // Changing identities counts as altering the save, so the original is kept aside although
    // every record loaded.
    EXPECT_EQ(CopiesAside().size(), 1u);
}

TEST_F(FarmManagerBadSaveTest, SecondGameOnTheDataFolderLoadsButSavesNothingAndSaysWhy)
{
    // Another game holds the folder: its own open lock file, as a second process would see it.
    const std::string dir = engine::Paths::persistentDataPath();
    int other = ::open((dir + "/lavoura.lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    ASSERT_GE(other, 0);
    // flock belongs to the open file, not to the process, so this descriptor blocks the engine's
    // own even within one process. It must be taken before Acquire runs.
    ASSERT_EQ(::flock(other, LOCK_EX | LOCK_NB), 0);
    // The log's "process 4242" comes from this text: four digits and a newline make the 5 bytes.
    ASSERT_EQ(::write(other, "4242\n", 5), 5);
    ASSERT_EQ(engine::DataFolderLock::Acquire(dir), engine::DataFolderLock::State::HeldElsewhere);
    EXPECT_TRUE(h.LogContains("already open on the data folder"));
    EXPECT_TRUE(h.LogContains("process 4242"));

    Farm farm(h);
    const std::string bytes = Json{{"GameData", GoodTree()}}.dump();
    FarmManager& fm = Open(farm, bytes);
    EXPECT_EQ(fm.gameData.vehiclesLoad.size(), 1u); // it reads the farm
    EXPECT_TRUE(Shows("O jogo já está aberto nesta pasta de dados"));
    // Moves the tractor so that a save, had one been written, would differ from the original
    // bytes.
    fm.vehicles[0]->transform()->SetPosition({50, 0, 50});
    fm.SaveTerrainData();
    StepUntilSaved(h, fm);
    // Quitting saves as well, so the unchanged file below covers both ways of writing.
    h.runtime().Quit();
    EXPECT_EQ(ReadBytes(Farm::File()), bytes);
    EXPECT_TRUE(CopiesAside().empty());
    ::close(other);
}

TEST_F(FarmManagerBadSaveTest, LargeFarmIsSavedInFullAtQuit)
{
    // 7,200 records: one frame per record would need more than two minutes of frames.
    const int scale = 8;
    Farm farm(h);
    // The silos must exist before the step that starts the manager.
    AddSilos(farm);
    ASSERT_TRUE(engine::SaveFile::Save(Farm::File(), GameData::kKey, LargeFarm(scale)));
    h.Step();
    FarmManager& fm = *farm.farm;
    // Scale 8 gives 8 times 200 vehicles, as many implements and 8 times 500 food items.
    ASSERT_EQ(fm.vehicles.size(), 1600u);
    // Moves the last item of a list, which a save cut short would miss. The generated grid has no
    // negative coordinates, so these values can only come from the new save.
    fm.vehicles.back()->transform()->SetPosition({-7, 0, -7});
    fm.foodsLoadeds.back()->transform()->SetPosition({-8, 0, -8});
    // Counts the frames Quit itself runs: the limit of 100 lies far below one frame for each of
    // the records.
    const int framesBefore = static_cast<int>(engine::Time::frameCount);
    h.runtime().Quit();
    EXPECT_LT(static_cast<int>(engine::Time::frameCount) - framesBefore, 100);
    EXPECT_FALSE(h.LogContains("Quit went ahead"));
    // The save must have released its hold on quitting, not merely been overtaken by it.
    EXPECT_EQ(h.runtime().quitHolds(), 0);
    GameData saved;
    ASSERT_TRUE(engine::SaveFile::Load(Farm::File(), GameData::kKey, saved));
    EXPECT_EQ(saved.vehiclesLoad.size(), 1600u);
    EXPECT_EQ(saved.traillersLoad.size(), 1600u);
    EXPECT_EQ(saved.foodsLoad.size(), 4000u);
    EXPECT_EQ(saved.siloStats.size(), 50u);
    // Also shows that the saved order matches the order of the spawned objects.
    EXPECT_EQ(saved.vehiclesLoad.back().position, (Vector3{-7, 0, -7}));
    EXPECT_EQ(saved.foodsLoad.back().position, (Vector3{-8, 0, -8}));
}
