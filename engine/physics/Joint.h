#pragma once
#include <limits>
#include <memory>

#include "engine/scene/Component.h"

class btTypedConstraint;
struct btJointFeedback;

namespace engine
{
namespace detail
{
struct Access;
}
class Rigidbody;
class PhysicsModule;

/// Base of the joints: ties the body this component sits on (its object's Rigidbody, else the nearest one
/// above) to connectedBody, or to the world when none is set. The joint is live while it is enabled and
/// active; it is rebuilt at the next step when the bodies change. It breaks when the force it applies passes
/// breakForce or its torque about the anchor passes breakTorque; breaking destroys the component.
class Joint : public Component
{
    ENGINE_COMPONENT(Joint, Component)
  public:
    Ref<Rigidbody> connectedBody;
    Vector3 anchor;          ///< in this object's local frame
    Vector3 connectedAnchor; ///< in the connected body's local frame (world when none)
    bool autoConfigureConnectedAnchor = true;
    Vector3 axis = Vector3::right();
    float breakForce = std::numeric_limits<float>::infinity();
    float breakTorque = std::numeric_limits<float>::infinity();
    bool enableCollision = false;
    /// Kept for content; Bullet has no per-joint mass scaling, so values other than 1 are logged and ignored.
    float massScale = 1.0f;
    float connectedMassScale = 1.0f;

    Joint();
    ~Joint() override;
    static void Reflect(TypeInfo<Joint>& type);

    Rigidbody* body() const;
    bool broken() const { return broken_; }
    /// Force the joint applied to its body in the last step, and the torque about the anchor.
    Vector3 currentForce() const;
    Vector3 currentTorque() const;

  protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    /// Builds the constraint between body() and connectedBody (the world when null).
    virtual std::unique_ptr<btTypedConstraint> Build(PhysicsModule& module) = 0;
    /// Re-reads settings that may change every step (anchors, drives).
    virtual void Refresh(PhysicsModule& module) = 0;

    btTypedConstraint* constraint() const { return constraint_.get(); }

  private:
    friend class PhysicsModule;
    friend struct detail::Access;
    void Release(PhysicsModule& module);
    /// Whether the last step's force passed breakForce or its torque passed breakTorque.
    bool Overloaded() const;
    std::unique_ptr<btTypedConstraint> constraint_;
    std::unique_ptr<btJointFeedback> feedback_;
    Rigidbody* builtA_ = nullptr;
    Rigidbody* builtB_ = nullptr;
    bool registered_ = false;
    bool broken_ = false;
    bool warnedMassScale_ = false;
};
} // namespace engine
