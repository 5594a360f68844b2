/*
 * Checks how the farm manager rebuilds a world from a saved file, sets up bought products, removes
 * items and switches the phone options. A test writes a GameData file, steps once so that the farm
 * starts and loads it, then compares the live objects with fm.gameData. Live lists and record
 * lists run in parallel: entry i of one belongs to entry i of the other, with a null live entry
 * where loading could not make the object. InstantiateProduct with insert off is the exception, as
 * it grows only the live list. Hook calls collect in Calls(), where order and labels are checked.
 */
#include "core/FarmManager.h"

#include <gtest/gtest.h>

#include "core/WeatherManager.h"
#include "engine/storage/PlayerPrefs.h"
#include "tests/core/CoreFakes.h"

using namespace fakes;
using engine::Vector3;

namespace
{
class FarmManagerTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        RecordingHooks();
        CountingGuids();
    }
    void TearDown() override
    {
        SaveHooks::Get() = SaveHooks{};
        engine::ResetGuidSource();
    }

    // Fuel 21.5 and oil 0.5 differ from the 50 and 1 that a bought vehicle's record receives, so a
    // loaded value can be told from a store default. guid must not be null, because it becomes a
    // std::string.
    VehicleLoad Vehicle(const char* name, Vector3 pos, const char* guid)
    {
        VehicleLoad v;
        v.prefabName = name;
        v.category = "Vehicles/Tratores";
        v.position = pos;
        v.rotation = {0, 90, 0};
        v.fuel = 21.5f;
        v.oil = 0.5f;
        v.workedHours = 4;
        v.isOwned = true;
        v.Guid = guid;
        return v;
    }

    /// A saved game with two vehicles (one a combine with an empty tank), an implement, a food item, a
    /// seed bag, two silo records (one of a silo that is not in the scene) and the clock at 05:07 of day 9.
    GameData SavedGame()
    {
        GameData d;
        d.planterType = PlanterType::SimpleRowCrop;
        d.enableMirros = true;
        // A new GameData comes with playerData, which may therefore be written through at once;
        // the wallet pointer is filled by hand.
        d.playerData->position = {5, 1, 6};
        d.playerData->rotation = {0, 45, 0};
        d.playerData->wallet = std::make_shared<Wallet>();
        d.vehiclesLoad.push_back(Vehicle("Tractor", {1, 0, 2}, "v1"));
        VehicleLoad combine = Vehicle("Combine", {3, 0, 4}, "v2");
        // Null stands for an empty tank; loading must pass it on as null rather than fail on it.
        combine.seedType_Harvest = nullptr;
        d.vehiclesLoad.push_back(combine);
        TrailerLoad t;
        t.prefabName = "Trailer";
        t.position = {7, 0, 7};
        t.damage = 0.25f;
        t.seedType = Seed("Milho", 300);
        t.Guid = "t1";
        d.traillersLoad.push_back(t);
        FoodLoad f;
        f.prefabName = "Feed";
        f.position = {8, 0, 8};
        f.foodStats = std::make_shared<FoodStats>();
        f.foodStats->foodAmount = 25;
        f.foodStats->foodType = FoodType::PigFood;
        f.Guid = "f1";
        d.foodsLoad.push_back(f);
        SeedLoad s;
        s.prefabName = "SeedCorn";
        s.position = {9, 0, 9};
        s.seedType = Seed("Milho", 40);
        s.guid = "s1";
        d.seedsLoad.push_back(s);
        SiloStats known;
        known.name = "Norte";
        known.GUID = "silo-norte";
        known.seedTypes->push_back(Seed("Soja", 1000, 93));
        d.siloStats.push_back(known);
        SiloStats gone;
        gone.name = "Demolido";
        gone.GUID = "silo-x";
        gone.seedTypes->push_back(Seed("Trigo", 5));
        d.siloStats.push_back(gone);
        // The order is hour, minutes, day, time multiplier, as the load test reads them back.
        d.weatherStats = {5, 7, 9, 30.0f};
        return d;
    }

    engine::testing::Harness h;
};
} // namespace

TEST_F(FarmManagerTest, LoadRebuildsTheWorldFromTheFile)
{
    Farm farm(h);
    // Only the name is passed here. The record is found by it and hands over its GUID, so the silo
    // ends up as "silo-norte".
    engine::GameObject* siloObject = farm.AddSilo("Norte");
    engine::GameObject* world = engine::GameObject::Create("WorldManager");
    auto* clock = world->AddComponent<WeatherManager>();
    // The file must be in place before the step, along with silo and clock, as loading happens in
    // that step and fills the objects it finds in the scene.
    ASSERT_TRUE(engine::SaveFile::Save(Farm::File(), GameData::kKey, SavedGame()));
    h.Step();

    FarmManager& fm = *farm.farm;
    ASSERT_EQ(fm.vehicles.size(), 2u);
    engine::GameObject* tractor = fm.vehicles[0].get();
    ASSERT_NE(tractor, nullptr);
    EXPECT_EQ(tractor->name(), "Tractor");
    EXPECT_EQ(tractor->transform()->position(), (Vector3{1, 0, 2}));
    EXPECT_NEAR(tractor->transform()->eulerAngles().y, 90.0f, 1e-3f);
    auto* v = tractor->GetComponent<FakeVehicle>();
    EXPECT_EQ(v->fuel, 21.5f);
    EXPECT_EQ(v->oil, 0.5f);
    EXPECT_EQ(v->guid, "v1");
    EXPECT_EQ(v->reason, SpawnReason::Loaded);
    auto* combine = fm.vehicles[1]->GetComponent<FakeVehicle>();
    EXPECT_TRUE(combine->hasCombine);
    EXPECT_EQ(combine->tank, nullptr);
    EXPECT_EQ(CountCalls("register:Tractor"), 1);
    EXPECT_EQ(CountCalls("register:Combine"), 1);

    ASSERT_EQ(fm.trailerImplementStats.size(), 1u);
    auto* trailer = fm.trailerImplementStats[0]->GetComponent<FakeImplement>();
    EXPECT_EQ(trailer->load, fm.gameData.traillersLoad[0].seedType); // the record's own object
    EXPECT_EQ(trailer->damage, 0.25f);
    ASSERT_EQ(fm.foodsLoadeds.size(), 1u);
    EXPECT_EQ(fm.foodsLoadeds[0]->GetComponent<FakeFood>()->stats.foodType, FoodType::PigFood);
    ASSERT_EQ(fm.seedsLoadeds.size(), 1u);
    EXPECT_EQ(fm.seedsLoadeds[0]->GetComponent<FakeSeedBag>()->load->seedStock, 40.0f);

    // Player placed, records shared.
    EXPECT_EQ(farm.player->transform()->position(), (Vector3{5, 1, 6}));
    // The same object, not an equal one: what the player changes in its record is in gameData at
    // once.
    EXPECT_EQ(farm.player->GetComponent<FakePlayer>()->record, fm.gameData.playerData);

    // Silo: amounts and names back with quality 0; the record of a missing silo is skipped.
    auto* silo = siloObject->GetComponent<FakeSilo>();
    EXPECT_EQ(silo->guid, "silo-norte");
    ASSERT_EQ(silo->contents->size(), 1u);
    EXPECT_EQ(*(*silo->contents)[0]->seedName, "Soja");
    EXPECT_EQ((*silo->contents)[0]->seedStock, 1000.0f);
    EXPECT_EQ((*silo->contents)[0]->grainQuality, 0.0f);

    EXPECT_EQ(clock->hour, 5);
    EXPECT_EQ(clock->minutes, 7);
    EXPECT_EQ(clock->currentDay, 9);
    EXPECT_EQ(clock->timeMultiplier, 30.0f);

    EXPECT_EQ(engine::PlayerPrefs::GetString("CURRENT_MAP_NAME"), Farm::kMap);
    EXPECT_EQ(CountCalls("rowCrop:Implementos - <color=green> RowCrop: Simplificado"), 1);
    EXPECT_EQ(CountCalls("mirrors:Veículos - <color=green>Retrovisores: Ligado"), 1);
    EXPECT_EQ(Calls().front(), "loadCulture");
    EXPECT_EQ(CountCalls("silage:visuals"), 1);
    EXPECT_EQ(CountCalls("wallet"), 1);
    EXPECT_FALSE(fm.isSaving); // a loaded map does not save at start
}

TEST_F(FarmManagerTest, MissingTemplateIsLoggedAndItsRecordKeptInPlace)
{
    Farm farm(h);
    GameData d = SavedGame();
    // Placed first so that a lost slot would shift the rest: without the null at index 0 the
    // tractor would sit there, and a save would write its position into the NotYetMade record.
    d.vehiclesLoad.insert(d.vehiclesLoad.begin(), Vehicle("NotYetMade", {-1, 0, -1}, "lost"));
    ASSERT_TRUE(engine::SaveFile::Save(Farm::File(), GameData::kKey, d));
    h.Step();

    FarmManager& fm = *farm.farm;
    EXPECT_TRUE(h.LogContains("NotYetMade"));
    ASSERT_EQ(fm.vehicles.size(), 3u);
    EXPECT_EQ(fm.vehicles[0].get(), nullptr);
    EXPECT_EQ(fm.vehicles[1]->name(), "Tractor");
    EXPECT_EQ(fm.vehicles[2]->name(), "Combine");
    EXPECT_EQ(fm.seedsLoadeds.size(), 1u); // later steps ran

    // A save keeps the record as it was and writes the others from their live objects.
    fm.vehicles[2]->transform()->SetPosition({30, 0, 30});
    fm.SaveTerrainData();
    StepUntilSaved(h, fm);
    GameData saved;
    ASSERT_TRUE(engine::SaveFile::Load(Farm::File(), GameData::kKey, saved));
    ASSERT_EQ(saved.vehiclesLoad.size(), 3u);
    EXPECT_EQ(saved.vehiclesLoad[0].prefabName, "NotYetMade");
    EXPECT_EQ(saved.vehiclesLoad[0].position, (Vector3{-1, 0, -1}));
    EXPECT_EQ(saved.vehiclesLoad[2].position, (Vector3{30, 0, 30}));

    // Removing the combine takes the combine's record, not the one before it.
    fm.RemoveVehicleItemById(std::string("v2"));
    ASSERT_EQ(fm.gameData.vehiclesLoad.size(), 2u);
    EXPECT_EQ(fm.gameData.vehiclesLoad[1].Guid, "v1");
    EXPECT_EQ(fm.vehicles[1]->name(), "Tractor");
}

TEST_F(FarmManagerTest, SeedTemplateWithoutBagKeepsTheListsAligned)
{
    Farm farm(h);
    GameData d = SavedGame();
    SeedLoad broken;
    broken.prefabName = "BrokenBag";
    broken.position = {11, 0, 11};
    broken.guid = "s0";
    // Comes before s1, so the working bag is entry 1. If the failed one left no null entry, the
    // save would write {50, 0, 50} into s0.
    d.seedsLoad.insert(d.seedsLoad.begin(), broken);
    ASSERT_TRUE(engine::SaveFile::Save(Farm::File(), GameData::kKey, d));
    h.Step();

    FarmManager& fm = *farm.farm;
    EXPECT_TRUE(h.LogContains("Prefab BrokenBag não possui SeedBag!"));
    ASSERT_EQ(fm.seedsLoadeds.size(), 2u);
    EXPECT_EQ(fm.seedsLoadeds[0].get(), nullptr);
    ASSERT_NE(fm.seedsLoadeds[1].get(), nullptr);

    fm.seedsLoadeds[1]->transform()->SetPosition({50, 0, 50});
    fm.SaveTerrainData();
    StepUntilSaved(h, fm);
    EXPECT_EQ(fm.gameData.seedsLoad[0].position, (Vector3{11, 0, 11}));
    EXPECT_EQ(fm.gameData.seedsLoad[1].position, (Vector3{50, 0, 50}));
    fm.RemoveSeedItemById(std::string("s1"));
    ASSERT_EQ(fm.gameData.seedsLoad.size(), 1u);
    EXPECT_EQ(fm.gameData.seedsLoad[0].guid, "s0");
}

TEST_F(FarmManagerTest, RecordsWithoutIdentityGetOneOnLoad)
{
    Farm farm(h);
    GameData d = SavedGame();
    // Copied before either Guid is cleared, so both end up without one. Passing push_back an
    // element of the same vector is allowed even when the vector has to grow.
    d.foodsLoad.push_back(d.foodsLoad[0]);
    d.foodsLoad[0].Guid.reset();
    d.foodsLoad[1].Guid.reset();
    ASSERT_TRUE(engine::SaveFile::Save(Farm::File(), GameData::kKey, d));
    h.Step();
    FarmManager& fm = *farm.farm;
    ASSERT_EQ(fm.gameData.foodsLoad.size(), 2u);
    EXPECT_TRUE(fm.gameData.foodsLoad[0].Guid);
    // Two empty optionals compare equal, so this also fails when neither record got an identity.
    EXPECT_NE(fm.gameData.foodsLoad[0].Guid, fm.gameData.foodsLoad[1].Guid);
    EXPECT_EQ(fm.foodsLoadeds[1]->GetComponent<FakeFood>()->guid, fm.gameData.foodsLoad[1].Guid);
    // Removing one nameless item no longer takes another's record.
    fm.RemoveFoodItemById(std::nullopt);
    EXPECT_EQ(fm.gameData.foodsLoad.size(), 2u);
}

TEST_F(FarmManagerTest, InstantiateProductSetsUpByCategory)
{
    Farm farm(h);
    // An empty saved game rather than no file: a loaded map does not start a save by itself, so no
    // run mixes with the lists counted below.
    ASSERT_TRUE(engine::SaveFile::Save(Farm::File(), GameData::kKey, GameData{}));
    h.Step();
    FarmManager& fm = *farm.farm;

    // One purchase and its expected effect. The four counts are growth of the live lists; the
    // record lists must grow by the same count when insert is set and by 0 when it is not.
    struct Case
    {
        const char* item;
        const char* category;
        bool insert;
        bool rent;
        std::size_t vehicles, implements, foods, seeds; // expected growth of the live lists
    };
    // The kind is picked by text found anywhere in the category, so "Store/Vehicles/Tratores"
    // counts as a vehicle, while Ammo shares the food list. The last three must add nothing: a
    // seed template without a bag, a category that fits no kind, and an item without a template.
    const Case cases[] = {
        {"Tractor", "Store/Vehicles/Tratores", true, false, 1, 0, 0, 0},
        {"Tractor", "Vehicles", false, true, 1, 0, 0, 0},
        {"Trailer", "Implements/Carretas", true, true, 0, 1, 0, 0},
        {"Feed", "Food/Racao", true, false, 0, 0, 1, 0},
        {"Ammo", "Ammo", false, false, 0, 0, 1, 0},
        {"SeedCorn", "Seed", true, false, 0, 0, 0, 1},
        {"Tractor", "Seed Vehicles", true, false, 1, 0, 0, 0}, // "Vehicles" is tested first
        {"BrokenBag", "Seed", true, false, 0, 0, 0, 0},
        {"Feed", "Decor", true, false, 0, 0, 0, 0},
        {"Unknown", "Vehicles", true, false, 0, 0, 0, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.item) + " / " + c.category);
        // The loop reuses one farm, so the lists keep growing and only differences count. Sizes
        // are unsigned: a list that shrank would wrap to a huge number and fail as well.
        const std::size_t v0 = fm.vehicles.size(), i0 = fm.trailerImplementStats.size(), f0 = fm.foodsLoadeds.size(),
                          s0 = fm.seedsLoadeds.size();
        const std::size_t rv0 = fm.gameData.vehiclesLoad.size(), ri0 = fm.gameData.traillersLoad.size(),
                          rf0 = fm.gameData.foodsLoad.size(), rs0 = fm.gameData.seedsLoad.size();
        StoreItem line;
        line.itemName = c.item;
        line.itemCategory = c.category;
        line.itemWeight = 999;
        line.foodDetails.foodAmount = 30;
        line.foodDetails.foodType = FoodType::CowFood;
        fm.InstantiateProduct(line, {1, 2, 3}, {0, 180, 0}, c.rent, std::string("g-") + c.item, c.insert);

        EXPECT_EQ(fm.vehicles.size() - v0, c.vehicles);
        EXPECT_EQ(fm.trailerImplementStats.size() - i0, c.implements);
        EXPECT_EQ(fm.foodsLoadeds.size() - f0, c.foods);
        EXPECT_EQ(fm.seedsLoadeds.size() - s0, c.seeds);
        // The rented Tractor has vehicles = 1 and insert = false, so 1 * 0 = 0 new records are
        // expected while the live list grows by 1.
        const std::size_t n = c.insert ? 1 : 0;
        EXPECT_EQ(fm.gameData.vehiclesLoad.size() - rv0, c.vehicles * n);
        EXPECT_EQ(fm.gameData.traillersLoad.size() - ri0, c.implements * n);
        EXPECT_EQ(fm.gameData.foodsLoad.size() - rf0, c.foods * n);
        EXPECT_EQ(fm.gameData.seedsLoad.size() - rs0, c.seeds * n);

        if (c.vehicles)
        {
            auto* v = fm.vehicles.back()->GetComponent<FakeVehicle>();
            EXPECT_EQ(v->reason, SpawnReason::Bought);
            EXPECT_EQ(v->isOwned, !c.rent);
            EXPECT_EQ(v->guid, std::string("g-") + c.item);
            // Without insert the last record belongs to an earlier purchase, so back() may be read
            // only here.
            if (c.insert)
            {
                const VehicleLoad& r = fm.gameData.vehiclesLoad.back();
                EXPECT_EQ(r.fuel, 50.0f);
                EXPECT_EQ(r.oil, 1.0f);
                EXPECT_EQ(r.isOwned, !c.rent);
                EXPECT_EQ(r.Guid, v->guid);
            }
        }
        if (c.foods)
        {
            auto* f = fm.foodsLoadeds.back()->GetComponent<FakeFood>();
            EXPECT_EQ(f->stats.foodAmount, 30); // from the food details, not the weight
            EXPECT_EQ(f->stats.foodName, c.item);
            EXPECT_EQ(fm.foodsLoadeds.back()->transform()->position(), (Vector3{1, 2, 3}));
        }
    }
    EXPECT_TRUE(h.LogContains("Prefab BrokenBag não possui SeedBag!"));
}

// A purchase copies the seed of the store line, so bags from one line do not drain each other:
// taking 400 from the first leaves it 600, while the second and the line stay at 1000. Bag and
// record share one object, so the 600 is in gameData without a save.
TEST_F(FarmManagerTest, EachBoughtSeedBagOwnsItsStock)
{
    Farm farm(h);
    ASSERT_TRUE(engine::SaveFile::Save(Farm::File(), GameData::kKey, GameData{}));
    h.Step();
    FarmManager& fm = *farm.farm;
    StoreItem line;
    line.itemName = "SeedCorn";
    line.itemCategory = "Seed/Sementes";
    line.seedType = Seed("Milho", 1000, 80);
    fm.InstantiateProduct(line, {}, {}, false, std::string("a"), true);
    fm.InstantiateProduct(line, {}, {}, false, std::string("b"), true);

    auto* a = fm.seedsLoadeds[0]->GetComponent<FakeSeedBag>();
    auto* b = fm.seedsLoadeds[1]->GetComponent<FakeSeedBag>();
    ASSERT_NE(a->load, nullptr);
    EXPECT_NE(a->load, b->load);
    EXPECT_NE(a->load, line.seedType);
    a->load->seedStock -= 400;
    EXPECT_EQ(b->load->seedStock, 1000.0f);
    EXPECT_EQ(line.seedType->seedStock, 1000.0f);
    EXPECT_EQ(a->load->grainQuality, 80.0f);
    EXPECT_EQ(fm.gameData.seedsLoad[0].seedType, a->load); // the record shares the bag's own
}

TEST_F(FarmManagerTest, RemovalsTakeTheSameIndexFromBothLists)
{
    Farm farm(h);
    ASSERT_TRUE(engine::SaveFile::Save(Farm::File(), GameData::kKey, SavedGame()));
    h.Step();
    FarmManager& fm = *farm.farm;
    // Keeps hold of the object after its list entry goes, so the test can ask later whether it
    // still exists.
    engine::Ref<engine::GameObject> combine = fm.vehicles[1];

    fm.RemoveVehicleItemById(std::string("v2"));
    fm.RemoveImplementItemById(std::string("t1"));
    fm.RemoveFoodItemById(std::string("f1"));
    fm.RemoveSeedItemById(std::string("s1"));
    fm.RemoveVehicleItemById(std::string("no-such-guid"));
    fm.RemoveVehicleItemById(std::string("V1")); // ordinal: letter case matters

    ASSERT_EQ(fm.vehicles.size(), 1u);
    ASSERT_EQ(fm.gameData.vehiclesLoad.size(), 1u);
    EXPECT_EQ(fm.vehicles[0]->name(), "Tractor");
    EXPECT_EQ(fm.gameData.vehiclesLoad[0].Guid, "v1");
    EXPECT_TRUE(fm.trailerImplementStats.empty() && fm.gameData.traillersLoad.empty());
    EXPECT_TRUE(fm.foodsLoadeds.empty() && fm.gameData.foodsLoad.empty());
    EXPECT_TRUE(fm.seedsLoadeds.empty() && fm.gameData.seedsLoad.empty());
    // Gives a destruction put off to the end of a frame time to happen; checked at once, a doomed
    // object could still look alive.
    h.Step();
    EXPECT_NE(combine.get(), nullptr); // the world object is left alone
    EXPECT_EQ(CountCalls("unregister:Combine"), 1);
}

TEST_F(FarmManagerTest, PhoneOptionsCycleAndWriteTheirLabels)
{
    Farm farm(h);
    ASSERT_TRUE(engine::SaveFile::Save(Farm::File(), GameData::kKey, GameData{}));
    h.Step();
    FarmManager& fm = *farm.farm;
    // Loading makes hook calls of its own; they are dropped so that the list below holds just the
    // five presses.
    Calls().clear();
    // The mode runs from NoRowCrop to SimpleRowCrop, to the full one and back to NoRowCrop, so
    // three presses come full circle; the mirrors flip, so two do. Each label names the value
    // after the press.
    fm.SetRowCropMode();
    fm.SetRowCropMode();
    fm.SetRowCropMode();
    fm.SetVehiclesMirrors();
    fm.SetVehiclesMirrors();
    EXPECT_EQ(fm.gameData.planterType, PlanterType::NoRowCrop);
    EXPECT_FALSE(fm.gameData.enableMirros);
    const std::vector<std::string> expected{"rowCrop:Implementos - <color=green> RowCrop: Simplificado",
                                            "rowCrop:Implementos - <color=green> RowCrop: Completo",
                                            "rowCrop:Implementos - <color=green> RowCrop: Desligado",
                                            "mirrors:Veículos - <color=green>Retrovisores: Ligado",
                                            "mirrors:Veículos - <color=green>Retrovisores: Desligado"};
    EXPECT_EQ(Calls(), expected);
    // Bound by name from the phone's buttons.
    EXPECT_TRUE(fm.CallMethod("SetRowCropMode"));
    EXPECT_EQ(fm.gameData.planterType, PlanterType::SimpleRowCrop);
}
