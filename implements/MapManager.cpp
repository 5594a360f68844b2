/*
 * Saves the placed platforms and planters of a map as JSON records and, when the map opens again,
 * remounts the saved platforms. Saving goes from scene objects through GatherItems into mapItems
 * and then to the file; loading fills the same list from the file and matches its records to live
 * platforms. Because both directions share mapItems, restorePending_ makes a pending restore run
 * before a save may rebuild the list. The general save spreads its work over a coroutine, while
 * the full save's part runs in one call.
 */
#include "implements/MapManager.h"

#include <algorithm>
#include <cmath>

#include "core/FarmManager.h"
#include "core/WeatherManager.h"
#include "crops/PlantManager.h"
#include "engine/input/Input.h"
#include "engine/runtime/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/storage/SaveFile.h"
#include "implements/PlanterQuorvane.h"
#include "implements/PlatformHarvester.h"
#include "implements/TrailerImplementStats.h"
#include "implements/Trailler_Quorvane.h"

using namespace engine;

namespace
{
// Brings Euler angles into the record's 0..360 range. fmod keeps the sign of its input, hence the
// added turn: -450 becomes -90 and then 270, while 725 becomes 5.
Vector3 Positive(Vector3 e)
{
    auto wrap = [](float a)
    {
        a = std::fmod(a, 360.0f);
        return a < 0.0f ? a + 360.0f : a;
    };
    return {wrap(e.x), wrap(e.y), wrap(e.z)};
}

Json Vec(const Vector3& v) { return Json::array({v.x, v.y, v.z}); }

// A value that is not an array of exactly three numbers returns before out is touched, so a
// malformed field leaves the caller's default standing.
bool ReadVec(const Json& j, Vector3& out)
{
    if (!j.is_array() || j.size() != 3 || !j[0].is_number() || !j[1].is_number() || !j[2].is_number())
        return false;
    out = {j[0].get<float>(), j[1].get<float>(), j[2].get<float>()};
    return std::isfinite(out.x) && std::isfinite(out.y) && std::isfinite(out.z);
}

// Reads one optional field. A missing key or a value of another JSON type leaves out unchanged: an
// "amount" stored as the text "12" keeps the default 0, and a flag stored as 1 is not taken for
// true.
template <class T> void Take(const Json& j, const char* key, T& out)
{
    if (!j.contains(key))
        return;
    const Json& v = j[key];
    if constexpr (std::is_same_v<T, std::string>)
    {
        if (v.is_string())
            out = v.get<std::string>();
    }
    else if constexpr (std::is_same_v<T, bool>)
    {
        if (v.is_boolean())
            out = v.get<bool>();
    }
    else if (v.is_number() && std::isfinite(v.get<double>()))
        out = v.get<T>();
}

std::string MapFolder()
{
    // Without a farm manager the fixed folder name is used, so ItemsFile gives "Duver
    // Odov/MapItems.json".
    if (FarmManager* fm = FarmManager::instance.get())
        return fm->MapFolderName();
    return "Duver Odov";
}
} // namespace

// ---- records ----

Json MapItem::ToJson() const
{
    Json j = {{"mapItemType", static_cast<int>(mapItemType)},
              {"name", name},
              {"rootCategory", rootCategory},
              {"category", category},
              {"position", Vec(position)},
              {"rotation", Vec(rotation)},
              {"guid", guid},
              {"isMod", isMod},
              {"loadFromScene", loadFromScene}};
    // The base fields above go out for every kind; only these three kinds add fields of their own.
    // A new kind with extra data needs a case here and matching reads in FromJson.
    switch (mapItemType)
    {
    case Type::HarvestCutterQuorvane:
        j["productName"] = productName;
        j["amount"] = amount;
        break;
    case Type::PlanterQuorvane:
        j["seedTypes"] = engine::ToJson(seedTypes);
        break;
    case Type::Platform:
        j["connectedToItemName"] = connectedToItemName;
        j["connectedToItemGuid"] = connectedToItemGuid;
        break;
    default:
        break;
    }
    return j;
}

bool MapItem::FromJson(const Json& in, MapItem& out)
{
    if (!in.is_object() || !in.contains("mapItemType") || !in["mapItemType"].is_number_integer())
        return false;
    const int kind = in["mapItemType"].get<int>();
    // Checked before the cast so that no number outside the enum becomes a Type. MilkMachine (6)
    // is the upper bound, so 7 is refused; a kind added after it must move this bound too.
    if (kind < 0 || kind > static_cast<int>(Type::MilkMachine))
        return false;
    // Filled as a local and moved out at the end, so a refused record leaves the caller's item as
    // it was.
    MapItem m;
    m.mapItemType = static_cast<Type>(kind);
    Take(in, "name", m.name);
    Take(in, "rootCategory", m.rootCategory);
    Take(in, "category", m.category);
    if (in.contains("position"))
        ReadVec(in["position"], m.position);
    if (in.contains("rotation"))
        ReadVec(in["rotation"], m.rotation);
    Take(in, "guid", m.guid);
    Take(in, "isMod", m.isMod);
    Take(in, "loadFromScene", m.loadFromScene);
    // Fields of specific kinds are read whatever the kind is, since an absent key simply keeps its
    // default.
    Take(in, "productName", m.productName);
    Take(in, "amount", m.amount);
    if (in.contains("seedTypes"))
        engine::FromJson(in["seedTypes"], m.seedTypes);
    Take(in, "connectedToItemName", m.connectedToItemName);
    Take(in, "connectedToItemGuid", m.connectedToItemGuid);
    out = std::move(m);
    return true;
}

// ---- the manager ----

void MapManager::Reflect(TypeInfo<MapManager>& type) { type.Method("SaveAll", &MapManager::SaveAll); }

void MapManager::Awake() { Instance = this; }

void MapManager::OnDestroy()
{
    // Clears the shared reference only if it still points here; another manager that woke later
    // has replaced it and must stay reachable.
    if (Instance.get() == this)
        Instance = nullptr;
}

std::string MapManager::ItemsFile() const { return MapFolder() + "/" + kFile; }

void MapManager::Start() { StartCoroutine(LoadRoutine()); }

void MapManager::Update()
{
    if (Input::GetKeyDown(KeyCode::J))
        SaveAll();
}

void MapManager::GatherItems()
{
    // A save before the saved mounts were put back would write them as unmounted.
    if (restorePending_)
        Restore();
    // The list is rebuilt from the live scene on each gather, so objects that have since been
    // removed drop out of the next file.
    mapItems.clear();
    std::vector<GameObject*> objects;
    for (PlatformComponent* p : FindObjectsOfType<PlatformComponent>())
        objects.push_back(p->gameObject());
    // An object carrying both components is entered once here, yet can still yield two records
    // below, one per component.
    for (PlanterQuorvane* p : FindObjectsOfType<PlanterQuorvane>())
        if (std::find(objects.begin(), objects.end(), p->gameObject()) == objects.end())
            objects.push_back(p->gameObject());
    // Sorting by sequence gives one common order instead of all platforms followed by all
    // planters.
    std::sort(objects.begin(), objects.end(),
              [](const GameObject* a, const GameObject* b) { return a->sequence() < b->sequence(); });
    for (GameObject* g : objects)
    {
        auto base = [&](MapItem::Type kind, const std::string& root, const std::string& cat)
        {
            MapItem m;
            m.mapItemType = kind;
            m.name = g->name();
            m.rootCategory = root;
            m.category = cat;
            m.position = g->transform()->position();
            m.rotation = Positive(g->transform()->eulerAngles());
            m.guid = PlatformComponent::GuidOf(*g);
            return m;
        };
        auto* planter = g->GetComponent<PlanterQuorvane>();
        // A planter is recorded only when a Trailler_Quorvane sits on the same object.
        if (planter && g->GetComponent<Trailler_Quorvane>())
            mapItems.push_back(base(MapItem::Type::PlanterQuorvane, planter->rootCategory, planter->category));
        if (auto* platform = g->GetComponent<PlatformComponent>())
        {
            MapItem m = base(MapItem::Type::Platform, platform->rootCategory, platform->category);
            m.connectedToItemName = platform->connectedToItemName;
            m.connectedToItemGuid = platform->connectedToItemGuid;
            mapItems.push_back(std::move(m));
        }
    }
}

bool MapManager::WriteItems()
{
    Json list = Json::array();
    for (const MapItem& m : mapItems)
        list.push_back(m.ToJson());
    return SaveFile::SaveJson(ItemsFile(), kKey, list);
}

bool MapManager::WriteItemsAndPlants()
{
    GatherItems();
    bool ok = WriteItems();
    // The plant write stands left of && so that it runs even when the items failed; the result is
    // true only if both succeeded.
    if (PlantManager* plants = PlantManager::Instance.get())
        ok = plants->WritePlantData() && ok;
    return ok;
}

void MapManager::SaveAll() { StartCoroutine(GeneralSave()); }

Routine MapManager::GeneralSave()
{
    // The scene is read at the moment of the request, and the file is written a second later from
    // mapItems. Positions in it are those of the request, unless something else refills the list
    // during the wait.
    GatherItems();
    co_await WaitForSeconds{1.0f};
    WriteItems();
    if (PlantManager* plants = PlantManager::Instance.get())
    {
        // The coroutine resumes only after the plant save has finished, so the splat picture and
        // the clock file come after it.
        co_await plants->SavePlantData();
        plants->SaveSplatMapLocal(true);
    }
    if (WeatherManager* clock = WeatherManager::Instance.get())
    {
        Json w = {{"hour", clock->hour}, {"minute", clock->minutes}, {"currentDay", clock->currentDay}};
        SaveFile::SaveJson(MapFolder() + "/Weather.json", "Weather", w);
    }
}

bool MapManager::LoadData()
{
    Json list;
    if (!SaveFile::LoadJson(ItemsFile(), kKey, list))
    {
        Log::Warning("Arquivo JSON não encontrado.");
        return false;
    }
    // Cleared only once the file has been read: a failed read keeps the former list, whereas a
    // file of the wrong shape leaves it empty.
    mapItems.clear();
    if (!list.is_array())
    {
        Log::Warning("[MapManager] " + ItemsFile() + ": \"MapItems\" is not a list; no item is restored");
        return false;
    }
    // Records are judged one at a time, so a bad one costs only itself and the rest still load.
    for (const Json& j : list)
    {
        MapItem m;
        if (MapItem::FromJson(j, m))
            mapItems.push_back(std::move(m));
        else
            Log::Warning("[MapManager] " + ItemsFile() + ": a record of no known kind is skipped");
    }
    return true;
}

void MapManager::RestorePlatforms()
{
    std::vector<PlatformComponent*> live = FindObjectsOfType<PlatformComponent>();
    // Marks platforms already claimed by a record. With two records and two live platforms all
    // named "Header" and no guid match, the first record takes the first platform and the second
    // takes the other, instead of both landing on one.
    std::vector<bool> used(live.size(), false);
    for (const MapItem& m : mapItems)
    {
        if (m.mapItemType != MapItem::Type::Platform || m.connectedToItemName.empty())
            continue;
        // The platform itself: its record's identity, else the first of its name (in any letter case).
        PlatformComponent* platform = nullptr;
        // The guid pass runs first because names can repeat. An empty guid never matches, which
        // leaves such records to the name pass below.
        for (std::size_t i = 0; i < live.size() && !platform; ++i)
            if (!used[i] && !m.guid.empty() && PlatformComponent::GuidOf(*live[i]->gameObject()) == m.guid)
                platform = live[i], used[i] = true;
        auto lower = [](std::string s)
        {
            std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
            return s;
        };
        for (std::size_t i = 0; i < live.size() && !platform; ++i)
            if (!used[i] && lower(live[i]->gameObject()->name()) == lower(m.name))
                platform = live[i], used[i] = true;
        if (!platform)
        {
            Log::Error("Erro ao carregar prefab: " + m.rootCategory + "/" + m.category + "/" + m.name +
                       " não encontrado.");
            continue;
        }
        // Both fields are set before ConnectoTo, which is handed only the name.
        platform->connectedToItemName = m.connectedToItemName;
        platform->connectedToItemGuid = m.connectedToItemGuid;
        platform->ConnectoTo(m.connectedToItemName);
    }
}

void MapManager::Restore()
{
    // Dropped before the work starts, so the restore runs once, whether the load routine or an
    // early GatherItems gets here first.
    restorePending_ = false;
    Log::Info("Carregando Configurações...");
    if (LoadData())
        RestorePlatforms();
}

Routine MapManager::LoadRoutine()
{
    // Set before the wait. A save one second after the start finds it true and restores first;
    // when the wait ends the flag is false and the second restore is skipped.
    restorePending_ = SaveFile::FileExists(ItemsFile());
    // The game state spawns the saved machines at its own start; they are all there after this wait.
    co_await WaitForSeconds{kLoadDelay};
    if (restorePending_)
        Restore();
}
