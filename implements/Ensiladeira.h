#pragma once
#include <string>

#include "engine/content/RefCodec.h"
#include "engine/math/AnimationCurve.h"
#include "engine/math/Vector3.h"
#include "engine/runtime/Routine.h"
#include "engine/scene/Component.h"
#include "implements/IHitchConnectable.h"

namespace engine
{
class AudioSource;
class ParticleSystem;
} // namespace engine
class StateAnimator;
class FixedImplementsQuorvane;
class SimpleVehicleController;
class Trailler_Quorvane;

/// A forage harvester: the work control unfolds it and it starts chopping by itself once it is open; the
/// next press folds it. Each chop takes the plants around its ray point and blows their forage into the
/// trailer it found beside it.
class Ensiladeira : public engine::Behaviour, public IHitchConnectable
{
    ENGINE_COMPONENT(Ensiladeira, engine::Behaviour)
  public:
    engine::Ref<engine::Transform> lookTargetTrailer;
    engine::Ref<engine::Transform> trailerNearest;
    engine::Ref<engine::ParticleSystem> emmiter;
    engine::Ref<engine::AudioSource> source;
    engine::AnimationCurve pitchCurve; ///< the working sound's volume ramp over its last key's time
    engine::Ref<FixedImplementsQuorvane> implementsQuorvane;
    engine::Ref<Trailler_Quorvane> trailler_Quorvane;
    bool _isHitched = false;
    engine::Ref<SimpleVehicleController> controller;
    engine::Ref<StateAnimator> animator;
    bool working = false;
    bool implementNeedOpenToWork = true;
    bool opened = false;
    bool isOpening = false;
    bool isClosing = false;
    engine::Ref<engine::Transform> rayPos;
    int implementRadiusWork = 6;
    float delay = 0.0f;
    engine::Vector3 lastPos;
    float checkInterval = 3.0f;
    float timer = 0.0f;
    bool repitch = false;
    engine::Vector3 boxHalfExtents{5.0f, 5.0f, 5.0f};
    float forageKgPerPlant = 2.0f; ///< forage a chopped plant gives

    static constexpr float kChopInterval = 0.5f;
    static constexpr float kSearchAhead = 4.0f;

    static void Reflect(engine::TypeInfo<Ensiladeira>& type);

    void ToggleImplementWork(bool state);
    void StartOpening();
    void StartClosing();
    void Hints(bool on);
    /// Looks for a trailer in the search box now; the trailer found, or none.
    engine::Transform* SearchTrailer();
    /// The product a chop of this crop blows into the trailer.
    static std::string ForageOf(const std::string& crop) { return "Silage_" + crop; }

    // IHitchConnectable
    void OnHitchConnected(HitchModule& module) override;
    void OnHitchDisconnected(HitchModule& module) override;

  protected:
    void Start() override;
    void Update() override;
    void FixedUpdate() override;

  private:
    void Chop();
    engine::Routine SoundRamp();
    bool refusedShown_ = false;
};
