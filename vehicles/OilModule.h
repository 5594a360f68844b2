#pragma once
#include "engine/runtime/Event.h"
#include "engine/scene/Component.h"

/// A vehicle's engine oil: used and worn while the engine runs; spent oil damages the engine once.
class OilModule : public engine::Behaviour
{
    ENGINE_COMPONENT(OilModule, engine::Behaviour)
  public:
    float amount = 1.0f; ///< litres; saved as the vehicle's oil
    float oilCapacity = 4.0f;
    float oilQuality = 1.0f;
    float oilConsumptionRate = 0.25f;  ///< litres per hour of running
    float oilDegradationRate = 0.005f; ///< quality per hour of running
    engine::PersistentEvent onOutOfOil;
    bool _engineDamaged = false;

    static void Reflect(engine::TypeInfo<OilModule>& type);

    /// One frame of use (frame time of Time::deltaTime).
    void Consume(bool engineRuning, float maxPower);
    void RefillOil() { amount = oilCapacity; }
    void ChangeOil() { oilQuality = 1.0f; }
    bool HasOil() const { return amount > 0.0f && oilQuality > 0.05f; }
    float FillFraction() const;
};
