#pragma once
#include <string>

#include "core/FoodStats.h"
#include "engine/reflect/TypeInfo.h"

/// A number of animals of one kind living in one farm slot: their food level, health, age and the
/// products waiting to be collected. Its field names are the keys of the saved file, in this order.
struct AnimalGroup
{
    static constexpr const char* kTypeName = "AnimalGroup";
    using FoodType = ::FoodType;

    std::string animalType; ///< shown in its row
    std::string slotType;   ///< named by the placement warning only
    FoodType foodType = FoodType::CowFood;
    int quantity = 0;
    float health = 100.0f; ///< 0..100
    float age = 0.0f;      ///< game days
    bool producesGoods = false;
    std::string productName;
    int productStock = 0;
    float basePrice = 0.0f; ///< one animal at age 0
    float maxPrice = 0.0f;  ///< one adult at full health
    float foodQuality = 0.0f;
    float foodAmount = 0.0f;       ///< percent of a full trough; below 0 while the group starves
    float minFoodPerAnimal = 0.1f; ///< kg per animal in a full trough
    float biomassPerAnimalMin = 0.03f;
    float biomassPerAnimalMax = 0.45f;
    float biomass = 0.03f;
    int totalDays = 4; ///< days to adulthood on the growth curve

    static constexpr float kFoodPerTick = 5.0f;
    static constexpr float kHungryLevel = 5.0f;
    static constexpr float kHungerHealthLoss = 3.0f;
    static constexpr float kAdultAgeDays = 10.0f;

    static void Reflect(engine::TypeInfo<AnimalGroup>& type);

    /// Adds food (in percent points of a full trough) and moves health by the food's quality.
    void Feed(float foodAmount, float quality);
    /// The stock for a group that produces, emptied; 0 otherwise (a negative stock stays).
    int CollectProducts();
    /// The price of one animal: the age share (full at 10 days) of the span, times the health share.
    float CalculateSellPrice() const;
    /// The food tick: 5 points eaten; a group below 0 loses `deaths` animals (never below 0). True when
    /// the group starves.
    bool EatOnce(int deaths);
    /// The day tick: older, grown along the curve, hungry ones lose health, producers add to the stock.
    void AgeOneDay();
    /// Kilograms in a full trough for this group.
    float FoodNeeded() const { return minFoodPerAnimal * static_cast<float>(quantity); }
    /// Values a damaged or hand-edited file may hold out of range, brought back into it.
    void Sanitize();
};
