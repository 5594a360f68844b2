// Components joining and leaving the physics world, and what a Bullet object stands for.
#include "engine/physics/PhysicsModule.h"

#include <algorithm>

#include "engine/physics/BulletConvert.h"

#include "engine/physics/CharacterController.h"
#include "engine/physics/Joint.h"
#include "engine/physics/PhysicsInternal.h"
#include "engine/physics/WheelCollider.h"

namespace engine
{
using detail::Access;
using detail::Actor;

// Only records the collider and marks the structure dirty. Its Bullet object or its place in a
// body's compound is made by RebuildStructure at the next sync, so until then no Bullet object
// stands for it.
void PhysicsModule::Add(Collider* c)
{
    auto& s = Access::Of(*c);
    if (s.registered)
        return;
    s.registered = true;
    s.isController = dynamic_cast<CharacterController*>(c) != nullptr;
    s.actor.kind = Actor::Kind::Standalone;
    s.actor.collider = c;
    s.owner = nullptr;
    s.attached = nullptr;
    s.childIndex = -1;
    s.syncedVersion = 0;
    colliders_.push_back(c);
    structureDirty_ = true;
}

// Unlike Add, this takes effect in Bullet at once, because Bullet and the compound hold raw
// pointers into this collider's state.
void PhysicsModule::Remove(Collider* c)
{
    auto& s = Access::Of(*c);
    if (!s.registered)
        return;
    s.registered = false;
    colliders_.erase(std::remove(colliders_.begin(), colliders_.end(), c), colliders_.end());
    UnlistStandalone(*c);
    if (s.object)
    {
        parts_->world->removeCollisionObject(s.object.get());
        s.object.reset();
    }
    if (s.owner)
    {
        // Take the shape out of the compound now: the collider's shape dies with it.
        Rigidbody* owner = s.owner;
        // RebuildCompound gathers children by their owner field, so the field is cleared first.
        // The shape is freed further down, once the new compound no longer points to it.
        s.owner = nullptr;
        RebuildCompound(*owner);
    }
    s.attached = nullptr;
    s.actor.body = nullptr;
    s.shape.reset();
    s.key = ShapeKey{};
    structureDirty_ = true;
    EndPairsOf(c);
}

// The body enters the world at once with an empty compound and a provisional inertia. needsRebuild
// makes the next sync fill in shapes, centre of mass and real inertia.
void PhysicsModule::Add(Rigidbody* b)
{
    auto& s = Access::Of(*b);
    if (s.registered)
        return;
    s.registered = true;
    s.actor.kind = Actor::Kind::Body;
    s.actor.body = b;
    s.actor.children.clear();
    s.compound = std::make_unique<btCompoundShape>();
    btRigidBody::btRigidBodyConstructionInfo info(std::max(b->mass, 1e-4f), nullptr, s.compound.get(),
                                                  btVector3(1, 1, 1));
    s.body = std::make_unique<btRigidBody>(info);
    s.body->setUserPointer(&s.actor);
    s.body->setSleepingThresholds(0.1f, 0.1f);
    s.body->setDamping(0, 0);
    s.body->setWorldTransform(detail::ObjectPose(*b->transform()));
    // Remove stores the velocities here, so a body that is disabled and enabled again carries on
    // at the speed it had.
    s.body->setLinearVelocity(bt::ToBt(s.pendingVelocity));
    s.body->setAngularVelocity(bt::ToBt(s.pendingAngular));
    s.com = btVector3(0, 0, 0);
    // No real mass or constraint mask equals -1, so the first SyncBody sees a difference and
    // applies both.
    s.mass = -1.0f;
    s.constraints = -1;
    s.kinematic = false;
    s.gravity = true;
    s.scale = b->transform()->lossyScale();
    s.writtenVersion = b->transform()->version();
    s.hasPrevious = false;
    parts_->world->addRigidBody(s.body.get());
    s.inWorld = true;
    s.needsRebuild = true;
    bodies_.push_back(b);
    structureDirty_ = true;
    jointsDirty_ = true;
}

void PhysicsModule::Remove(Rigidbody* b)
{
    auto& s = Access::Of(*b);
    if (!s.registered)
        return;
    // Joints hold Bullet's body: drop theirs before it goes.
    for (Joint* j : joints_)
        if (j->builtA_ == b || j->builtB_ == b)
            j->Release(*this);
    jointsDirty_ = true;
    s.pendingVelocity = bt::FromBt(s.body->getLinearVelocity());
    s.pendingAngular = bt::FromBt(s.body->getAngularVelocity());
    s.registered = false;
    bodies_.erase(std::remove(bodies_.begin(), bodies_.end(), b), bodies_.end());
    if (s.inWorld)
        parts_->world->removeRigidBody(s.body.get());
    s.inWorld = false;
    for (Collider* c : s.actor.children)
    {
        auto& cs = Access::Of(*c);
        cs.owner = nullptr;
        cs.attached = nullptr;
        cs.childIndex = -1;
    }
    // Triggers riding on the body are attached to it without being in its children, so the full
    // collider list is searched for them.
    for (Collider* c : colliders_)
        if (Access::Of(*c).attached == b)
            Access::Of(*c).attached = nullptr;
    // Copied because the list is cleared before the pairs are ended.
    std::vector<Collider*> former = s.actor.children;
    s.actor.children.clear();
    s.body.reset();
    s.compound.reset();
    structureDirty_ = true;
    // Its colliders become static (or join a body above) at the next sync; their pairs end now.
    for (Collider* c : former)
        EndPairsOf(c);
}

void PhysicsModule::Add(WheelCollider* w)
{
    if (std::find(wheels_.begin(), wheels_.end(), w) == wheels_.end())
        wheels_.push_back(w);
}
void PhysicsModule::Remove(WheelCollider* w)
{
    wheels_.erase(std::remove(wheels_.begin(), wheels_.end(), w), wheels_.end());
}

void PhysicsModule::Add(Joint* j)
{
    if (j->registered_)
        return;
    j->registered_ = true;
    joints_.push_back(j);
    jointsDirty_ = true;
}
void PhysicsModule::Remove(Joint* j)
{
    if (!j->registered_)
        return;
    j->registered_ = false;
    j->Release(*this);
    joints_.erase(std::remove(joints_.begin(), joints_.end(), j), joints_.end());
}

// With three children, index 2 gives the third collider, while -1 gives null because it could mean
// any of them. With a single child, any index outside the range still gives that child.
Collider* PhysicsModule::ColliderOf(const btCollisionObject* object, int childIndex) const
{
    const Actor* a = detail::ActorOf(object);
    if (!a)
        return nullptr;
    if (a->kind == Actor::Kind::Standalone)
        return a->collider;
    if (childIndex >= 0 && childIndex < static_cast<int>(a->children.size()))
        return a->children[static_cast<std::size_t>(childIndex)];
    return a->children.size() == 1 ? a->children[0] : nullptr;
}

bool PhysicsModule::Accepts(const Collider* c, unsigned int mask, bool hitTriggers)
{
    if (!c || !Access::Of(*c).registered)
        return false;
    if (c->isTrigger && !hitTriggers)
        return false;
    int layer = c->gameObject()->layer;
    // Layer 3 passes a mask of 8, since 1 << 3 is 8. The range test comes first because shifting a
    // 32-bit value by a negative amount or by 32 and more is undefined.
    return layer >= 0 && layer < 32 && (mask & (1u << layer)) != 0;
}
} // namespace engine
