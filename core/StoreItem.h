#pragma once
#include <memory>
#include <optional>
#include <string>

#include "core/FoodStats.h"
#include "core/SeedType.h"
#include "engine/reflect/TypeInfo.h"

/// One line of a shop's catalogue (set in the scene). The game state also builds lines to spawn defaults.
struct StoreItem
{
    static constexpr const char* kTypeName = "StoreItem";
    enum class ItemType
    {
        Vehicle = 0,
        Implement = 1,
        Food = 2,
        Seed = 3
    };

    std::string itemName; ///< catalogue template name
    std::string storeName;
    std::string itemCategory; ///< its words "Vehicles", "Implements", "Food", "Ammo", "Seed" decide the set-up
    std::string iconPath;
    int itemPrice = 0;
    ItemType itemType = ItemType::Vehicle;
    std::string itemBrand;
    int itemWeight = 0;
    int itemHP = 0;
    int itemCapacity = 0;
    int itemFuelLiters = 0;
    int itemConsumo = 0;
    int rentDailyCoast = 0;
    FoodStats foodDetails;
    std::shared_ptr<SeedType> seedType;

    static void Reflect(engine::TypeInfo<StoreItem>& type);
};
