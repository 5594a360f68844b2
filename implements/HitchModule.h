#pragma once
#include <vector>

#include "engine/content/RefCodec.h"
#include "engine/physics/Collider.h"
#include "engine/physics/ConfigurableJoint.h"
#include "engine/physics/FixedJoint.h"
#include "engine/runtime/Event.h"
#include "engine/scene/Component.h"
#include "implements/HitchPoints.h"

class SimpleVehicleController;

/// The tractor side of a coupling (also the rear of an implement that tows another), on an object with a
/// trigger volume. A hitch point that enters the volume is found; the player's interact press on it couples
/// it by its hitch type and eases it onto the coupling point, and the same press on a coupled one uncouples.
class HitchModule : public engine::Behaviour
{
    ENGINE_COMPONENT(HitchModule, engine::Behaviour)
  public:
    engine::Ref<engine::ConfigurableJoint> joint; ///< its object carries the anchor and stays inactive uncoupled
    engine::Ref<engine::FixedJoint> fixedJoint;
    bool autoFindJoint = true;
    bool isHitched = false;
    engine::Ref<SimpleVehicleController> controller;
    engine::Ref<HitchPoints> hitchPoint;
    engine::Ref<engine::Transform> hitchJointPos; ///< where the joint's anchor is drawn to
    engine::Ref<engine::Transform> hitchFixedPos; ///< where Fixed and Parent implements are drawn to
    engine::Ref<engine::Transform> hitchGetPos;   ///< the joint's anchor
    engine::Ref<engine::GameObject> iconHitch;
    engine::PersistentEvent onAttach;
    engine::PersistentEvent onDetach;
    float hitchBlend = 0.0f;
    bool isHitchingInProgress = false;
    float parentHitchBlend = 0.0f;

    static void Reflect(engine::TypeInfo<HitchModule>& type);

    /// Couples the found hitch point, or uncouples when coupled.
    void AutoAttachDetach();
    /// Uncouples; ignored while the implement is still easing in.
    void Detach();
    /// Uncouples even while easing in: the machine is about to be sold or removed.
    void ForceDetach();
    /// Before a machine leaves the world: uncouples every module on it and the module holding any of its points.
    static void DetachMachine(engine::GameObject& machine);

    void HandleOnConnected(engine::GameObject& target);
    void HandleOnDesConnected(engine::GameObject& target);

    /// The found point's hitch collider is inside the trigger now.
    bool InRange() const;
    /// The point is going away: drop the coupling without touching it.
    void ForgetPoint(const HitchPoints& point);

  protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;
    void OnTriggerEnter(engine::Collider* other) override;
    void OnTriggerExit(engine::Collider* other) override;

  private:
    void Couple(HitchPoints& point);
    void DetachNow(bool tell);
    void Weld(HitchPoints& point);
    void ShowIcon(bool on);
    /// Hands the front tractor (or none) to the modules coupled behind the point.
    static void PassDownChain(HitchPoints& point, SimpleVehicleController* tractor);

    std::vector<engine::Ref<engine::Collider>> inside_; // "Hitch" colliders in the trigger now
    // The body a Parent implement rides in, and whether its centre of mass was its own setting before.
    engine::Ref<engine::Rigidbody> carrier_;
    bool carrierComWasSet_ = false;
};
