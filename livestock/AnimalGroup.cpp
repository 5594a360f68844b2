/*
 * Holds the rules by which one group eats, ages, produces and is priced. The methods change
 * nothing but the group's own fields; the caller supplies the timing and the number of deaths.
 * Food level drives health on the day tick, and health in turn drives output and price.
 */
#include "livestock/AnimalGroup.h"

#include <algorithm>
#include <cmath>

namespace
{
float Clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }
float ClampHealth(float v) { return std::clamp(v, 0.0f, 100.0f); }
} // namespace

void AnimalGroup::Reflect(engine::TypeInfo<AnimalGroup>& type)
{
    type.Field("animalType", &AnimalGroup::animalType)
        .Field("slotType", &AnimalGroup::slotType)
        .Field("foodType", &AnimalGroup::foodType)
        .Field("quantity", &AnimalGroup::quantity)
        .Field("health", &AnimalGroup::health)
        .Field("age", &AnimalGroup::age)
        .Field("producesGoods", &AnimalGroup::producesGoods)
        .Field("productName", &AnimalGroup::productName)
        .Field("productStock", &AnimalGroup::productStock)
        .Field("basePrice", &AnimalGroup::basePrice)
        .Field("maxPrice", &AnimalGroup::maxPrice)
        .Field("foodQuality", &AnimalGroup::foodQuality)
        .Field("foodAmount", &AnimalGroup::foodAmount)
        .Field("minFoodPerAnimal", &AnimalGroup::minFoodPerAnimal)
        .Field("biomassPerAnimalMin", &AnimalGroup::biomassPerAnimalMin)
        .Field("biomassPerAnimalMax", &AnimalGroup::biomassPerAnimalMax)
        .Field("biomass", &AnimalGroup::biomass)
        .Field("totalDays", &AnimalGroup::totalDays);
}

void AnimalGroup::Feed(float amount, float quality)
{
    // Not capped here: the trough limits the points to what fits before it feeds.
    foodAmount += amount;
    float change = 0.0f;
    if (quality < 0.0f)
    {
        foodQuality = 0.0f;
        change = -1.0f;
    }
    else if (quality > 100.0f)
    {
        foodQuality = 100.0f;
        change = 2.0f;
    }
    else
    {
        foodQuality = quality;
        // Quality 70 or more adds 2 health, 40 up to 70 adds 1, and less costs 1.
        change = quality >= 70.0f ? 2.0f : quality >= 40.0f ? 1.0f : -1.0f;
    }
    health = ClampHealth(health + change);
}

int AnimalGroup::CollectProducts()
{
    if (!producesGoods || productStock <= 0)
        return 0;
    const int taken = productStock;
    productStock = 0;
    return taken;
}

float AnimalGroup::CalculateSellPrice() const
{
    // With base 100, max 300, age 5 and health 80, half the span of 200 times 0.8 adds 80, giving
    // 180.
    const float ageShare = std::min(age / kAdultAgeDays, 1.0f);
    return basePrice + ageShare * (maxPrice - basePrice) * Clamp01(health / 100.0f);
}

bool AnimalGroup::EatOnce(int deaths)
{
    foodAmount -= kFoodPerTick;
    // Exactly 0 is not yet starving. Below that the level keeps falling, so the debt grows with
    // each tick.
    if (foodAmount >= 0.0f)
        return false;
    quantity = std::max(0, quantity - deaths);
    return true;
}

void AnimalGroup::AgeOneDay()
{
    age += 1.0f;
    // A totalDays of 0 or less counts as fully grown, which avoids dividing by zero.
    const float grown = totalDays > 0 ? Clamp01(age / static_cast<float>(totalDays)) : 1.0f;
    // An S-curve centred on half growth: with the default values, day 2 of 4 gives 0.03 + 0.42 / 2
    // = 0.24. It approaches both limits without reaching them.
    biomass =
        biomassPerAnimalMin + (biomassPerAnimalMax - biomassPerAnimalMin) / (1.0f + std::exp(-6.0f * (grown - 0.5f)));
    // Hunger comes before production, so a fall from 52 to 49 halves that same day's output.
    if (foodAmount <= kHungryLevel)
        health = ClampHealth(health - kHungerHealthLoss);
    if (producesGoods)
        productStock += health > 50.0f ? quantity * 2 : quantity;
}

void AnimalGroup::Sanitize()
{
    quantity = std::max(0, quantity);
    health = ClampHealth(health);
    // Negative levels are kept, since they mean a starving group; NaN or infinity would spread
    // through later sums.
    if (!std::isfinite(foodAmount))
        foodAmount = 0.0f;
}
