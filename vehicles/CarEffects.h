#pragma once
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/content/RefCodec.h"
#include "engine/scene/Component.h"
#include "vehicles/Rotatable.h"
#include "world/AnimationCode.h"

class SimpleVehicleController;
class VehicleStats;

/// Animates a vehicle's moving parts (steering wheel, fans, gauges) and switches its extras: the rear-view
/// mirrors, the reverse beeper, the driver model, and the hint animations that implements play.
class CarEffects : public engine::Behaviour
{
    ENGINE_COMPONENT(CarEffects, engine::Behaviour)
  public:
    std::vector<engine::Ref<engine::GameObject>> exhaust;
    std::vector<Rotatable> rotatable;
    engine::Ref<VehicleStats> car;
    engine::Ref<engine::GameObject> driver;
    engine::Ref<engine::GameObject> Mirrors;
    engine::Ref<engine::AudioSource> reverse; ///< its object is shown while reverse is selected
    std::vector<engine::Ref<AnimationCode>> animationsFixedHint;

    static void Reflect(engine::TypeInfo<CarEffects>& type);

    /// Shows the mirrors only when state is set and the game's mirrors option is on.
    void SetMirrorsState(bool state);
    void PlayAnimationsFixedsHint(bool state);

  protected:
    void Start() override;
    void Update() override;

  private:
    engine::Ref<SimpleVehicleController> controller_;
};
