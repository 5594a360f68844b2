#pragma once
#include <vector>

#include "engine/content/RefCodec.h"
#include "engine/math/Vector3.h"
#include "engine/scene/Component.h"
#include "implements/IHitchConnectable.h"

namespace engine
{
class Rigidbody;
class TrailRenderer;
} // namespace engine
class StateAnimator;
class FixedImplementsQuorvane;
class PlayerController;
class SimpleVehicleController;
class Trailler_Quorvane;

/// The spray rule both sprayers share: at most one try a second, and a spray only once the nozzle has
/// moved more than half a metre from the last sprayed spot.
struct SprayCadence
{
    static constexpr float kInterval = 1.0f;
    static constexpr float kMinTravel = 0.5f;
    static constexpr float kRayLength = 3.0f;

    /// Sprays the ground under nozzle within radius when due; true when it cleared a spot.
    static bool Try(const engine::Vector3& nozzle, float radius, engine::LayerMask ground, float& delay,
                    engine::Vector3& lastPos, engine::Vector3* hitPoint = nullptr);
};

/// A tractor sprayer: the work control unfolds its booms and it starts spraying by itself once they are
/// out; the next press folds them. While it sprays it clears the weeds within its radius.
class TractorSprayer : public engine::Behaviour, public IHitchConnectable
{
    ENGINE_COMPONENT(TractorSprayer, engine::Behaviour)
  public:
    engine::Ref<FixedImplementsQuorvane> implementsQuorvane;
    engine::Ref<Trailler_Quorvane> trailler_Quorvane;
    bool _isHitched = false;
    engine::Ref<SimpleVehicleController> controller;
    engine::Ref<StateAnimator> animator;
    bool working = false;
    bool opened = false;
    bool isOpening = false;
    bool isClosing = false;
    std::vector<engine::Ref<engine::TrailRenderer>> effectWork;
    engine::Ref<engine::Transform> rayPos;
    int implementRadiusWork = 6;
    float delay = 0.0f;
    engine::Vector3 lastPos;

    static constexpr float kTrailSeconds = 60.0f;

    static void Reflect(engine::TypeInfo<TractorSprayer>& type);

    void ToggleImplementWork(bool state);
    void StartOpening();
    void StartClosing();
    /// The tractor's hint animations on or off.
    void Hints(bool on);

    // IHitchConnectable
    void OnHitchConnected(HitchModule& module) override;
    void OnHitchDisconnected(HitchModule& module) override;

  protected:
    void Start() override;
    void Update() override;
};

/// The hand sprayer the farmer carries: its pumping follows his walk and it clears the weeds within a
/// metre of its nozzle as he goes.
class ManualSpray : public engine::Behaviour
{
    ENGINE_COMPONENT(ManualSpray, engine::Behaviour)
  public:
    engine::Ref<PlayerController> controller; ///< the farmer carrying it
    engine::Ref<StateAnimator> animator;
    engine::Ref<engine::Rigidbody> rb;
    engine::Ref<engine::Transform> rayPos;
    float delay = 0.0f;
    engine::Vector3 lastPos;

    static constexpr float kRadius = 1.0f;

    static void Reflect(engine::TypeInfo<ManualSpray>& type);

  protected:
    void Start() override;
    void Update() override;
};
