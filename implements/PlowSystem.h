#pragma once
#include <vector>

#include "engine/content/RefCodec.h"
#include "engine/math/Quaternion.h"
#include "engine/scene/Component.h"
#include "implements/IHitchConnectable.h"
#include "implements/ParkedHold.h"

namespace engine
{
class ParticleSystem;
class Rigidbody;
} // namespace engine
class AnimationCode;
class FixedImplementsQuorvane;
class IndexMapPainter;
class SimpleVehicleController;
class Trailler_Quorvane;

/// A plough, towed or mounted. The work control lowers it: its painter marks the ground as ploughed and
/// takes the plants away, the tractor is held back by a drag that falls with its power, the discs turn with
/// the wheels and soil flies while it moves.
class PlowSystem : public engine::Behaviour, public IHitchConnectable
{
    ENGINE_COMPONENT(PlowSystem, engine::Behaviour)
  public:
    bool allowPlow = false;
    engine::Ref<IndexMapPainter> paintTerrain; ///< its object is active exactly while ploughing
    engine::Ref<Trailler_Quorvane> trailler_Quorvane;
    engine::Ref<FixedImplementsQuorvane> fixedImplement;
    engine::Ref<AnimationCode> _animation; ///< the lowering motion
    engine::Ref<engine::ParticleSystem> plowParticle;
    std::vector<engine::Ref<engine::Transform>> discos;
    std::vector<engine::Quaternion> discosRot;
    int minHp = 180; ///< the power that gives a drag of 1
    int sizeX = 6;   ///< brush size at a 1024-texel index map
    int sizeY = 2;
    float scale = 1.0f;
    engine::Ref<engine::Transform> wheelCopyRotation;

    static constexpr float kMaxDrag = 5.0f;
    static constexpr float kNoTractorPower = 50.0f;

    static void Reflect(engine::TypeInfo<PlowSystem>& type);

    void SetPainting(bool state);
    void DiscEffects();
    void ImplementVisualEffects();
    /// The drag a tractor of this power gets: minHp over the power, within 0..5 (no power: the cap).
    static float DragFor(int minHp, float power);
    /// The tractor pulling or carrying it (none while uncoupled).
    SimpleVehicleController* Tractor() const;

    // IHitchConnectable
    void OnHitchConnected(HitchModule& module) override;
    void OnHitchDisconnected(HitchModule& module) override;

  protected:
    void Start() override;
    void Update() override;
    void FixedUpdate() override;

  private:
    bool Towed() const;
    void SetTractorDrag(float drag);
    void Particles(bool moving);

    engine::Ref<engine::Rigidbody> dragged_; ///< the body whose damping it set last
    engine::Ref<engine::Rigidbody> body_;
    ParkedHold parked_;
};
