#pragma once
#include "engine/runtime/Event.h"
#include "engine/scene/Component.h"

/// A vehicle's diesel tank: burns by the engine's load while it runs and says once when it runs dry.
class FuelModule : public engine::Behaviour
{
    ENGINE_COMPONENT(FuelModule, engine::Behaviour)
  public:
    float amount = 50.0f; ///< litres; saved as the vehicle's fuel
    float capacity = 50.0f;
    float consumptionMultiplier = 1.0f;
    float efficiency = 0.45f; ///< 0..1; higher burns less
    float idleConsumption = 0.1f;
    float maxConsumptionPerHour = 20.0f; ///< recomputed from the power on every use
    engine::PersistentEvent onOutOfFuel;
    float consumptionPerHour = 0.0f;

    static void Reflect(engine::TypeInfo<FuelModule>& type);

    /// Litres per hour at a load: power / 10 x (1 - efficiency) at full load, never below the idle share.
    /// A power of 0 burns nothing (the load has no meaning without one).
    static float RatePerHour(float maxPower, float generatedPower, float efficiency, float idleConsumption,
                             float consumptionMultiplier);

    /// One frame of use (frame time of Time::deltaTime).
    void Consume(bool engineRuning, float maxPower, float generatedPower, float currentSpeed);
    float FillFraction() const;
    bool HasFuel() const { return amount > 0.0f; }
};
