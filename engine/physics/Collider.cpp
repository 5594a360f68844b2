/*
 * Ties a collider's life cycle to the physics module: enabling adds it, disabling or destroying
 * removes it, and a new parent marks the module's structure dirty. The state object made in the
 * constructor holds the registration, body and shape data that the methods here read. The module
 * is looked up on each call, and nothing happens when there is none.
 */
#include "engine/physics/Collider.h"

#include <cstring>

#include "engine/physics/BulletConvert.h"
#include "engine/physics/PhysicsInternal.h"
#include "engine/physics/PhysicsModule.h"

namespace engine
{
void PhysicMaterial::Reflect(TypeInfo<PhysicMaterial>& type)
{
    type.Field("dynamicFriction", &PhysicMaterial::dynamicFriction)
        .Field("staticFriction", &PhysicMaterial::staticFriction)
        .Field("bounciness", &PhysicMaterial::bounciness);
}

bool ShapeKey::operator==(const ShapeKey& o) const
{
    // Equal counts are checked first, so memcmp covers just the filled floats. The comparison is
    // bitwise: 0.0 and -0.0 differ, while a NaN with the same bits matches itself.
    return count == o.count && data == o.data && dataVersion == o.dataVersion &&
           std::memcmp(values, o.values, sizeof(float) * static_cast<std::size_t>(count)) == 0;
}

bool Collider::RefitShape(detail::ShapeHolder&) const { return false; }

void Collider::QueueShapeSync()
{
    if (state_->registered)
        if (PhysicsModule* m = PhysicsModule::Get())
            m->QueueSync(*this);
}

Collider::Collider() : state_(std::make_unique<detail::ColliderState>()) {}
// The module must not be left holding a pointer to a dead collider; one that is no longer
// registered skips this.
Collider::~Collider()
{
    if (state_->registered)
        if (PhysicsModule* m = PhysicsModule::Get())
            m->Remove(this);
}

void Collider::Reflect(TypeInfo<Collider>& type)
{
    type.Field("isTrigger", &Collider::isTrigger).Field("material", &Collider::material);
}

Rigidbody* Collider::attachedRigidbody() const { return state_->registered ? state_->attached : nullptr; }

Bounds Collider::bounds() const
{
    // Returned as constructed when the collider has neither its own object nor a compound child,
    // so lo and hi are not read unset.
    Bounds b;
    btVector3 lo, hi;
    if (state_->object)
        state_->object->getCollisionShape()->getAabb(state_->object->getWorldTransform(), lo, hi);
    else if (state_->owner && state_->shape && state_->childIndex >= 0)
    {
        // A compound child: its shape in the body's world pose.
        const btRigidBody& body = *detail::Access::Of(*state_->owner).body;
        const auto* compound = static_cast<const btCompoundShape*>(body.getCollisionShape());
        // The child transform is relative to the compound, so it goes on the right of the body's
        // pose.
        btTransform world = body.getWorldTransform() * compound->getChildTransform(state_->childIndex);
        compound->getChildShape(state_->childIndex)->getAabb(world, lo, hi);
    }
    else
        return b;
    b.SetMinMax(bt::FromBt(lo), bt::FromBt(hi));
    return b;
}

void Collider::OnEnable()
{
    if (PhysicsModule* m = PhysicsModule::Get())
        m->Add(this);
}
void Collider::OnDisable()
{
    if (PhysicsModule* m = PhysicsModule::Get())
        m->Remove(this);
}
void Collider::OnDestroy()
{
    if (state_->registered)
        if (PhysicsModule* m = PhysicsModule::Get())
            m->Remove(this);
}
// A new parent can put another Rigidbody above this collider.
void Collider::OnTransformParentChanged()
{
    if (PhysicsModule* m = PhysicsModule::Get())
        m->MarkStructureDirty();
}

bool Collider::SurfaceAt(int, const Vector3&, Vector2&, Vector3&) const { return false; }
} // namespace engine
