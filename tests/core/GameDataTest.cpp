/*
 * Pins down the save format of the game's data tree. A full tree written to a keyed file and read
 * back must give the same JSON, fields absent from the input must keep the values of a fresh
 * record, and key names must match to the letter. FullTree and Seed build the data for the round
 * trip; the other tests need no file and work on fresh records or short JSON strings.
 */
#include "core/GameData.h"

#include <gtest/gtest.h>

#include "engine/storage/SaveFile.h"
#include "engine/testing/Harness.h"

namespace
{
// A null name leaves seedName unset, so that the round trip also covers a seed without a name.
std::shared_ptr<SeedType> Seed(const char* name, float stock, float quality)
{
    auto s = std::make_shared<SeedType>();
    if (name)
        s->seedName = name;
    s->seedStock = stock;
    s->grainQuality = quality;
    return s;
}

// Many values differ from the defaults on purpose, because a field lost in the file would
// otherwise come back right by chance: ShowMobileButtons is false against a default of true, and
// the clock reads 23:59 against 7:00.
GameData FullTree()
{
    GameData d;
    d.enableMirros = true;
    d.planterType = PlanterType::RowCrop;
    d.TireDieCultures = true;
    d.ShowMobileButtons = false;
    // The position is both a field of the pile and its key in the map, so the two have to agree.
    // Its parts run from 0.1 to 1e6 to show that floats of different size come back bit for bit; a
    // rounded key would no longer be found.
    auto pile = std::make_shared<SilageMap>();
    pile->silageName = "Silage_Milho";
    pile->worldPosition = {0.1f, -3.3333333f, 1e6f};
    pile->amount = 99.5f;
    pile->fermentationStage = 0.25f;
    pile->isCoveredWithLiner = true;
    (*d.silageMaps)[pile->worldPosition] = pile;
    SiloStats silo;
    silo.name = "Silo A";
    silo.GUID = "silo-guid";
    silo.seedTypes->push_back(Seed("Soja", 1234.5f, 88.25f));
    d.siloStats.push_back(silo);
    d.playerData->position = {1.5f, 2.25f, -3.0f};
    d.playerData->rotation = {0.0f, 271.0f, 0.0f};
    d.playerData->hunger = 42.0f;
    // A new player has no wallet, so one has to be made before its fields are filled.
    d.playerData->wallet = std::make_shared<Wallet>();
    d.playerData->wallet->currency = 123.75f;
    Debts debt;
    debt.debtorName = "Loja do Zé";
    debt.daysToPay = 3;
    debt.month = 2;
    debt.debtAmount = 5000;
    debt.installments = 4;
    d.playerData->wallet->debts.push_back(debt);
    Rental rent;
    rent.itemName = "Trator";
    rent.dailyCost = 300;
    rent.GUID = "rent-guid";
    rent.isActive = true;
    d.playerData->wallet->activeRentals.push_back(rent);
    VehicleLoad v;
    v.prefabName = "Colheitadeira";
    v.category = "Vehicles/Colheitadeiras";
    v.position = {10.0f, 0.5f, -7.125f};
    v.fuel = 33.3f;
    v.workedHours = 12;
    v.isOwned = true;
    v.seedType_Harvest = Seed("Milho", 800.0f, 70.0f);
    v.Guid = "veh-guid";
    d.vehiclesLoad.push_back(v);
    // A copy of the first vehicle with the optional parts taken out, so the list holds one record
    // with a harvest seed and category and one without. Resetting the copy's pointer leaves the
    // record already in the list as it was.
    VehicleLoad plain = v;
    plain.seedType_Harvest = nullptr;
    plain.category.reset();
    d.vehiclesLoad.push_back(plain);
    TrailerLoad t;
    t.prefabName = "Carreta";
    t.seedType = Seed(nullptr, 0.0f, 0.0f);
    t.Guid = "trl-guid";
    d.traillersLoad.push_back(t);
    FoodLoad f;
    f.prefabName = "Racao";
    f.foodStats = std::make_shared<FoodStats>();
    f.foodStats->foodType = FoodType::CowFood;
    f.foodStats->foodAmount = 500;
    f.Guid = "food-guid";
    d.foodsLoad.push_back(f);
    SeedLoad s;
    s.prefabName = "Saco";
    s.seedType = Seed("Trigo", 25.0f, 0.0f);
    s.guid = "seed-guid";
    d.seedsLoad.push_back(s);
    d.weatherStats = {23, 59, 47, 3600.0f};
    return d;
}
} // namespace

// Equal JSON proves only what ToJson writes, so the later checks look at the loaded objects
// themselves: the list size, null pointers, unset optionals and enum values.
TEST(GameData, SaveAndLoadKeepTheWholeTree)
{
    engine::testing::Harness h;
    const GameData original = FullTree();
    ASSERT_TRUE(engine::SaveFile::Save(GameData::FilePath("Mapa"), GameData::kKey, original));
    GameData loaded;
    loaded.vehiclesLoad.resize(5); // the load replaces, never merges
    ASSERT_TRUE(engine::SaveFile::Load(GameData::FilePath("Mapa"), GameData::kKey, loaded));

    EXPECT_EQ(engine::ToJson(loaded), engine::ToJson(original));
    // The assertion is fatal because the next lines index into this list.
    ASSERT_EQ(loaded.vehiclesLoad.size(), 2u);
    EXPECT_EQ(loaded.vehiclesLoad[1].seedType_Harvest, nullptr);
    EXPECT_FALSE(loaded.vehiclesLoad[1].category.has_value());
    EXPECT_FALSE(loaded.traillersLoad[0].seedType->seedName.has_value());
    EXPECT_EQ(loaded.foodsLoad[0].foodStats->foodType, FoodType::CowFood);
    EXPECT_EQ(loaded.planterType, PlanterType::RowCrop);
    // A pile is found again by its exact position.
    ASSERT_EQ(loaded.silageMaps->count(engine::Vector3{0.1f, -3.3333333f, 1e6f}), 1u);
    EXPECT_EQ(loaded.silageMaps->begin()->second->amount, 99.5f);
}

// The clock defaults belong to GameData and not to WeatherStats: inside a new GameData it starts
// at 7:00 with a multiplier of 60, while a WeatherStats made alone starts at zero. Changing the
// type's own defaults is therefore not the same as changing a new game's.
TEST(GameData, NewRecordsHaveTheirDefaults)
{
    GameData d;
    EXPECT_TRUE(d.ShowMobileButtons);
    EXPECT_EQ(d.weatherStats.hour, 7);
    EXPECT_EQ(d.weatherStats.minute, 0);
    EXPECT_EQ(d.weatherStats.timeMultiplier, 60.0f);
    ASSERT_NE(d.playerData, nullptr);
    EXPECT_EQ(d.playerData->health, 100.0f);
    EXPECT_EQ(d.playerData->wallet, nullptr);
    Wallet w;
    EXPECT_EQ(w.currency, 50000.0f);
    EXPECT_FLOAT_EQ(w.interestPercentMonth, 0.03f);
    EXPECT_FLOAT_EQ(w.interestPercentDayli, 0.01f);
    WeatherStats ws;
    EXPECT_EQ(ws.hour, 0);
    EXPECT_EQ(ws.timeMultiplier, 0.0f);
}

// Each text is read over a fresh GameData, so an absent key leaves the value set at construction,
// at deeper levels too. With a wallet that holds just a currency of 10, the wallet is created, its
// daily interest stays 0.01 and the player around it keeps a health of 100.
TEST(GameData, FieldsMissingFromAnOlderFileKeepTheirDefaults)
{
    struct Case
    {
        const char* json;
        std::function<void(const GameData&)> check;
    };
    const Case cases[] = {
        {R"({"enableMirros": true})",
         [](const GameData& d)
         {
             EXPECT_EQ(d.weatherStats.hour, 7);
             EXPECT_EQ(d.weatherStats.timeMultiplier, 60.0f);
             EXPECT_TRUE(d.ShowMobileButtons);
             EXPECT_TRUE(d.enableMirros);
         }},
        {R"({"playerData": {"wallet": {"currency": 10}}})",
         [](const GameData& d)
         {
             // A fatal assertion in a lambda leaves the lambda only, so the loop below still runs
             // the cases that follow.
             ASSERT_NE(d.playerData->wallet, nullptr);
             EXPECT_EQ(d.playerData->wallet->currency, 10.0f);
             EXPECT_FLOAT_EQ(d.playerData->wallet->interestPercentDayli, 0.01f);
             EXPECT_EQ(d.playerData->health, 100.0f);
         }},
        {R"({"playerData": {"wallet": null}, "vehiclesLoad": [{"prefabName": null, "seedType_Harvest": null}]})",
         [](const GameData& d)
         {
             // A null in the text is accepted: it gives a null pointer or an unset optional, and
             // the vehicle record around it is still added.
             EXPECT_EQ(d.playerData->wallet, nullptr);
             ASSERT_EQ(d.vehiclesLoad.size(), 1u);
             EXPECT_FALSE(d.vehiclesLoad[0].prefabName.has_value());
             EXPECT_EQ(d.vehiclesLoad[0].seedType_Harvest, nullptr);
         }},
        {R"({"weatherStats": {"hour": 3}})",
         [](const GameData& d)
         {
             EXPECT_EQ(d.weatherStats.hour, 3);
             EXPECT_EQ(d.weatherStats.minute, 0);
         }},
    };
    for (const Case& c : cases)
    {
        // Adds the JSON text to a failure message, since the checks sit in lambdas away from the
        // loop.
        SCOPED_TRACE(c.json);
        GameData d;
        engine::FromJson(engine::Json::parse(c.json), d);
        c.check(d);
    }
}

// The spellings guid, GUID and Guid are part of the file format. Making them uniform in the code
// would cut existing saves off from their identities, because a key in another letter case is
// passed over without an error and the field stays unset.
TEST(GameData, EachRecordKeepsItsOwnSpellingOfTheIdentityKey)
{
    SeedLoad s;
    s.guid = "a";
    Rental r;
    r.GUID = "b";
    SiloStats silo;
    silo.GUID = "c";
    VehicleLoad v;
    v.Guid = "d";
    EXPECT_EQ(engine::ToJson(s).at("guid"), "a");
    EXPECT_FALSE(engine::ToJson(s).contains("Guid"));
    EXPECT_EQ(engine::ToJson(r).at("GUID"), "b");
    EXPECT_EQ(engine::ToJson(silo).at("GUID"), "c");
    EXPECT_EQ(engine::ToJson(v).at("Guid"), "d");

    // A key in another letter case is not that field.
    SeedLoad wrong;
    engine::FromJson(engine::Json::parse(R"({"Guid": "x"})"), wrong);
    EXPECT_FALSE(wrong.guid.has_value());
    VehicleLoad wrongVehicle;
    engine::FromJson(engine::Json::parse(R"({"guid": "x"})"), wrongVehicle);
    EXPECT_FALSE(wrongVehicle.Guid.has_value());
}

// Adding, renaming or removing a top-level field changes the key set and fails here, which is the
// moment to think of files already saved. Both lists are sorted because the order of the keys does
// not matter.
TEST(GameData, FileKeysAreTheFieldNames)
{
    const engine::Json j = engine::ToJson(GameData{});
    std::vector<std::string> keys;
    for (auto it = j.begin(); it != j.end(); ++it)
        keys.push_back(it.key());
    std::vector<std::string> expected{"enableMirros",  "planterType", "TireDieCultures", "ShowMobileButtons",
                                      "silageMaps",    "siloStats",   "playerData",      "vehiclesLoad",
                                      "traillersLoad", "foodsLoad",   "seedsLoad",       "weatherStats"};
    std::sort(keys.begin(), keys.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(keys, expected);
    EXPECT_EQ(j.at("planterType"), 0); // saved as its number
}
