#pragma once
#include "core/Animator.h"
#include "engine/content/RefCodec.h"
#include "engine/scene/Component.h"

class AnimatorEvents;

/// Moves the rifle model from its animator: "GetArm" raises it, "HideArm" lowers it, "Shot" kicks it back,
/// "Reload" tips it to the side while a cartridge goes in (showing the cartridge in the hand meanwhile).
class RiflePose : public engine::Behaviour
{
    ENGINE_COMPONENT(RiflePose, engine::Behaviour)
  public:
    float raiseSeconds = 0.35f;
    float recoilSeconds = 0.25f;
    float reloadSeconds = 3.0f; ///< one cartridge

    static void Reflect(engine::TypeInfo<RiflePose>& type);

  protected:
    void Awake() override;
    void LateUpdate() override;

  private:
    engine::Ref<Animator> animator_;
    engine::Ref<AnimatorEvents> events_;
    engine::Vector3 rest_;
    float raised_ = 0.0f;
    float raiseTarget_ = 0.0f;
    float recoil_ = 0.0f;
    float reload_ = -1.0f; ///< seconds into a cartridge; negative when none
    bool bulletShown_ = false;
};
