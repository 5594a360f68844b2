/*
 * Puts a component interface over a Bullet rigid body that lives in state_ and is handed to
 * PhysicsModule while the component is enabled. Methods reach the body through Live, so before
 * registration velocity reads return stored values, while forces and torques are dropped. Changes
 * to the hierarchy or the centre of mass are not applied here: they mark the module's structure
 * dirty and leave the rework to it.
 */
#include "engine/physics/Rigidbody.h"

#include "engine/physics/BulletConvert.h"
#include "engine/physics/PhysicsInternal.h"
#include "engine/physics/PhysicsModule.h"

namespace engine
{
namespace
{
/// Bullet's body once it is in the world, else null (fields are then kept until it is).
btRigidBody* Live(const std::unique_ptr<detail::BodyState>& s) { return s->registered ? s->body.get() : nullptr; }
} // namespace

// Allocated up front and not replaced here, so the methods can dereference state_ without a null
// check.
Rigidbody::Rigidbody() : state_(std::make_unique<detail::BodyState>()) {}
Rigidbody::~Rigidbody()
{
    // Covers a body still registered at destruction; the module pointer is tested because Get can
    // return null.
    if (state_->registered)
        if (PhysicsModule* m = PhysicsModule::Get())
            m->Remove(this);
}

void Rigidbody::Reflect(TypeInfo<Rigidbody>& type)
{
    type.Field("mass", &Rigidbody::mass)
        .Field("drag", &Rigidbody::drag)
        .Field("angularDrag", &Rigidbody::angularDrag)
        .Field("useGravity", &Rigidbody::useGravity)
        .Field("isKinematic", &Rigidbody::isKinematic)
        .Field("maxLinearVelocity", &Rigidbody::maxLinearVelocity)
        .Field("interpolation", &Rigidbody::interpolation)
        .Field("constraints", &Rigidbody::constraints)
        .Method("WakeUp", &Rigidbody::WakeUp)
        .Method("Sleep", &Rigidbody::Sleep);
}

void Rigidbody::OnEnable()
{
    if (PhysicsModule* m = PhysicsModule::Get())
        m->Add(this);
}
void Rigidbody::OnDisable()
{
    if (PhysicsModule* m = PhysicsModule::Get())
        m->Remove(this);
}
void Rigidbody::OnDestroy()
{
    if (state_->registered)
        if (PhysicsModule* m = PhysicsModule::Get())
            m->Remove(this);
}
void Rigidbody::OnTransformParentChanged()
{
    // A body owns the colliders below it down to the next body, so a new parent can change which
    // colliders belong to which body.
    if (PhysicsModule* m = PhysicsModule::Get())
        m->MarkStructureDirty();
}

// isKinematic is the component's field, isKinematicObject the flag on Bullet's body: with the
// field set but the flag not, the result is zero.
Vector3 Rigidbody::velocity() const
{
    btRigidBody* b = Live(state_);
    if (!b)
        return state_->pendingVelocity;
    // A sleeping body is at rest, exactly.
    if (!b->isActive() || isKinematic)
        return b->isKinematicObject() ? bt::FromBt(b->getLinearVelocity()) : Vector3{};
    return bt::FromBt(b->getLinearVelocity());
}

void Rigidbody::SetVelocity(const Vector3& v)
{
    // Stored even when the body is live or kinematic, since velocity() answers with it whenever
    // there is no live body.
    state_->pendingVelocity = v;
    if (btRigidBody* b = Live(state_); b && !isKinematic)
    {
        // The linear factor masks axes: (3, 4, 0) with factor (1, 0, 1) becomes (3, 0, 0). Waking
        // only for a nonzero velocity lets a sleeping body be set to zero without being roused.
        b->setLinearVelocity(bt::ToBt(v) * b->getLinearFactor());
        if (!(v == Vector3{}))
            b->activate(true);
    }
}

Vector3 Rigidbody::angularVelocity() const
{
    btRigidBody* b = Live(state_);
    if (!b)
        return state_->pendingAngular;
    if (!b->isActive() && !b->isKinematicObject())
        return {};
    return bt::FromBt(b->getAngularVelocity());
}

void Rigidbody::SetAngularVelocity(const Vector3& w)
{
    state_->pendingAngular = w;
    if (btRigidBody* b = Live(state_); b && !isKinematic)
    {
        // Masked per axis by the angular factor, as the linear velocity is by its own.
        b->setAngularVelocity(bt::ToBt(w) * b->getAngularFactor());
        if (!(w == Vector3{}))
            b->activate(true);
    }
}

Vector3 Rigidbody::GetPointVelocity(const Vector3& p) const
{
    btRigidBody* b = Live(state_);
    if (!b || (!b->isActive() && !b->isKinematicObject()))
        return {};
    // Adds the spin's part to the linear velocity, v + w x r, where r is the world-axis offset
    // from the centre of mass. With v zero, w = (0, 2, 0) and r = (1, 0, 0) this gives (0, 0, -2).
    return bt::FromBt(b->getVelocityInLocalPoint(bt::ToBt(p) - b->getCenterOfMassPosition()));
}

// Shared path of the three AddForce variants. A null worldPoint means the force goes through the
// centre of mass and causes no turn.
void Rigidbody::ApplyForce(const Vector3& force, const Vector3* worldPoint, ForceMode mode)
{
    btRigidBody* b = Live(state_);
    if (!b || isKinematic)
        return;
    btVector3 f = bt::ToBt(force);
    float m = std::max(mass, 1e-4f);
    // Bullet divides by mass, so the mass-independent modes multiply by it first: an acceleration
    // of 3 on a mass of 2 is applied as a force of 6.
    if (mode == ForceMode::Acceleration || mode == ForceMode::VelocityChange)
        f *= m;
    btVector3 rel = worldPoint ? bt::ToBt(*worldPoint) - b->getCenterOfMassPosition() : btVector3(0, 0, 0);
    // applyForce accumulates until the step integrates it, while applyImpulse changes the velocity
    // at once.
    if (mode == ForceMode::Force || mode == ForceMode::Acceleration)
        b->applyForce(f, rel);
    else
        b->applyImpulse(f, rel);
    if (!f.fuzzyZero())
        b->activate(true);
}

void Rigidbody::AddForce(const Vector3& force, ForceMode mode) { ApplyForce(force, nullptr, mode); }
void Rigidbody::AddRelativeForce(const Vector3& f, ForceMode mode)
{
    ApplyForce(transform()->TransformDirection(f), nullptr, mode);
}
void Rigidbody::AddForceAtPosition(const Vector3& force, const Vector3& p, ForceMode mode)
{
    ApplyForce(force, &p, mode);
}

void Rigidbody::AddTorque(const Vector3& torque, ForceMode mode)
{
    btRigidBody* b = Live(state_);
    if (!b || isKinematic)
        return;
    btVector3 t = bt::ToBt(torque);
    switch (mode)
    {
    case ForceMode::Force:
        b->applyTorque(t);
        break;
    case ForceMode::Acceleration:
        // Angular acceleration regardless of inertia: the torque that gives it.
        b->applyTorque(b->getInvInertiaTensorWorld().inverse() * t);
        break;
    case ForceMode::Impulse:
        b->applyTorqueImpulse(t);
        break;
    case ForceMode::VelocityChange:
        // Written straight to the velocity, so inertia plays no part; the angular factor still
        // masks the added spin.
        b->setAngularVelocity(b->getAngularVelocity() + t * b->getAngularFactor());
        break;
    }
    if (!t.fuzzyZero())
        b->activate(true);
}

Vector3 Rigidbody::centerOfMass() const
{
    return state_->explicitCom ? state_->explicitComValue : bt::FromBt(state_->com);
}

void Rigidbody::SetCenterOfMass(const Vector3& local)
{
    state_->explicitCom = true;
    state_->explicitComValue = local;
    // Set even for an unregistered body, so the request is not lost when there is no module to
    // notify.
    state_->needsRebuild = true;
    if (PhysicsModule* m = PhysicsModule::Get(); m && state_->registered)
        m->MarkStructureDirty();
}

void Rigidbody::ResetCenterOfMass()
{
    state_->explicitCom = false;
    state_->needsRebuild = true;
    if (PhysicsModule* m = PhysicsModule::Get(); m && state_->registered)
        m->MarkStructureDirty();
}

bool Rigidbody::centerOfMassIsSet() const { return state_->explicitCom; }

Vector3 Rigidbody::worldCenterOfMass() const
{
    // The live body gives the simulated centre; otherwise the local centre is carried through the
    // object's transform.
    if (btRigidBody* b = Live(state_))
        return bt::FromBt(b->getCenterOfMassPosition());
    return transform()->TransformPoint(centerOfMass());
}

Vector3 Rigidbody::position() const { return transform()->position(); }
Quaternion Rigidbody::rotation() const { return transform()->rotation(); }

// Both moves write only the transform; nothing in them touches the Bullet body or its velocity.
void Rigidbody::MovePosition(const Vector3& p) { transform()->SetPosition(p); }
void Rigidbody::MoveRotation(const Quaternion& q) { transform()->SetRotation(q); }

bool Rigidbody::IsSleeping() const
{
    btRigidBody* b = Live(state_);
    // An unregistered or kinematic body never counts as sleeping.
    return b && !b->isKinematicObject() && b->getActivationState() == ISLAND_SLEEPING;
}

void Rigidbody::Sleep()
{
    if (btRigidBody* b = Live(state_); b && !isKinematic)
    {
        // Speeds are cleared before the state changes, so a later WakeUp does not resume the old
        // motion.
        b->setLinearVelocity(btVector3(0, 0, 0));
        b->setAngularVelocity(btVector3(0, 0, 0));
        b->setActivationState(ISLAND_SLEEPING);
    }
}

void Rigidbody::WakeUp()
{
    if (btRigidBody* b = Live(state_))
        b->activate(true);
}
} // namespace engine
