/*
 * Works out a burn rate from the engine's load and takes each frame's share of it from the tank.
 * Consume does both and raises the event when the tank empties; RatePerHour holds the formula
 * alone.
 */
#include "vehicles/FuelModule.h"

#include <algorithm>

#include "engine/math/Mathf.h"
#include "engine/runtime/Time.h"

using namespace engine;

void FuelModule::Reflect(TypeInfo<FuelModule>& type)
{
    type.Field("amount", &FuelModule::amount)
        .Field("capacity", &FuelModule::capacity)
        .Field("consumptionMultiplier", &FuelModule::consumptionMultiplier)
        .Field("efficiency", &FuelModule::efficiency)
        .Field("idleConsumption", &FuelModule::idleConsumption)
        .Field("maxConsumptionPerHour", &FuelModule::maxConsumptionPerHour)
        .Field("onOutOfFuel", &FuelModule::onOutOfFuel);
}

float FuelModule::RatePerHour(float maxPower, float generatedPower, float efficiency, float idleConsumption,
                              float consumptionMultiplier)
{
    const float atFullLoad = maxPower / 10.0f * Mathf::Clamp01(1.0f - efficiency);
    // A maxPower of 100 at efficiency 0.45 burns 5.5 litres per hour at full load and 2.75 at
    // half. An idle share of 0.1 keeps the rate at 0.55 or more.
    const float load = maxPower > 0.0f ? generatedPower / maxPower : 0.0f;
    return consumptionMultiplier * std::max(load * atFullLoad, idleConsumption * atFullLoad);
}

void FuelModule::Consume(bool engineRuning, float maxPower, float generatedPower, float /*currentSpeed*/)
{
    const float before = amount;
    if (!engineRuning)
        consumptionPerHour = 0.0f;
    else
    {
        maxConsumptionPerHour = maxPower / 10.0f * Mathf::Clamp01(1.0f - efficiency);
        consumptionPerHour = RatePerHour(maxPower, generatedPower, efficiency, idleConsumption, consumptionMultiplier);
        amount = std::clamp(amount - Time::deltaTime * consumptionPerHour / 3600.0f, 0.0f, capacity);
    }
    // The clamp returns exactly 0, so equality is enough. Testing the earlier amount limits the
    // event to the call that empties the tank.
    if (amount == 0.0f && before > 0.0f)
        onOutOfFuel.Invoke();
}

float FuelModule::FillFraction() const { return capacity > 0.0f ? Mathf::Clamp01(amount / capacity) : 0.0f; }
