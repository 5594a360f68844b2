#pragma once
// Recording stand-ins for the subsystems the game state calls, and a small farm scene built in code.
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/CoreTypes.h"
#include "core/FarmManager.h"
#include "core/SaveHooks.h"
#include "core/SavedItems.h"
#include "core/WeatherManager.h"
#include "engine/content/Resources.h"
#include "engine/physics/CharacterController.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/storage/SaveFile.h"
#include "engine/testing/Harness.h"
#include "engine/text/Guid.h"

namespace fakes
{
/// What the fakes saw, in order.
inline std::vector<std::string>& Calls()
{
    // Built on first use and shared by every source file that includes this header, since the
    // function is inline. Entries survive from one test to the next until RecordingHooks clears
    // them.
    static std::vector<std::string> calls;
    return calls;
}

// Stands in for tractors and combines alike; hasCombine alone decides whether the harvest tank
// takes part in loading and saving.
class FakeVehicle : public engine::Behaviour, public ISavedVehicle
{
    ENGINE_COMPONENT(FakeVehicle, engine::Behaviour)
  public:
    // Exposed through Reflect because the Combine template sets it in its fields; the other
    // members get their values from records or tests.
    bool hasCombine = false;
    float fuel = 7.0f;
    float oil = 3.0f;
    int workedHours = 0;
    float damage = 0.0f;
    bool isOwned = false;
    std::optional<std::string> guid;
    std::shared_ptr<SeedType> tank;
    // Counts ApplyRecord calls, so a test can tell a record applied once from one applied twice.
    int applied = 0;
    SpawnReason reason = SpawnReason::Loaded;

    static void Reflect(engine::TypeInfo<FakeVehicle>& type) { type.Field("hasCombine", &FakeVehicle::hasCombine); }
    void ApplyRecord(const VehicleLoad& r, SpawnReason why) override
    {
        ++applied;
        reason = why;
        // Only a loaded record overwrites fuel, oil, damage and the tank. A record with fuel 40
        // leaves 40 here when the reason is Loaded, and the starting 7 for another reason.
        if (why == SpawnReason::Loaded)
        {
            fuel = r.fuel;
            oil = r.oil;
            damage = r.damage;
            if (hasCombine)
                tank = r.seedType_Harvest;
        }
        // Hours, ownership and identity are taken whatever the reason.
        workedHours = r.workedHours;
        isOwned = r.isOwned;
        guid = r.Guid;
    }
    // Writes neither isOwned nor Guid, so the record keeps the values it already had for both.
    void CaptureRecord(VehicleLoad& r) const override
    {
        r.fuel = fuel;
        r.oil = oil;
        r.workedHours = workedHours;
        r.damage = damage;
        // Clears the record's harvest on a vehicle without a combine, even if a test filled its
        // tank.
        r.seedType_Harvest = hasCombine ? tank : nullptr;
    }
};

class FakeImplement : public engine::Behaviour, public ISavedImplement
{
    ENGINE_COMPONENT(FakeImplement, engine::Behaviour)
  public:
    float damage = 0.0f;
    std::shared_ptr<SeedType> load;
    std::optional<std::string> guid;
    bool isOwned = false;
    // Ignores the spawn reason, unlike the vehicle: every record overwrites all four fields. The
    // load is shared with the record, not cloned.
    void ApplyRecord(const TrailerLoad& r, SpawnReason) override
    {
        damage = r.damage;
        load = r.seedType;
        guid = r.Guid;
        isOwned = r.isOwned;
    }
    void CaptureRecord(TrailerLoad& r) const override
    {
        r.damage = damage;
        r.seedType = load;
    }
};

class FakeFood : public engine::Behaviour, public ISavedFood
{
    ENGINE_COMPONENT(FakeFood, engine::Behaviour)
  public:
    FoodStats stats;
    std::optional<std::string> guid;
    void ApplyRecord(const FoodLoad& r, SpawnReason) override
    {
        // A record without stats leaves the present ones standing. Otherwise they are copied by
        // value, so replacing a number here does not alter the record.
        if (r.foodStats)
            stats = *r.foodStats;
        guid = r.Guid;
    }
};

class FakeSeedBag : public engine::Behaviour, public ISavedSeedBag
{
    ENGINE_COMPONENT(FakeSeedBag, engine::Behaviour)
  public:
    std::shared_ptr<SeedType> load;
    std::optional<std::string> guid;
    void ApplyRecord(const SeedLoad& r, SpawnReason) override
    {
        load = r.seedType;
        // The seed record spells this field in lower case, where the vehicle, trailer and food
        // records use Guid.
        guid = r.guid;
    }
    std::shared_ptr<SeedType> CurrentLoad() const override { return load; }
};

class FakeSilo : public engine::Behaviour, public ISavedSilo
{
    ENGINE_COMPONENT(FakeSilo, engine::Behaviour)
  public:
    std::string _name;
    std::optional<std::string> guid;
    // Starts as an empty list, not null, so callers such as AddSilos can push into it without a
    // check.
    std::shared_ptr<SeedTypeList> contents = std::make_shared<SeedTypeList>();

    static void Reflect(engine::TypeInfo<FakeSilo>& type) { type.Field("_name", &FakeSilo::_name); }
    std::string SiloName() const override { return _name; }
    std::optional<std::string> SiloGuid() const override { return guid; }
    void SetSiloGuid(const std::optional<std::string>& g) override { guid = g; }
    std::shared_ptr<SeedTypeList> SiloContents() const override { return contents; }
    // Replaces the whole list and accepts null, after which SiloContents returns null too.
    void SetSiloContents(std::shared_ptr<SeedTypeList> c) override { contents = std::move(c); }
};

class FakePlayer : public engine::Behaviour, public ISavedPlayer
{
    ENGINE_COMPONENT(FakePlayer, engine::Behaviour)
  public:
    std::shared_ptr<PlayerData> record = std::make_shared<PlayerData>();
    std::shared_ptr<PlayerData> PlayerRecord() const override { return record; }
    void SetPlayerRecord(std::shared_ptr<PlayerData> r) override { record = std::move(r); }
};

// Templates refer to these types by name, so they are registered before anything is spawned from
// the catalogue. It runs again for each Farm, also when one test builds several.
inline void RegisterFakes()
{
    RegisterCoreTypes();
    engine::RegisterType<FakeVehicle>();
    engine::RegisterType<FakeImplement>();
    engine::RegisterType<FakeFood>();
    engine::RegisterType<FakeSeedBag>();
    engine::RegisterType<FakeSilo>();
    engine::RegisterType<FakePlayer>();
}

inline std::shared_ptr<engine::Template> MakeTemplate(const std::string& name, const std::string& component,
                                                      engine::Json fields = engine::Json::object())
{
    auto t = std::make_shared<engine::Template>();
    t->tree = {{"name", name}};
    // The array is present even with no component, so an empty component name gives a template
    // that spawns a bare object.
    t->tree["components"] = engine::Json::array();
    if (!component.empty())
        t->tree["components"].push_back({{"type", component}, {"fields", fields}});
    t->assetPath = "templates/" + name;
    return t;
}

/// Tractor and Combine (vehicles), Trailer (implement), Feed and Ammo (food), SeedCorn (a bag) and
/// BrokenBag (a seed template without a bag).
inline std::shared_ptr<PackingPrefabsGame> MakeCatalogue()
{
    auto cat = std::make_shared<PackingPrefabsGame>();
    // Files the template under an existing category or opens a new one. BrokenBag joins SeedCorn
    // under "Seed/Sementes", so seven templates end up in six categories.
    auto add = [&](const std::string& category, std::shared_ptr<engine::Template> t, int price)
    {
        for (auto& c : cat->prefabTypeCategorizeds)
            if (c.category == category)
            {
                // The return right after the push matters: t has been moved from and must not be
                // used again.
                c.Prefabs.push_back({std::move(t), price});
                return;
            }
        cat->prefabTypeCategorizeds.push_back({category, {{std::move(t), price}}});
    };
    add("Vehicles/Tratores", MakeTemplate("Tractor", "FakeVehicle"), 100);
    add("Vehicles/Colheitadeiras", MakeTemplate("Combine", "FakeVehicle", {{"hasCombine", true}}), 900);
    add("Implements/Carretas", MakeTemplate("Trailer", "FakeImplement"), 40);
    add("Food/Racao", MakeTemplate("Feed", "FakeFood"), 2);
    add("Ammo/Caixas", MakeTemplate("Ammo", "FakeFood"), 3);
    add("Seed/Sementes", MakeTemplate("SeedCorn", "FakeSeedBag"), 9);
    add("Seed/Sementes", MakeTemplate("BrokenBag", ""), 9);
    return cat;
}

/// Counts GUIDs "guid-1", "guid-2"... so tests can name them.
inline void CountingGuids()
{
    // The counter lives in a shared pointer because the source outlives this function, and a
    // non-mutable lambda can still raise the number behind it. A new call starts again at
    // "guid-1".
    auto n = std::make_shared<int>(0);
    engine::SetGuidSource([n] { return "guid-" + std::to_string(++*n); });
}

/// Hooks that record their calls; the index-map save takes `indexMapFrames` frames.
inline void RecordingHooks(int indexMapFrames = 2)
{
    Calls().clear();
    SaveHooks& h = SaveHooks::Get();
    // Drops whatever an earlier test installed; hooks not assigned below keep their default state.
    h = SaveHooks{};
    h.loadCulture = [] { Calls().push_back("loadCulture"); };
    h.saveCultureData = [] { Calls().push_back("saveCultureData"); };
    // The routine reads indexMapFrames from the lambda object, not from its own frame, so the hook
    // must stay in place until the routine ends. With 2 it logs the start, yields twice and then
    // logs the end; with 0 it does not yield.
    h.saveTextureToBytes = [indexMapFrames]() -> engine::Routine
    {
        Calls().push_back("indexMap:start");
        for (int i = 0; i < indexMapFrames; ++i)
            co_await engine::NextFrame{};
        Calls().push_back("indexMap:end");
    };
    h.adoptSilageMaps = [](std::shared_ptr<SilageDictionary>, bool visuals)
    { Calls().push_back(visuals ? "silage:visuals" : "silage"); };
    h.adoptWallet = [](std::shared_ptr<Wallet>) { Calls().push_back("wallet"); };
    h.registerVehicle = [](engine::GameObject& g) { Calls().push_back("register:" + g.name()); };
    h.unregisterVehicle = [](engine::GameObject& g) { Calls().push_back("unregister:" + g.name()); };
    h.exitVehicle = [] { Calls().push_back("exitVehicle"); };
    h.saveAnimalsGroup = [] { Calls().push_back("saveAnimalsGroup"); };
    h.setRowCropLabel = [](const std::string& t) { Calls().push_back("rowCrop:" + t); };
    h.setMirrorsLabel = [](const std::string& t) { Calls().push_back("mirrors:" + t); };
}

// Compares whole entries: counting "silage" leaves out "silage:visuals", and "register:Tractor"
// leaves out "unregister:Tractor".
inline int CountCalls(const std::string& text)
{
    int n = 0;
    for (const auto& c : Calls())
        n += c == text ? 1 : 0;
    return n;
}

/// A farm scene built in code: GameManager with FarmManager and the catalogue, and a Player.
struct Farm
{
    // Serves as scene name, current map name and save folder key, so File() names the same file
    // the manager uses.
    static constexpr const char* kMap = "Fazenda Teste";
    engine::GameObject* manager = nullptr;
    FarmManager* farm = nullptr;
    engine::GameObject* player = nullptr;

    explicit Farm(engine::testing::Harness& h)
    {
        // Types come first, then the scene, then the objects that live in it. The manager's fields
        // are filled before the first step, which is when it loads; a test writes its save file
        // between building the Farm and that step.
        RegisterFakes();
        h.NewScene(kMap);
        manager = engine::GameObject::Create("GameManager");
        farm = manager->AddComponent<FarmManager>();
        farm->currentMapName = kMap;
        farm->packingPrefabsGame = MakeCatalogue();
        player = engine::GameObject::Create("Player");
        player->AddComponent<engine::CharacterController>();
        player->AddComponent<FakePlayer>();
        farm->playerController = player;
    }

    engine::GameObject* AddSilo(const std::string& name)
    {
        // The object's name gets a prefix but _name does not: AddSilo("Silo 3") makes an object
        // "Silo Silo 3" whose silo is called "Silo 3".
        engine::GameObject* g = engine::GameObject::Create("Silo " + name);
        g->AddComponent<FakeSilo>()->_name = name;
        return g;
    }

    static std::string File() { return GameData::FilePath(kMap); }
};

/// Runs a stopped clock through the next midnight, one game minute a frame, and stops it again.
inline void NextMidnight(engine::testing::Harness& h, WeatherManager& clock)
{
    const int day = clock.currentDay;
    clock.hour = 23;
    clock.minutes = 59;
    // At 0.02 seconds a frame this is 3000, and 3000 times 0.02 gives 60 game seconds for each
    // frame.
    clock.timeMultiplier = 60.0f / h.frameSeconds();
    h.StepUntil([&] { return clock.currentDay != day; });
    clock.timeMultiplier = 0.0f;
}

/// Steps until the running save ends (its write runs beside the frame loop); returns the frames stepped.
inline int StepUntilSaved(engine::testing::Harness& h, FarmManager& farm)
{
    const int frames = h.StepUntil([&farm] { return !farm.isSaving; });
    // A negative count means the wait gave up. EXPECT records the failure and still lets the
    // helper return a value.
    EXPECT_GE(frames, 0) << "the save never ended";
    return frames;
}

inline std::shared_ptr<SeedType> Seed(const std::string& name, float stock, float quality = 0.0f)
{
    auto s = std::make_shared<SeedType>();
    s->seedName = name;
    s->seedStock = stock;
    s->grainQuality = quality;
    return s;
}
/// The benchmarks' large farm: per scale, 200 vehicles, 200 implements and 500 food items.
inline GameData LargeFarm(int scale = 1)
{
    GameData d;
    // Lays items out in rows of 40. Index 85 is column 5 of row 2, so x is 20 and z is 12.
    auto place = [](int i) { return engine::Vector3{static_cast<float>(i % 40) * 4.0f, 0.5f, (i / 40) * 6.0f}; };
    for (int i = 0; i < 200 * scale; ++i)
    {
        VehicleLoad v;
        v.prefabName = i % 10 == 0 ? "Combine" : "Tractor";
        v.category = "Vehicles";
        v.position = place(i);
        v.fuel = 40.0f;
        // The letters v, t and f keep identities apart across the three lists; the load gives
        // repeated ones new values.
        v.Guid = "v" + std::to_string(i);
        // Uses the same test as the prefab name, so the one vehicle in ten that is a Combine is
        // also the one carrying a harvest.
        v.seedType_Harvest = i % 10 == 0 ? Seed("Milho", 1200.0f, 80.0f) : nullptr;
        d.vehiclesLoad.push_back(v);
        TrailerLoad t;
        t.prefabName = "Trailer";
        t.category = "Implements";
        // Continues the grid after the vehicles, and food continues after the trailers, so no two
        // items share a place. At scale 1 the slots are 0 to 199, 200 to 399 and 400 to 899.
        t.position = place(i + 200 * scale);
        t.seedType = Seed("Soja", 3000.0f, 75.0f);
        t.Guid = "t" + std::to_string(i);
        d.traillersLoad.push_back(t);
    }
    for (int i = 0; i < 500 * scale; ++i)
    {
        FoodLoad f;
        f.prefabName = "Feed";
        f.category = "Food";
        f.position = place(i + 400 * scale);
        f.foodStats = std::make_shared<FoodStats>();
        f.foodStats->foodAmount = 25;
        f.Guid = "f" + std::to_string(i);
        d.foodsLoad.push_back(f);
    }
    d.playerData->wallet = std::make_shared<Wallet>();
    return d;
}

/// 50 silos of two products each.
inline void AddSilos(Farm& farm)
{
    for (int i = 0; i < 50; ++i)
    {
        auto* silo = farm.AddSilo("Silo " + std::to_string(i))->GetComponent<FakeSilo>();
        // The stock runs from 10000 to 10049, which tells the silos apart after a save.
        silo->contents->push_back(Seed("Milho", 10000.0f + static_cast<float>(i), 60.0f));
        silo->contents->push_back(Seed("Trigo", 500.0f, 70.0f));
    }
}

} // namespace fakes
