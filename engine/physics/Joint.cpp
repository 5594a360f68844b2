/*
 * Ties a joint component's life to the physics module: enabling adds it, while disabling,
 * destruction or the destructor removes it. The constraint and its feedback live here, and
 * Overloaded compares the force and torque read from that feedback with the break limits.
 */
#include "engine/physics/Joint.h"

#include "engine/physics/BulletConvert.h"
#include "engine/physics/PhysicsInternal.h"
#include "engine/physics/PhysicsModule.h"
#include "engine/physics/Rigidbody.h"

namespace engine
{
Joint::Joint() = default;
Joint::~Joint()
{
    // The module may already be gone at shutdown, so it is looked up again rather than remembered.
    if (registered_)
        if (PhysicsModule* m = PhysicsModule::Get())
            m->Remove(this);
}

void Joint::Reflect(TypeInfo<Joint>& type)
{
    type.Field("connectedBody", &Joint::connectedBody)
        .Field("anchor", &Joint::anchor)
        .Field("connectedAnchor", &Joint::connectedAnchor)
        .Field("autoConfigureConnectedAnchor", &Joint::autoConfigureConnectedAnchor)
        .Field("axis", &Joint::axis)
        .Field("breakForce", &Joint::breakForce)
        .Field("breakTorque", &Joint::breakTorque)
        .Field("enableCollision", &Joint::enableCollision)
        .Field("massScale", &Joint::massScale)
        .Field("connectedMassScale", &Joint::connectedMassScale);
}

Rigidbody* Joint::body() const
{
    if (Rigidbody* b = GetComponent<Rigidbody>())
        return b;
    return GetComponentInParent<Rigidbody>();
}

Vector3 Joint::currentForce() const { return feedback_ ? bt::FromBt(feedback_->m_appliedForceBodyA) : Vector3{}; }
Vector3 Joint::currentTorque() const
{
    if (!feedback_ || !constraint_)
        return {};
    // Bullet reports the torque about the body's centre of mass; the force's own lever to it is not the joint's.
    const btRigidBody& a = constraint_->getRigidBodyA();
    // Subtracting lever x force moves the torque to the anchor: 10 N across a 2 m lever takes off
    // 20 Nm.
    btVector3 lever = bt::ToBt(transform()->TransformPoint(anchor)) - a.getCenterOfMassPosition();
    return bt::FromBt(feedback_->m_appliedTorqueBodyA - lever.cross(feedback_->m_appliedForceBodyA));
}

bool Joint::Overloaded() const
{
    // The comparison is strict, so the default infinite limits never break.
    return currentForce().magnitude() > breakForce || currentTorque().magnitude() > breakTorque;
}

void Joint::OnEnable()
{
    if (PhysicsModule* m = PhysicsModule::Get())
        m->Add(this);
}
void Joint::OnDisable()
{
    if (PhysicsModule* m = PhysicsModule::Get())
        m->Remove(this);
}
void Joint::OnDestroy() { OnDisable(); }

void Joint::Release(PhysicsModule& module)
{
    // The world holds a raw pointer, so the constraint must leave it before being freed; the
    // feedback goes after the constraint that refers to it.
    if (constraint_)
        module.world().removeConstraint(constraint_.get());
    constraint_.reset();
    feedback_.reset();
    builtA_ = nullptr;
    builtB_ = nullptr;
}
} // namespace engine
