#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/PlayerData.h"
#include "core/SeedType.h"
#include "core/SilageMap.h"
#include "core/WorldItemLoads.h"
#include "engine/reflect/TypeInfo.h"

/// The clock as saved. Its own defaults are zero; a new game-state tree starts it at 07:00, multiplier 60.
struct WeatherStats
{
    static constexpr const char* kTypeName = "WeatherStats";
    int hour = 0;                ///< 0..23
    int minute = 0;              ///< 0..59
    int currentDay = 0;          ///< day of the 48-day year
    float timeMultiplier = 0.0f; ///< game seconds per real second

    static void Reflect(engine::TypeInfo<WeatherStats>& type);
};

/// One silo's saved contents.
struct SiloStats
{
    static constexpr const char* kTypeName = "SiloStats";
    std::optional<std::string> name; ///< the silo's scene-set name
    std::optional<std::string> GUID;
    std::shared_ptr<SeedTypeList> seedTypes = std::make_shared<SeedTypeList>(); ///< shared with the live silo

    static void Reflect(engine::TypeInfo<SiloStats>& type);
};

/// The whole per-map game state, written under one key of GameData.qxv. Field names are the file's keys.
struct GameData
{
    static constexpr const char* kTypeName = "GameData";
    bool enableMirros = false;
    PlanterType planterType = PlanterType::NoRowCrop;
    bool TireDieCultures = false;
    bool ShowMobileButtons = true;
    std::shared_ptr<SilageDictionary> silageMaps = std::make_shared<SilageDictionary>();
    std::vector<SiloStats> siloStats;
    std::shared_ptr<PlayerData> playerData = std::make_shared<PlayerData>();
    std::vector<VehicleLoad> vehiclesLoad;
    std::vector<TrailerLoad> traillersLoad;
    std::vector<FoodLoad> foodsLoad;
    std::vector<SeedLoad> seedsLoad;
    WeatherStats weatherStats{7, 0, 0, 60.0f};

    static void Reflect(engine::TypeInfo<GameData>& type);

    /// The file of a map's game state inside the persistent data folder (the map folder is made on demand).
    static std::string FilePath(const std::string& mapName);
    static constexpr const char* kKey = "GameData";
};
