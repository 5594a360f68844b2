#pragma once
#include <string>
#include <vector>

#include "core/SeedType.h"
#include "engine/math/Vector3.h"
#include "engine/reflect/TypeInfo.h"
#include "engine/runtime/Routine.h"
#include "engine/scene/Component.h"

/// One record of the map-item file: the base fields every kind has, and the fields of its kind.
struct MapItem
{
    enum class Type
    {
        CarMove = 0,
        HarvestCutterQuorvane = 1,
        Trailler_Quorvane = 2,
        PlanterQuorvane = 3,
        FarmStock = 4,
        Platform = 5,
        MilkMachine = 6,
    };

    Type mapItemType = Type::CarMove;
    std::string name;
    std::string rootCategory = "Vehicles";
    std::string category = "Cars";
    engine::Vector3 position;
    engine::Vector3 rotation; ///< Euler degrees, each 0..360
    std::string guid;
    bool isMod = false;
    bool loadFromScene = false;
    // HarvestCutterQuorvane
    std::string productName;
    float amount = 0.0f;
    // PlanterQuorvane
    std::vector<SeedType> seedTypes;
    // Platform
    std::string connectedToItemName;
    std::string connectedToItemGuid;

    engine::Json ToJson() const;
    /// False for a record that is not an object or names no kind this game knows.
    static bool FromJson(const engine::Json& in, MapItem& out);
};

/// The map-item save road beside the full save: the placed platforms and planters go to MapItems.json with
/// the legacy plant list; a map opened again puts each saved platform back on the machine it was mounted on.
class MapManager : public engine::Behaviour
{
    ENGINE_COMPONENT(MapManager, engine::Behaviour)
  public:
    static inline engine::Ref<MapManager> Instance;
    static constexpr const char* kFile = "MapItems.json";
    static constexpr const char* kKey = "MapItems";
    static constexpr float kLoadDelay = 2.0f;

    std::vector<MapItem> mapItems;

    static void Reflect(engine::TypeInfo<MapManager>& type);

    /// The general save (also the key J): the items, then the legacy plant list, the splat picture and the
    /// clock's Weather.json.
    void SaveAll();
    /// The full save's part of it, all in this call: the items and the legacy plant list.
    bool WriteItemsAndPlants();
    /// Fills mapItems from the scene's platforms and planters.
    void GatherItems();
    /// Reads MapItems.json into mapItems; false when it is missing or unreadable.
    bool LoadData();
    /// Puts every saved platform back on the machine it was mounted on.
    void RestorePlatforms();

    std::string ItemsFile() const;

  protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

  private:
    bool WriteItems();
    engine::Routine GeneralSave();
    engine::Routine LoadRoutine();
    void Restore();
    bool restorePending_ = false;
};
