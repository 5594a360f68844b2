#pragma once
#include "engine/audio/AudioSource.h"
#include "engine/scene/Component.h"
#include "vehicles/MotoController.h"

/// The motorcycle's engine loop: its pitch climbs through each gear and drops at each change; silent
/// while the engine is off.
class MotoEngineSound : public engine::Behaviour
{
    ENGINE_COMPONENT(MotoEngineSound, engine::Behaviour)
  public:
    engine::Ref<engine::AudioSource> engineSource;
    float pitchMin = 0.8f;
    float pitchMax = 1.9f;
    float idleVolume = 0.35f;
    float fullVolume = 0.9f;
    engine::Ref<MotoController> motoController;

    static void Reflect(engine::TypeInfo<MotoEngineSound>& type);

    /// Pitch in a gear at a point of it (0..1); gear 0 (a change under way) is the bottom of the range.
    float PitchAt(int gear, float gearRatio) const;

  protected:
    void Start() override;
    void Update() override;
};
