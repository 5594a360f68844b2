#pragma once
#include <memory>
#include <optional>
#include <string>

#include "core/FoodStats.h"
#include "core/SeedType.h"
#include "engine/math/Vector3.h"
#include "engine/reflect/TypeInfo.h"

/// A saved vehicle. A purchase fills fuel 50 and oil 1; the record itself starts at zero.
struct VehicleLoad
{
    static constexpr const char* kTypeName = "VehicleLoad";
    std::optional<std::string> prefabName; ///< catalogue template; the spawned copy bears this name
    std::optional<std::string> category;   ///< store category path (contains "Vehicles")
    engine::Vector3 position;
    engine::Vector3 rotation; ///< Euler degrees
    float fuel = 0.0f;
    float oil = 0.0f;
    int workedHours = 0;
    float damage = 0.0f;
    bool isOwned = false;
    std::shared_ptr<SeedType> seedType_Harvest; ///< a combine's tank; null for other vehicles
    std::optional<std::string> Guid;

    static void Reflect(engine::TypeInfo<VehicleLoad>& type);
};

/// A saved trailer or implement.
struct TrailerLoad
{
    static constexpr const char* kTypeName = "TrailerLoad";
    std::optional<std::string> prefabName;
    std::optional<std::string> category;
    engine::Vector3 position;
    engine::Vector3 rotation;
    float damage = 0.0f;
    std::shared_ptr<SeedType> seedType; ///< its load, shared with the live implement
    bool isOwned = false;
    std::optional<std::string> Guid;

    static void Reflect(engine::TypeInfo<TrailerLoad>& type);
};

/// A saved animal-food or ammunition item.
struct FoodLoad
{
    static constexpr const char* kTypeName = "FoodLoad";
    std::optional<std::string> prefabName;
    std::optional<std::string> category;
    engine::Vector3 position;
    engine::Vector3 rotation;
    std::shared_ptr<FoodStats> foodStats;
    std::optional<std::string> Guid;

    static void Reflect(engine::TypeInfo<FoodLoad>& type);
};

/// A saved seed bag. Its identity key is spelled in lower case, unlike the other records.
struct SeedLoad
{
    static constexpr const char* kTypeName = "SeedLoad";
    std::optional<std::string> prefabName;
    std::optional<std::string> category;
    engine::Vector3 position;
    engine::Vector3 rotation;
    std::shared_ptr<SeedType> seedType; ///< the bag's contents
    std::optional<std::string> guid;

    static void Reflect(engine::TypeInfo<SeedLoad>& type);
};
