#include "core/FarmManager.h"

#include <algorithm>
#include <chrono>
#include <future>
#include <unordered_set>

#include "core/SaveHooks.h"
#include "core/WeatherManager.h"
#include "engine/math/Mathf.h"
#include "engine/physics/CharacterController.h"
#include "engine/render/ReflectionProbe.h"
#include "engine/runtime/Log.h"
#include "engine/runtime/Runtime.h"
#include "engine/runtime/Screen.h"
#include "engine/scene/Scene.h"
#include "engine/storage/DataFolderLock.h"
#include "engine/storage/JsonFile.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/storage/SaveFile.h"
#include "engine/text/Format.h"
#include "engine/text/Guid.h"
#include "engine/ui/GUI.h"
#include "engine/ui/Toast.h"

namespace
{
/// Keeps the process alive while a save runs: quitting steps frames until every hold is gone. It lives in
/// the routine's frame, so a routine stopped early (scene unload) lets the quit go too.
class QuitHold
{
  public:
    QuitHold()
    {
        if (engine::Runtime* rt = engine::Runtime::Current())
            rt->HoldQuit();
    }
    ~QuitHold()
    {
        if (engine::Runtime* rt = engine::Runtime::Current())
            rt->ReleaseQuit();
    }
    QuitHold(const QuitHold&) = delete;
    QuitHold& operator=(const QuitHold&) = delete;
};

bool Contains(const std::string& text, const char* word) { return text.find(word) != std::string::npos; }

/// Whether the save waits a frame here. At quit there is no frame to protect: the save runs straight to its
/// end and tells the quit that it moves on.
bool SpreadOverFrames()
{
    engine::Runtime* rt = engine::Runtime::Current();
    if (!rt || !rt->quitting())
        return true;
    rt->NoteQuitProgress();
    return false;
}

/// Gives a new GUID to every record whose GUID an earlier record (of any list) already has.
template <class Load>
int RenewRepeats(std::vector<Load>& records, std::optional<std::string> Load::*field, const char* list,
                 std::unordered_set<std::string>& seen)
{
    int renewed = 0;
    for (std::size_t i = 0; i < records.size(); ++i)
    {
        std::optional<std::string>& guid = records[i].*field;
        if (!guid || guid->empty())
            continue;
        if (seen.insert(*guid).second)
            continue;
        const std::string old = *guid;
        guid = engine::NewGuid();
        seen.insert(*guid);
        ++renewed;
        engine::Log::Warning(std::string(list) + "[" + std::to_string(i) + "] repeated the GUID " + old +
                             " of an earlier record; it now has " + *guid);
    }
    return renewed;
}

/// True when the tree holds at least one field a game state has; a save always writes all of them.
bool HasAnyField(const engine::Json& tree)
{
    if (!tree.is_object())
        return false;
    for (const engine::FieldDesc* f : engine::TypeOf<GameData>().AllFields())
        if (tree.contains(f->name))
            return true;
    return false;
}

template <class Load> void GiveGuids(std::vector<Load>& records, std::optional<std::string> Load::*field)
{
    for (Load& r : records)
        if (!(r.*field) || (r.*field)->empty())
            r.*field = engine::NewGuid();
}

/// A new record of a product line's name and category at a pose.
template <class Load>
Load NewRecord(const StoreItem& item, const engine::Vector3& position, const engine::Vector3& rotation)
{
    Load rec;
    rec.prefabName = item.itemName;
    rec.category = item.itemCategory;
    rec.position = position;
    rec.rotation = rotation;
    return rec;
}

/// Writes the next few records of a list; true once the whole list is written.
template <class T>
bool WriteChunk(const std::vector<T>& list, engine::Json& out, std::size_t& next, engine::WriteContext& ctx)
{
    constexpr std::size_t kPerFrame = 40;
    if (next == 0)
        out = engine::Json::array();
    const std::size_t end = std::min(list.size(), next + kPerFrame);
    for (; next < end; ++next)
        engine::Codec<T>::Write(out.emplace_back(), list[next], ctx);
    return next >= list.size();
}

void SetPose(engine::GameObject& g, engine::Vector3& position, engine::Vector3& rotation)
{
    position = g.transform()->position();
    rotation = g.transform()->eulerAngles();
}
} // namespace

void FarmManager::Reflect(engine::TypeInfo<FarmManager>& type)
{
    type.Field("currentMapName", &FarmManager::currentMapName)
        .Field("terrainLayer", &FarmManager::terrainLayer)
        .Field("mudLayer", &FarmManager::mudLayer)
        .Field("gameData", &FarmManager::gameData)
        .Field("playerController", &FarmManager::playerController)
        .Field("reflectionProbeMain", &FarmManager::reflectionProbeMain)
        .Field("packingPrefabsGame", &FarmManager::packingPrefabsGame)
        .Field("milhoGraos", &FarmManager::milhoGraos)
        .Field("sojaGraos", &FarmManager::sojaGraos)
        .Field("girassolGraos", &FarmManager::girassolGraos)
        .Field("trigoGraos", &FarmManager::trigoGraos)
        .Method("SaveTerrainData", &FarmManager::SaveTerrainData)
        .Method("SetRowCropMode", &FarmManager::SetRowCropMode)
        .Method("SetVehiclesMirrors", &FarmManager::SetVehiclesMirrors)
        .Method("SetReflectionProbeIntensity", &FarmManager::SetReflectionProbeIntensity);
}

void FarmManager::Awake()
{
    instance = this;
    // Per-map files follow the map scene's own name, fixed when the scene was made, so a later start step
    // that sets another name cannot split or mix this map's saves.
    if (engine::Scene* scene = gameObject()->scene(); scene && !scene->name().empty() && scene->buildIndex() >= 0)
        currentMapName = scene->name();
}

std::string FarmManager::MapFolderName() const
{
    engine::Scene* scene = gameObject()->scene();
    return scene && !scene->name().empty() && scene->buildIndex() >= 0 ? scene->name() : currentMapName;
}

void FarmManager::OnDestroy()
{
    if (instance.get() == this)
        instance = nullptr;
}

void FarmManager::Start()
{
    LoadGame();
    engine::PlayerPrefs::SetString("CURRENT_MAP_NAME", currentMapName);
}

void FarmManager::OnApplicationQuit() { SaveTerrainData(); }

// ---------------------------------------------------------------------------------------------------------
// Load

void FarmManager::LoadGame()
{
    const std::string file = GameData::FilePath(MapFolderName());
    SaveHooks& hooks = SaveHooks::Get();
    if (hooks.loadCulture)
        hooks.loadCulture();
    if (engine::DataFolderLock::state() == engine::DataFolderLock::State::HeldElsewhere)
        saveRefusal_ = engine::DataFolderLock::Notice();

    engine::Json tree;
    switch (engine::SaveFile::ReadKey(file, GameData::kKey, tree))
    {
    case engine::JsonFile::Status::Unreadable:
        // A farm we cannot read is still the player's farm: nothing may be written over it.
        saveRefusal_ = "Não foi possível ler o jogo salvo (" + file + "); nada será salvo por cima dele.";
        engine::Log::Error("The save " + file +
                           " cannot be read; the map opens as the scene has it and nothing is saved over the file");
        engine::Toast::Show("<color=red>" + saveRefusal_ + "</color>", 6.0f);
        StartNewMap();
        return;
    case engine::JsonFile::Status::Absent:
        engine::Log::Info("Sem jogo salvo em " + file + "; o mapa começa novo");
        StartNewMap();
        return;
    case engine::JsonFile::Status::Ok:
        break;
    }

    engine::ReadContext ctx;
    ctx.file = file;
    ctx.path.push_back(GameData::kKey);
    if (!HasAnyField(tree))
    {
        // Nothing of a farm in it: the file is kept aside whole and the map starts as new.
        if (!saveRefusal_.empty() || !engine::JsonFile::KeepCopy(file).empty())
        {
            engine::Log::Error("The save " + file + " holds no game state under \"GameData\" (" +
                               std::string(tree.type_name()) + "); a copy is kept beside it and the map starts new");
            StartNewMap();
            return;
        }
        saveRefusal_ = "Não foi possível guardar uma cópia do jogo salvo (" + file + "); nada será salvo.";
        StartNewMap();
        return;
    }
    GameData loaded;
    engine::FromJson(tree, loaded, ctx);
    tree = engine::Json();
    gameData = std::move(loaded);
    KeepDroppedParts(file, ctx, RenewDuplicateGuids());
    RestoreTree();
}

void FarmManager::StartNewMap()
{
    SaveHooks& hooks = SaveHooks::Get();
    if (!gameData.silageMaps)
        gameData.silageMaps = std::make_shared<SilageDictionary>();
    // The scene's own piles show from the start, as they will after the first reload.
    if (hooks.adoptSilageMaps)
        hooks.adoptSilageMaps(gameData.silageMaps, true);
    // The farmer starts with the scene's player record (the rifle, the wallet); he stays where the scene put him.
    if (gameData.playerData)
        if (engine::GameObject* player = playerController.get())
            if (auto* face = player->GetComponent<ISavedPlayer>())
                face->SetPlayerRecord(gameData.playerData);
    // The first save spawns the scene's default objects; it writes the file only when saves may go ahead.
    SaveTerrainData();
    RestoreClock(false);
}

void FarmManager::KeepDroppedParts(const std::string& file, const engine::ReadContext& ctx, int renewed)
{
    if (ctx.warnings == 0 && renewed == 0)
        return;
    std::string fields;
    for (const std::string& f : ctx.dropped)
        fields += (fields.empty() ? "" : ", ") + f;
    if (ctx.warnings > static_cast<int>(ctx.dropped.size()))
        fields += ", ...";
    const std::string what = ctx.warnings > 0 ? std::to_string(ctx.warnings) + " value(s) dropped or reset (" + fields +
                                                    ")" + (renewed > 0 ? " and " : "")
                                              : std::string();
    const std::string guids = renewed > 0 ? std::to_string(renewed) + " repeated GUID(s) renewed" : std::string();
    if (!saveRefusal_.empty())
    {
        engine::Log::Warning("The save " + file + " loaded with " + what + guids);
        return;
    }
    // The next save writes the tree without what was dropped; the file as it was stays beside it.
    const std::filesystem::path copy = engine::JsonFile::KeepCopy(file);
    if (copy.empty())
    {
        saveRefusal_ = "Não foi possível guardar uma cópia do jogo salvo (" + file + "); nada será salvo.";
        engine::Log::Error("The save " + file + " loaded with " + what + guids +
                           "; no copy could be kept, so nothing is saved over it");
        return;
    }
    engine::Log::Warning("The save " + file + " loaded with " + what + guids + "; the file as it was is kept as " +
                         copy.string());
}

int FarmManager::RenewDuplicateGuids()
{
    std::unordered_set<std::string> seen;
    return RenewRepeats(gameData.vehiclesLoad, &VehicleLoad::Guid, "vehiclesLoad", seen) +
           RenewRepeats(gameData.traillersLoad, &TrailerLoad::Guid, "traillersLoad", seen) +
           RenewRepeats(gameData.foodsLoad, &FoodLoad::Guid, "foodsLoad", seen) +
           RenewRepeats(gameData.seedsLoad, &SeedLoad::guid, "seedsLoad", seen);
}

void FarmManager::GiveMissingGuids()
{
    // Every record carries an identity, so a removal by GUID never takes another item's record.
    GiveGuids(gameData.vehiclesLoad, &VehicleLoad::Guid);
    GiveGuids(gameData.traillersLoad, &TrailerLoad::Guid);
    GiveGuids(gameData.foodsLoad, &FoodLoad::Guid);
    GiveGuids(gameData.seedsLoad, &SeedLoad::guid);
}

void FarmManager::RestoreTree()
{
    SaveHooks& hooks = SaveHooks::Get();
    if (!gameData.playerData)
        gameData.playerData = std::make_shared<PlayerData>();
    if (!gameData.silageMaps)
        gameData.silageMaps = std::make_shared<SilageDictionary>();
    GiveMissingGuids();

    if (engine::GameObject* player = playerController.get())
    {
        if (auto* face = player->GetComponent<ISavedPlayer>())
            face->SetPlayerRecord(gameData.playerData);
        if (auto* cc = player->GetComponent<engine::CharacterController>())
        {
            // Off while it is placed, so the capsule does not sweep through the world to get there.
            cc->SetEnabled(false);
            player->transform()->SetPositionAndRotation(gameData.playerData->position,
                                                        engine::Quaternion::Euler(gameData.playerData->rotation));
            cc->SetEnabled(true);
        }
    }
    if (hooks.adoptWallet)
        hooks.adoptWallet(gameData.playerData->wallet);
    if (hooks.adoptSilageMaps)
        hooks.adoptSilageMaps(gameData.silageMaps, true);

    vehicles.clear();
    for (const VehicleLoad& rec : gameData.vehiclesLoad)
    {
        engine::GameObject* g = SpawnSaved(rec.prefabName, rec.position, rec.rotation);
        vehicles.emplace_back(g);
        if (!g)
            continue;
        if (auto* face = g->GetComponent<ISavedVehicle>())
            face->ApplyRecord(rec, SpawnReason::Loaded);
        if (hooks.registerVehicle)
            hooks.registerVehicle(*g);
    }
    trailerImplementStats.clear();
    for (const TrailerLoad& rec : gameData.traillersLoad)
    {
        engine::GameObject* g = SpawnSaved(rec.prefabName, rec.position, rec.rotation);
        trailerImplementStats.emplace_back(g);
        if (g)
            if (auto* face = g->GetComponent<ISavedImplement>())
                face->ApplyRecord(rec, SpawnReason::Loaded);
    }
    foodsLoadeds.clear();
    for (FoodLoad& rec : gameData.foodsLoad)
    {
        engine::GameObject* g = SpawnSaved(rec.prefabName, rec.position, rec.rotation);
        foodsLoadeds.emplace_back(g);
        if (!rec.foodStats)
            rec.foodStats = std::make_shared<FoodStats>();
        if (g)
            if (auto* face = g->GetComponent<ISavedFood>())
                face->ApplyRecord(rec, SpawnReason::Loaded);
    }
    seedsLoadeds.clear();
    for (SeedLoad& rec : gameData.seedsLoad)
    {
        engine::GameObject* g = SpawnSaved(rec.prefabName, rec.position, rec.rotation);
        auto* face = g ? g->GetComponent<ISavedSeedBag>() : nullptr;
        if (g && !face)
            engine::Log::Error("Prefab " + rec.prefabName.value_or("") + " não possui SeedBag!");
        // A bag that could not be made keeps its place, so record i stays with bag i.
        seedsLoadeds.emplace_back(face ? g : nullptr);
        if (!face)
            continue;
        if (!rec.seedType)
            rec.seedType = std::make_shared<SeedType>();
        face->ApplyRecord(rec, SpawnReason::Loaded);
    }
    RestoreSilos();
    RestoreClock(true);
    if (hooks.setRowCropLabel)
        hooks.setRowCropLabel(RowCropLabel(gameData.planterType));
    if (hooks.setMirrorsLabel)
        hooks.setMirrorsLabel(MirrorsLabel(gameData.enableMirros));
}

engine::GameObject* FarmManager::SpawnSaved(const std::optional<std::string>& prefabName,
                                            const engine::Vector3& position, const engine::Vector3& rotation)
{
    const std::string name = prefabName.value_or("");
    std::shared_ptr<engine::Template> tpl = CheckExisteProductPrefab(name);
    if (!tpl)
    {
        // The record stays in the tree untouched, so it is written back and comes to life once the
        // template exists.
        engine::Log::Warning("Prefab \"" + name + "\" não está no catálogo; o registro é mantido sem objeto");
        return nullptr;
    }
    engine::GameObject* g = engine::Instantiate(*tpl, position, engine::Quaternion::Euler(rotation));
    if (g)
        g->SetName(name);
    return g;
}

void FarmManager::RestoreSilos()
{
    std::vector<ISavedSilo*> silos = engine::FindObjectsOfType<ISavedSilo>();
    std::vector<bool> matched(silos.size(), false);
    auto find = [&](auto&& test) -> ISavedSilo*
    {
        for (std::size_t i = 0; i < silos.size(); ++i)
            if (!matched[i] && test(*silos[i]))
            {
                matched[i] = true;
                return silos[i];
            }
        return nullptr;
    };
    for (const SiloStats& rec : gameData.siloStats)
    {
        // By identity first, then by name; a silo takes one record at most, so two silos of one name keep
        // their own contents.
        ISavedSilo* silo = nullptr;
        if (rec.GUID)
            silo = find([&](const ISavedSilo& s) { return s.SiloGuid() == rec.GUID; });
        if (!silo && rec.name)
            silo = find([&](const ISavedSilo& s) { return s.SiloName() == *rec.name; });
        if (!silo)
            continue;
        silo->SetSiloGuid(rec.GUID);
        auto contents = std::make_shared<SeedTypeList>();
        if (rec.seedTypes)
            for (const auto& entry : *rec.seedTypes)
            {
                auto restored = std::make_shared<SeedType>();
                if (entry)
                {
                    restored->seedName = entry->seedName;
                    restored->seedStock = entry->seedStock;
                }
                contents->push_back(std::move(restored));
            }
        silo->SetSiloContents(std::move(contents));
    }
}

void FarmManager::RestoreClock(bool fromFile)
{
    WeatherManager* clock = WeatherManager::Instance.get();
    if (!clock)
        return;
    if (fromFile)
    {
        const WeatherStats& w = gameData.weatherStats;
        clock->hour = w.hour;
        clock->minutes = w.minute;
        clock->currentDay = w.currentDay;
        clock->timeMultiplier = w.timeMultiplier;
    }
    clock->RefreshClock();
}

// ---------------------------------------------------------------------------------------------------------
// Products

std::shared_ptr<engine::Template> FarmManager::CheckExisteProductPrefab(const std::string& prefabName) const
{
    return packingPrefabsGame ? packingPrefabsGame->GetPrefab(prefabName) : nullptr;
}

FarmManager::ProductKind FarmManager::KindOf(const std::string& category)
{
    if (Contains(category, "Vehicles"))
        return ProductKind::Vehicle;
    if (Contains(category, "Implements"))
        return ProductKind::Implement;
    if (Contains(category, "Food") || Contains(category, "Ammo"))
        return ProductKind::Food;
    if (Contains(category, "Seed"))
        return ProductKind::Seed;
    return ProductKind::None;
}

std::vector<engine::Ref<engine::GameObject>>* FarmManager::LiveList(ProductKind kind)
{
    switch (kind)
    {
    case ProductKind::Vehicle:
        return &vehicles;
    case ProductKind::Implement:
        return &trailerImplementStats;
    case ProductKind::Food:
        return &foodsLoadeds;
    case ProductKind::Seed:
        return &seedsLoadeds;
    case ProductKind::None:
        break;
    }
    return nullptr;
}

void FarmManager::InstantiateProduct(const StoreItem& storeItem, const engine::Vector3& position,
                                     const engine::Vector3& rotation, bool rent, const std::optional<std::string>& GUID,
                                     bool insertOnListLoad)
{
    SpawnProduct(storeItem, position, rotation, rent, GUID, insertOnListLoad, std::nullopt);
}

void FarmManager::SpawnProduct(const StoreItem& item, const engine::Vector3& position, const engine::Vector3& rotation,
                               bool rent, const std::optional<std::string>& guid, bool insertOnListLoad,
                               std::optional<std::size_t> liveIndex)
{
    const ProductKind kind = KindOf(item.itemCategory);
    std::vector<engine::Ref<engine::GameObject>>* live = LiveList(kind);
    // A default object's entry goes at its record's index, even if a purchase was listed meanwhile.
    auto list = [&](engine::GameObject* g)
    {
        if (!live)
            return;
        std::size_t at = std::min(liveIndex.value_or(live->size()), live->size());
        live->insert(live->begin() + static_cast<std::ptrdiff_t>(at), engine::Ref<engine::GameObject>(g));
    };

    engine::GameObject* g = SpawnSaved(item.itemName, position, rotation);
    if (!g)
    {
        if (!insertOnListLoad)
            list(nullptr); // the record is already there; its live entry must be too
        return;
    }
    const bool owned = !rent;
    switch (kind)
    {
    case ProductKind::Vehicle:
    {
        if (SaveHooks::Get().registerVehicle)
            SaveHooks::Get().registerVehicle(*g);
        auto rec = NewRecord<VehicleLoad>(item, position, rotation);
        rec.fuel = 50.0f;
        rec.oil = 1.0f;
        rec.isOwned = owned;
        rec.Guid = guid;
        if (auto* face = g->GetComponent<ISavedVehicle>())
            face->ApplyRecord(rec, SpawnReason::Bought);
        if (insertOnListLoad)
            gameData.vehiclesLoad.push_back(std::move(rec));
        list(g);
        break;
    }
    case ProductKind::Implement:
    {
        auto rec = NewRecord<TrailerLoad>(item, position, rotation);
        rec.seedType = std::make_shared<SeedType>();
        rec.isOwned = owned;
        rec.Guid = guid;
        if (auto* face = g->GetComponent<ISavedImplement>())
            face->ApplyRecord(rec, SpawnReason::Bought);
        if (insertOnListLoad)
            gameData.traillersLoad.push_back(std::move(rec));
        list(g);
        break;
    }
    case ProductKind::Food:
    {
        auto rec = NewRecord<FoodLoad>(item, position, rotation);
        rec.foodStats = std::make_shared<FoodStats>(item.foodDetails);
        rec.foodStats->foodName = item.itemName;
        rec.Guid = guid;
        if (auto* face = g->GetComponent<ISavedFood>())
            face->ApplyRecord(rec, SpawnReason::Bought);
        if (insertOnListLoad)
            gameData.foodsLoad.push_back(std::move(rec));
        list(g);
        break;
    }
    case ProductKind::Seed:
    {
        auto* face = g->GetComponent<ISavedSeedBag>();
        if (!face)
        {
            engine::Log::Error("Prefab " + item.itemName + " não possui SeedBag!");
            if (!insertOnListLoad)
                list(nullptr);
            return;
        }
        auto rec = NewRecord<SeedLoad>(item, position, rotation);
        // Each bag gets its own stock: sharing the store line's record would let one bag drain the others
        // and the shop's own line.
        rec.seedType = item.seedType ? std::make_shared<SeedType>(*item.seedType) : std::make_shared<SeedType>();
        rec.guid = guid;
        face->ApplyRecord(rec, SpawnReason::Bought);
        if (insertOnListLoad)
            gameData.seedsLoad.push_back(std::move(rec));
        list(g);
        break;
    }
    case ProductKind::None:
        break;
    }
}

template <class Load>
void FarmManager::RemoveById(std::vector<engine::Ref<engine::GameObject>>& live, std::vector<Load>& saved,
                             const std::optional<std::string>& guid, bool vehicle)
{
    // Live object i and record i share one GUID, so the record names the pair even when its object is
    // missing.
    for (std::size_t i = 0; i < saved.size(); ++i)
    {
        const std::optional<std::string>* id = nullptr;
        if constexpr (std::is_same_v<Load, SeedLoad>)
            id = &saved[i].guid;
        else
            id = &saved[i].Guid;
        if (*id != guid)
            continue;
        if (i < live.size())
        {
            if (engine::GameObject* g = live[i].get(); vehicle && g && SaveHooks::Get().unregisterVehicle)
                SaveHooks::Get().unregisterVehicle(*g);
            live.erase(live.begin() + static_cast<std::ptrdiff_t>(i));
        }
        saved.erase(saved.begin() + static_cast<std::ptrdiff_t>(i));
        return;
    }
}

void FarmManager::RemoveVehicleItemById(const std::optional<std::string>& guid)
{
    RemoveById(vehicles, gameData.vehiclesLoad, guid, true);
}

void FarmManager::RemoveImplementItemById(const std::optional<std::string>& guid)
{
    RemoveById(trailerImplementStats, gameData.traillersLoad, guid, false);
}

void FarmManager::RemoveFoodItemById(const std::optional<std::string>& guid)
{
    RemoveById(foodsLoadeds, gameData.foodsLoad, guid, false);
}

void FarmManager::RemoveSeedItemById(const std::optional<std::string>& guid)
{
    RemoveById(seedsLoadeds, gameData.seedsLoad, guid, false);
}

// ---------------------------------------------------------------------------------------------------------
// Phone options

std::string FarmManager::RowCropLabel(PlanterType mode)
{
    const char* word = mode == PlanterType::SimpleRowCrop ? "Simplificado"
                       : mode == PlanterType::RowCrop     ? "Completo"
                                                          : "Desligado";
    return std::string("Implementos - <color=green> RowCrop: ") + word;
}

std::string FarmManager::MirrorsLabel(bool on)
{
    return std::string("Veículos - <color=green>Retrovisores: ") + (on ? "Ligado" : "Desligado");
}

void FarmManager::SetRowCropMode()
{
    switch (gameData.planterType)
    {
    case PlanterType::NoRowCrop:
        gameData.planterType = PlanterType::SimpleRowCrop;
        break;
    case PlanterType::SimpleRowCrop:
        gameData.planterType = PlanterType::RowCrop;
        break;
    default:
        gameData.planterType = PlanterType::NoRowCrop;
        break;
    }
    if (SaveHooks::Get().setRowCropLabel)
        SaveHooks::Get().setRowCropLabel(RowCropLabel(gameData.planterType));
}

void FarmManager::SetVehiclesMirrors()
{
    gameData.enableMirros = !gameData.enableMirros;
    if (SaveHooks::Get().setMirrorsLabel)
        SaveHooks::Get().setMirrorsLabel(MirrorsLabel(gameData.enableMirros));
}

void FarmManager::SetReflectionProbeIntensity(float intensity)
{
    if (engine::ReflectionProbe* probe = reflectionProbeMain.get())
        probe->intensity = intensity;
    else
        engine::Log::Warning("FarmManager: no main reflection probe; the intensity " + std::to_string(intensity) +
                             " is not applied");
}

// ---------------------------------------------------------------------------------------------------------
// Full save

void FarmManager::SaveTerrainData()
{
    if (saveRun_.running())
    {
        // Two interleaved runs would spawn the defaults twice and clear isSaving early.
        saveAgain_ = true;
        return;
    }
    saveRun_ = StartCoroutine(SaveRoutine());
}

void FarmManager::OnGUI()
{
    if (!saveRefusal_.empty())
        engine::GUI::Label(engine::Rect(10.0f, 10.0f, static_cast<float>(engine::Screen::width - 20), 40.0f),
                           saveRefusal_);
    if (!isSaving)
        return;
    const engine::Rect rect(static_cast<float>(engine::Screen::width / 2 - 5),
                            static_cast<float>(engine::Screen::height / 2 - 5), 400.0f, 40.0f);
    engine::GUI::Label(rect, engine::Format("Salvando... {0}%", engine::Mathf::RoundToInt(saveProgress * 100.0f)));
}

void FarmManager::CaptureSeedBags()
{
    const std::size_t n = std::min(gameData.seedsLoad.size(), seedsLoadeds.size());
    for (std::size_t i = 0; i < n; ++i)
    {
        engine::GameObject* g = seedsLoadeds[i].get();
        auto* face = g ? g->GetComponent<ISavedSeedBag>() : nullptr;
        if (!face)
            continue;
        SeedLoad& rec = gameData.seedsLoad[i];
        SetPose(*g, rec.position, rec.rotation);
        rec.seedType = face->CurrentLoad();
        if (!rec.seedType)
            rec.seedType = std::make_shared<SeedType>();
    }
}

void FarmManager::CapturePlayer()
{
    engine::GameObject* player = playerController.get();
    if (!player)
        return;
    SaveHooks& hooks = SaveHooks::Get();
    if (!player->activeInHierarchy() && hooks.exitVehicle)
        hooks.exitVehicle();
    if (auto* face = player->GetComponent<ISavedPlayer>())
        if (auto rec = face->PlayerRecord())
            gameData.playerData = std::move(rec);
    if (!gameData.playerData)
        gameData.playerData = std::make_shared<PlayerData>();
    if (hooks.currentWallet)
        gameData.playerData->wallet = hooks.currentWallet();
    SetPose(*player, gameData.playerData->position, gameData.playerData->rotation);
}

std::optional<std::string> FarmManager::SiloGuidFor(const ISavedSilo& silo, std::vector<SiloStats>& remembered,
                                                    std::vector<bool>& used, const std::vector<std::string>& given)
{
    // Each remembered record is taken once: by the silo's own identity first, then by name. Two silos of
    // one name thus keep two identities, and a load gives each its own grain back.
    auto take = [&](auto&& test) -> std::optional<std::string>
    {
        for (std::size_t i = 0; i < remembered.size(); ++i)
            if (!used[i] && remembered[i].GUID && test(remembered[i]))
            {
                used[i] = true;
                return remembered[i].GUID;
            }
        return std::nullopt;
    };
    const std::optional<std::string> own = silo.SiloGuid();
    std::optional<std::string> guid;
    if (own)
        guid = take([&](const SiloStats& r) { return r.GUID == own; });
    if (!guid)
        guid = take([&](const SiloStats& r) { return r.name == silo.SiloName(); });
    if (!guid || guid->empty() || std::find(given.begin(), given.end(), *guid) != given.end())
        guid = engine::NewGuid();
    return guid;
}

engine::Routine FarmManager::SaveRoutine()
{
    QuitHold hold;
    do
    {
        saveAgain_ = false;
        SaveHooks& hooks = SaveHooks::Get();
        auto advance = [this]()
        {
            ++saveStep_;
            saveProgress = static_cast<float>(saveStep_) / static_cast<float>(kTotalSaveSteps);
        };

        // 1. Every saved map runs at 12 after its first save.
        if (WeatherManager* clock = WeatherManager::Instance.get())
            clock->timeMultiplier = 12.0f;
        isSaving = true;
        saveProgress = 0.0f;
        saveStep_ = 0;

        // 2-4. A new map's default objects, one per frame. Each live default takes its record's GUID (a
        // record without one gets a new one), so the pair keeps one identity from the first session on.
        struct Defaults
        {
            ProductKind kind;
            std::size_t records;
        };
        const Defaults kinds[] = {{ProductKind::Vehicle, gameData.vehiclesLoad.size()},
                                  {ProductKind::Implement, gameData.traillersLoad.size()},
                                  {ProductKind::Food, gameData.foodsLoad.size()},
                                  {ProductKind::Seed, gameData.seedsLoad.size()}};
        for (const Defaults& d : kinds)
        {
            if (LiveList(d.kind)->empty() && d.records > 0)
                for (std::size_t i = 0; i < d.records; ++i)
                {
                    StoreItem line;
                    engine::Vector3 position, rotation;
                    std::optional<std::string>* guid = nullptr;
                    auto take = [&](auto& records)
                    {
                        if (i >= records.size())
                            return;
                        auto& r = records[i];
                        line.itemName = r.prefabName.value_or("");
                        line.itemCategory = r.category.value_or("");
                        position = r.position;
                        rotation = r.rotation;
                        guid = &r.Guid;
                    };
                    if (d.kind == ProductKind::Vehicle)
                        take(gameData.vehiclesLoad);
                    else if (d.kind == ProductKind::Implement)
                        take(gameData.traillersLoad);
                    else if (d.kind == ProductKind::Seed)
                    {
                        // A default sack keeps the scene's load; it is spawned here like the other defaults, or
                        // a new map would show its sacks only from the second session on.
                        if (i < gameData.seedsLoad.size())
                        {
                            SeedLoad& r = gameData.seedsLoad[i];
                            line.itemName = r.prefabName.value_or("");
                            line.itemCategory = r.category.value_or("");
                            line.seedType = r.seedType;
                            position = r.position;
                            rotation = r.rotation;
                            guid = &r.guid;
                        }
                    }
                    else
                    {
                        take(gameData.foodsLoad);
                        // The line has no food details of its own; the record's values are the default's.
                        if (guid && gameData.foodsLoad[i].foodStats)
                            line.foodDetails = *gameData.foodsLoad[i].foodStats;
                    }
                    if (!guid)
                        break; // the list shrank while the defaults were spawning
                    if (!*guid || (*guid)->empty())
                        *guid = engine::NewGuid();
                    const std::optional<std::string> id = *guid;
                    SpawnProduct(line, position, rotation, false, id, false, i);
                    if (SpreadOverFrames())
                        co_await engine::NextFrame{};
                }
            if (d.kind != ProductKind::Seed) // default sacks belong to the seed-bag step below
                advance();
        }

        // 5. Seed bags, all in one frame.
        CaptureSeedBags();
        advance();
        if (SpreadOverFrames())
            co_await engine::NextFrame{};

        // 6. Crops, then the index map, awaited to its end.
        if (hooks.saveCultureData)
            hooks.saveCultureData();
        if (hooks.saveMapItems)
            hooks.saveMapItems();
        if (hooks.saveTextureToBytes)
            co_await hooks.saveTextureToBytes();

        // 7. The player, taken out of a vehicle first so its own place is recorded.
        advance();
        CapturePlayer();
        advance();
        if (SpreadOverFrames())
            co_await engine::NextFrame{};

        // 8-10. One object per frame. The lists are re-measured each time: items may go while this runs.
        for (std::size_t i = 0; i < gameData.vehiclesLoad.size(); ++i)
        {
            if (engine::GameObject* g = i < vehicles.size() ? vehicles[i].get() : nullptr)
            {
                VehicleLoad& rec = gameData.vehiclesLoad[i];
                SetPose(*g, rec.position, rec.rotation);
                if (auto* face = g->GetComponent<ISavedVehicle>())
                    face->CaptureRecord(rec);
            }
            if (SpreadOverFrames())
                co_await engine::NextFrame{};
        }
        advance();
        for (std::size_t i = 0; i < gameData.traillersLoad.size(); ++i)
        {
            if (engine::GameObject* g = i < trailerImplementStats.size() ? trailerImplementStats[i].get() : nullptr)
            {
                TrailerLoad& rec = gameData.traillersLoad[i];
                SetPose(*g, rec.position, rec.rotation);
                if (auto* face = g->GetComponent<ISavedImplement>())
                    face->CaptureRecord(rec);
            }
            if (SpreadOverFrames())
                co_await engine::NextFrame{};
        }
        advance();
        for (std::size_t i = 0; i < gameData.foodsLoad.size(); ++i)
        {
            if (engine::GameObject* g = i < foodsLoadeds.size() ? foodsLoadeds[i].get() : nullptr)
                SetPose(*g, gameData.foodsLoad[i].position, gameData.foodsLoad[i].rotation);
            if (SpreadOverFrames())
                co_await engine::NextFrame{};
        }
        advance();

        // 11. Silos: the record shares the live silo's list from now on.
        {
            std::vector<SiloStats> remembered = std::move(gameData.siloStats);
            gameData.siloStats.clear();
            std::vector<bool> used(remembered.size(), false);
            std::vector<std::string> given;
            std::vector<engine::Ref<ISavedSilo>> silos;
            for (ISavedSilo* s : engine::FindObjectsOfType<ISavedSilo>())
                silos.emplace_back(s);
            for (const auto& ref : silos)
            {
                ISavedSilo* silo = ref.get();
                if (!silo)
                    continue;
                std::optional<std::string> guid = SiloGuidFor(*silo, remembered, used, given);
                given.push_back(*guid);
                silo->SetSiloGuid(guid);
                std::shared_ptr<SeedTypeList> contents = silo->SiloContents();
                if (!contents)
                {
                    contents = std::make_shared<SeedTypeList>();
                    silo->SetSiloContents(contents);
                }
                SiloStats rec;
                rec.name = silo->SiloName();
                rec.GUID = guid;
                rec.seedTypes = contents;
                gameData.siloStats.push_back(std::move(rec));
                if (SpreadOverFrames())
                    co_await engine::NextFrame{};
            }
        }

        // 12. Clock.
        if (WeatherManager* clock = WeatherManager::Instance.get())
        {
            gameData.weatherStats.hour = clock->hour;
            gameData.weatherStats.minute = clock->minutes;
            gameData.weatherStats.currentDay = clock->currentDay;
            gameData.weatherStats.timeMultiplier = clock->timeMultiplier;
        }
        else
            gameData.weatherStats.timeMultiplier = 12.0f;

        // 13. Livestock groups.
        if (hooks.saveAnimalsGroup)
            hooks.saveAnimalsGroup();

        // 14. The one write; a run that stops before it leaves the previous file as it was. The tree is
        // turned into JSON a field per frame and the disk work (text, flush, rename) runs off the frame
        // loop, so a large farm never stalls a frame. Nothing else keeps keys in this file.
        advance();
        engine::Json tree = engine::Json::object();
        {
            // The long lists are copied first (records are small, their loads shared), so an item removed
            // meanwhile cannot shift the part still to be written.
            const GameData snapshot = gameData;
            engine::WriteContext context;
            for (const engine::FieldDesc* field : engine::TypeOf<GameData>().AllFields())
            {
                engine::Json& out = tree[field->name];
                std::size_t next = 0;
                auto chunk = [&]() -> bool
                {
                    if (field->name == "vehiclesLoad")
                        return WriteChunk(snapshot.vehiclesLoad, out, next, context);
                    if (field->name == "traillersLoad")
                        return WriteChunk(snapshot.traillersLoad, out, next, context);
                    if (field->name == "foodsLoad")
                        return WriteChunk(snapshot.foodsLoad, out, next, context);
                    if (field->name == "seedsLoad")
                        return WriteChunk(snapshot.seedsLoad, out, next, context);
                    if (field->name == "siloStats")
                        return WriteChunk(snapshot.siloStats, out, next, context);
                    field->write(&snapshot, out, context);
                    return true;
                };
                while (!chunk())
                    if (SpreadOverFrames())
                        co_await engine::NextFrame{};
            }
            if (SpreadOverFrames())
                co_await engine::NextFrame{};
        }
        bool written = false;
        if (!saveRefusal_.empty())
            engine::Log::Warning("Game state not saved: " + saveRefusal_);
        else
        {
            engine::Json document = engine::Json::object();
            document[GameData::kKey] = std::move(tree);
            std::future<bool> writing =
                std::async(std::launch::async,
                           [path = GameData::FilePath(MapFolderName()), doc = std::move(document)]() mutable
                           {
                               // Taken out of the task so the tree is freed here, not by the frame that reads the
                               // result.
                               const engine::Json local = std::move(doc);
                               return engine::JsonFile::Write(path, local);
                           });
            co_await engine::WaitUntil(
                [&writing]
                {
                    // While quitting, frames may run far faster than the disk; the last save must not be cut off.
                    // A lockstep run ends the write in this frame, so its replay ends it on the same one.
                    engine::Runtime* rt = engine::Runtime::Current();
                    if (rt && (rt->quitting() || rt->options().lockstep))
                        writing.wait();
                    return writing.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
                });
            written = writing.get();
        }

        // 15.
        saveProgress = 1.0f;
        if (written)
        {
            engine::Log::Info("Game state saved in " + GameData::FilePath(MapFolderName()));
            engine::Toast::Show("Jogo salvo com sucesso!");
        }
        else if (!saveRefusal_.empty())
            engine::Toast::Show("<color=red>" + saveRefusal_ + "</color>");
        else
            engine::Toast::Show("<color=red>Não foi possível salvar o jogo!</color>");
        isSaving = saveAgain_;
    } while (saveAgain_);
}
