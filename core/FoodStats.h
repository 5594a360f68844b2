#pragma once
#include <optional>
#include <string>

#include "engine/reflect/TypeInfo.h"

/// Kind of an animal food (or of a trough); saved as its number. The livestock groups name it as their own.
enum class FoodType
{
    FishFood = 0,
    ShrimpFood = 1,
    PigFood = 2,
    ChickenFood = 3,
    CowFood = 4,
    SheepFood = 5,
    None = 6
};

/// What a food or ammunition item holds.
struct FoodStats
{
    static constexpr const char* kTypeName = "FoodStats";
    std::optional<std::string> foodName;
    FoodType foodType = FoodType::FishFood;
    int foodAmount = 0; ///< kilograms; cartridges for ammunition
    int foodQuality = 0;

    static void Reflect(engine::TypeInfo<FoodStats>& type);
};
