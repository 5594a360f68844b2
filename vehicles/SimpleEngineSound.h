#pragma once
#include <memory>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/math/AnimationCurve.h"
#include "engine/scene/Component.h"
#include "vehicles/SimpleVehicleController.h"

/// The light engine sound beside a driving controller: one loop pitched by a simulated engine speed, a
/// transmission whine, a clunk at each gear change and, with a turbo, its whistle and blow-off.
/// Runs every frame, driven or not; it writes nothing of the controller but the turbo pressure.
class SimpleEngineSound : public engine::Behaviour
{
    ENGINE_COMPONENT(SimpleEngineSound, engine::Behaviour)
  public:
    engine::Ref<engine::AudioSource> engineSource;
    engine::Ref<engine::AudioSource> transmissionSource;
    engine::Ref<engine::AudioSource> gearShiftSource;
    engine::Ref<engine::AudioSource> flutterSource;
    engine::Ref<engine::AudioSource> turboWhistleSource;
    /// Played on the gear-shift source at each clunk; without it the source plays its own clip.
    std::shared_ptr<engine::AudioClip> gearShiftClip;
    engine::AnimationCurve engineRPMCurve = engine::AnimationCurve::Linear(0.0f, 0.35f, 1.0f, 1.0f);
    float minRPM = 800.0f;
    float maxRPM = 4000.0f;
    float pitchMin = 0.7f;
    float pitchMax = 2.0f;
    float rpmSmoothing = 5.0f;
    float shiftCooldown = 0.5f;
    float simulatedRPM = 800.0f;
    float shiftTimer = 0.0f;
    int lastGear = -1;
    float flutterThreshold = 0.5f;
    float accelAtual = 0.0f;
    float accelAnterior = 0.0f;
    engine::Ref<SimpleVehicleController> vehicleController;

    static void Reflect(engine::TypeInfo<SimpleEngineSound>& type);

    /// The engine speed aimed at: c is how far into its gear the vehicle is (0..1).
    static float TargetRPM(float throttle, float c, float minRPM, float maxRPM);

  protected:
    void Start() override;
    void Update() override;

  private:
    void Turbo(SimpleVehicleController& car, float dt);
};
