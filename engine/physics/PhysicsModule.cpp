#include "engine/physics/PhysicsModule.h"

#include <algorithm>
#include <cmath>
#include <exception>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/BulletConvert.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/ConfigurableJoint.h"
#include "engine/physics/FixedJoint.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/PhysicsInternal.h"
#include "engine/physics/SphereCollider.h"
#include "engine/physics/TerrainCollider.h"
#include "engine/physics/WheelCollider.h"
#include "engine/runtime/Log.h"
#include "engine/runtime/Runtime.h"
#include "engine/runtime/Time.h"
#include "engine/scene/Layers.h"
#include "engine/scene/Scene.h"

namespace engine
{
using detail::Access;
using detail::Actor;

namespace detail
{
btTransform ObjectPose(const Transform& t) { return bt::ToBt(t.position(), t.rotation()); }
Actor* ActorOf(const btCollisionObject* o) { return o ? static_cast<Actor*>(o->getUserPointer()) : nullptr; }
} // namespace detail

namespace
{
constexpr float kContactSlop = 1e-3f; // contact points closer than this count as touching

bool LayersCollide(unsigned int a, unsigned int b)
{
    // Runs for every pair every step: visit set bits only.
    for (unsigned int x = a; x; x &= x - 1)
        for (unsigned int y = b; y; y &= y - 1)
            if (Layers::Collide(__builtin_ctz(x), __builtin_ctz(y)))
                return true;
    return false;
}

bool IsTriggerObject(const btCollisionObject* o)
{
    return (o->getCollisionFlags() & btCollisionObject::CF_NO_CONTACT_RESPONSE) != 0;
}

/// Which Bullet objects may form a pair: not two static or kinematic solids, not two parts of one body,
/// and only layers the matrix lets touch.
bool PairAllowed(const btCollisionObject* o0, const btCollisionObject* o1)
{
    const Actor* a = detail::ActorOf(o0);
    const Actor* b = detail::ActorOf(o1);
    if (!a || !b)
        return true;
    bool t0 = IsTriggerObject(o0), t1 = IsTriggerObject(o1);
    if (!t0 && !t1 && o0->isStaticOrKinematicObject() && o1->isStaticOrKinematicObject())
        return false;
    if (a->body && a->body == b->body)
        return false;
    return LayersCollide(a->layerBits, b->layerBits);
}

struct LayerFilter : btOverlapFilterCallback
{
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override
    {
        return PairAllowed(static_cast<btCollisionObject*>(p0->m_clientObject),
                           static_cast<btCollisionObject*>(p1->m_clientObject));
    }
};

/// Re-checks the rule each step, since layers change at run time without the broadphase noticing.
struct FilteringDispatcher : btCollisionDispatcher
{
    using btCollisionDispatcher::btCollisionDispatcher;
    bool needsCollision(const btCollisionObject* a, const btCollisionObject* b) override
    {
        return btCollisionDispatcher::needsCollision(a, b) && PairAllowed(a, b);
    }
};

Rigidbody* FindBody(const Collider* c)
{
    for (Transform* t = c->transform(); t; t = t->parent())
        for (Rigidbody* b : t->gameObject()->GetComponents<Rigidbody>())
            if (Access::Of(*b).registered)
                return b;
    return nullptr;
}

/// Pose of a collider's transform in its body's object frame, from local values only (so it does not
/// wobble as the body moves), with the scale that applies to the shape.
void ChainPose(const Collider* c, const Rigidbody* b, const Vector3& bodyScale, btTransform& pose, Vector3& scale)
{
    Vector3 pos;
    Quaternion rot = Quaternion::identity();
    scale = Vector3::one();
    const Transform* stop = b->transform();
    for (const Transform* t = c->transform(); t && t != stop; t = t->parent())
    {
        pos = t->localPosition() + t->localRotation() * Vector3::Scale(t->localScale(), pos);
        rot = t->localRotation() * rot;
        scale = Vector3::Scale(t->localScale(), scale);
    }
    pos = Vector3::Scale(bodyScale, pos);
    scale = Vector3::Scale(bodyScale, scale);
    pose = btTransform(bt::ToBt(rot), bt::ToBt(pos));
}

/// Slot indices are unique among live objects, and pairs end before their colliders go.
/// Scales read back from rotated matrices carry rounding noise; only real changes rebuild shapes.
bool SameScale(const Vector3& a, const Vector3& b)
{
    for (int i = 0; i < 3; ++i)
        if (std::fabs(a[i] - b[i]) > 1e-5f * std::max(1.0f, std::fabs(a[i])))
            return false;
    return true;
}

std::uint64_t PairKey(const Collider* a, const Collider* b)
{
    std::uint64_t ia = a->id().index, ib = b->id().index;
    return (std::min(ia, ib) << 32) | std::max(ia, ib);
}

void CallSafely(const char* hook, Component* c, const std::function<void()>& fn)
{
    try
    {
        fn();
    }
    catch (const std::exception& e)
    {
        Log::Error(std::string(hook) + " on '" + c->name() + "' threw: " + e.what());
    }
}

/// The components that hear about a collider: its object's and its body's object's, active ones only.
std::vector<Component*> Listeners(const Collider* self)
{
    std::vector<Component*> out;
    GameObject* g1 = self->gameObject();
    Rigidbody* rb = Access::Of(*self).attached;
    GameObject* g2 = rb ? rb->gameObject() : nullptr;
    for (GameObject* g : {g1, g2 == g1 ? nullptr : g2})
        if (g && !g->destroyPending())
            for (const auto& c : g->components())
                out.push_back(c.get());
    return out;
}

Vector3 BodyPointVelocity(const Collider* c, const btVector3& p)
{
    Rigidbody* b = Access::Of(*c).attached;
    if (!b || !Access::Of(*b).body)
        return {};
    // The velocities before the step: after it, the solver has already stopped the impact.
    const auto& s = Access::Of(*b);
    return bt::FromBt(s.preLinear + s.preAngular.cross(p - s.body->getCenterOfMassPosition()));
}
} // namespace

PhysicsModule::PhysicsModule() : parts_(std::make_unique<detail::WorldParts>())
{
    auto& p = *parts_;
    p.configuration = std::make_unique<btDefaultCollisionConfiguration>();
    p.dispatcher = std::make_unique<FilteringDispatcher>(p.configuration.get());
    p.broadphase = std::make_unique<btDbvtBroadphase>();
    p.filter = std::make_unique<LayerFilter>();
    p.broadphase->getOverlappingPairCache()->setOverlapFilterCallback(p.filter.get());
    p.solver = std::make_unique<btSequentialImpulseConstraintSolver>();
    p.world = std::make_unique<btDiscreteDynamicsWorld>(p.dispatcher.get(), p.broadphase.get(), p.solver.get(),
                                                        p.configuration.get());
    p.world->setGravity(btVector3(0, -9.81f, 0));
}

PhysicsModule::~PhysicsModule()
{
    // Components may outlive the module (runtime teardown order); cut them loose first.
    for (Joint* j : std::vector<Joint*>(joints_))
        Remove(j);
    unloading_ = true;
    for (Collider* c : std::vector<Collider*>(colliders_))
        Remove(c);
    for (Rigidbody* b : std::vector<Rigidbody*>(bodies_))
        Remove(b);
    for (WheelCollider* w : std::vector<WheelCollider*>(wheels_))
        Remove(w);
}

PhysicsModule* PhysicsModule::Get()
{
    Runtime* r = Runtime::Current();
    return r ? r->GetModule<PhysicsModule>() : nullptr;
}

btDiscreteDynamicsWorld& PhysicsModule::world() { return *parts_->world; }

Vector3 PhysicsModule::gravity() const { return bt::FromBt(parts_->world->getGravity()); }
void PhysicsModule::SetGravity(const Vector3& g)
{
    parts_->world->setGravity(bt::ToBt(g));
    for (Rigidbody* b : bodies_)
    {
        auto& s = Access::Of(*b);
        if (s.gravity)
            s.body->setGravity(bt::ToBt(g));
        s.body->activate(true);
    }
}

// ---- registration ----------------------------------------------------------------------------------------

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

void PhysicsModule::Remove(Collider* c)
{
    auto& s = Access::Of(*c);
    if (!s.registered)
        return;
    s.registered = false;
    colliders_.erase(std::remove(colliders_.begin(), colliders_.end(), c), colliders_.end());
    if (s.object)
    {
        parts_->world->removeCollisionObject(s.object.get());
        s.object.reset();
    }
    if (s.owner)
    {
        // Take the shape out of the compound now: the collider's shape dies with it.
        Rigidbody* owner = s.owner;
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
    s.body->setLinearVelocity(bt::ToBt(s.pendingVelocity));
    s.body->setAngularVelocity(bt::ToBt(s.pendingAngular));
    s.com = btVector3(0, 0, 0);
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
    for (Collider* c : colliders_)
        if (Access::Of(*c).attached == b)
            Access::Of(*c).attached = nullptr;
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
    return layer >= 0 && layer < 32 && (mask & (1u << layer)) != 0;
}

// ---- sync ------------------------------------------------------------------------------------------------

void PhysicsModule::Sync(bool force)
{
    if (!force && !structureDirty_ && lastSyncFrame_ == Time::frameCount)
        return;
    lastSyncFrame_ = Time::frameCount;
    for (Collider* c : colliders_)
    {
        auto& s = Access::Of(*c);
        if (s.builtTrigger != c->isTrigger)
            structureDirty_ = true;
    }
    if (structureDirty_)
        RebuildStructure();
    for (Rigidbody* b : bodies_)
        SyncBody(*b, lastDt_);
    for (Collider* c : colliders_)
        if (Access::Of(*c).object)
            SyncStandalone(*c);
    for (Joint* j : joints_)
        if (!j->broken_ && (j->body() != j->builtA_ || j->connectedBody.get() != j->builtB_ || !j->constraint_))
            jointsDirty_ = true;
    if (jointsDirty_)
        RebuildJoints();
}

void PhysicsModule::RebuildStructure()
{
    structureDirty_ = false;
    // Parents before children, so nested bodies write their poses in a stable order.
    auto depth = [](const Component* c)
    {
        int d = 0;
        for (Transform* t = c->transform()->parent(); t; t = t->parent())
            ++d;
        return d;
    };
    std::stable_sort(bodies_.begin(), bodies_.end(),
                     [&](const Rigidbody* a, const Rigidbody* b) { return depth(a) < depth(b); });
    for (Collider* c : colliders_)
    {
        auto& s = Access::Of(*c);
        Rigidbody* attached = s.isController ? nullptr : FindBody(c);
        Rigidbody* owner = (c->isTrigger || s.isController) ? nullptr : attached;
        s.attached = attached;
        s.actor.body = attached;
        bool modeChanged = s.builtTrigger != c->isTrigger;
        s.builtTrigger = c->isTrigger;
        if (owner != s.owner || modeChanged)
        {
            if (s.owner)
                Access::Of(*s.owner).needsRebuild = true;
            if (owner)
                Access::Of(*owner).needsRebuild = true;
            s.owner = owner;
            if (s.object)
            {
                parts_->world->removeCollisionObject(s.object.get());
                s.object.reset();
            }
            EndPairsOf(c);
        }
        if (!owner && !s.object)
        {
            Vector3 scale = c->transform()->lossyScale();
            ShapeKey key;
            Access::Key(*c, key);
            if (!s.shape || !(key == s.key) || !SameScale(scale, s.scale))
            {
                s.shape = Access::Build(*c, scale);
                s.key = key;
                s.scale = scale;
            }
            s.object = std::make_unique<btCollisionObject>();
            s.object->setCollisionShape(s.shape->shape.get());
            s.object->setUserPointer(&s.actor);
            int flags = btCollisionObject::CF_STATIC_OBJECT;
            if (c->isTrigger)
                flags = btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_NO_CONTACT_RESPONSE;
            else if (s.isController)
                flags = btCollisionObject::CF_KINEMATIC_OBJECT;
            s.object->setCollisionFlags(flags);
            if (flags != btCollisionObject::CF_STATIC_OBJECT)
                s.object->setActivationState(DISABLE_DEACTIVATION);
            else
                s.object->setActivationState(ISLAND_SLEEPING); // sleeping bodies resting on it cost nothing
            s.object->setFriction(c->material.dynamicFriction);
            s.object->setRestitution(c->material.bounciness);
            s.actor.layerBits = 1u << (c->gameObject()->layer & 31);
            s.builtLayer = c->gameObject()->layer;
            s.syncedVersion = 0; // placed by SyncStandalone below
            SyncStandalone(*c);
            parts_->world->addCollisionObject(s.object.get());
        }
    }
    for (Rigidbody* b : bodies_)
        if (Access::Of(*b).needsRebuild)
            RebuildCompound(*b);
}

void PhysicsModule::SyncStandalone(Collider& c)
{
    auto& s = Access::Of(c);
    Transform* t = c.transform();
    bool moved = t->version() != s.syncedVersion;
    ShapeKey key;
    Access::Key(c, key);
    Vector3 scale = moved ? t->lossyScale() : s.scale;
    if (!(key == s.key) || !SameScale(scale, s.scale))
    {
        bool inWorld = s.object->getBroadphaseHandle() != nullptr;
        if (inWorld)
            parts_->world->removeCollisionObject(s.object.get());
        auto shape = Access::Build(c, scale);
        s.object->setCollisionShape(shape->shape.get());
        s.shape = std::move(shape);
        s.key = key;
        s.scale = scale;
        if (inWorld)
            parts_->world->addCollisionObject(s.object.get());
        moved = true;
    }
    int layer = c.gameObject()->layer;
    if (layer != s.builtLayer)
    {
        s.builtLayer = layer;
        s.actor.layerBits = 1u << (layer & 31);
        if (s.object->getBroadphaseHandle())
            parts_->world->refreshBroadphaseProxy(s.object.get());
    }
    s.object->setFriction(c.material.dynamicFriction);
    if (!moved)
        return;
    s.syncedVersion = t->version();
    btTransform frame = detail::ObjectPose(*t);
    if (s.isController)
        frame.setRotation(btQuaternion::getIdentity()); // the capsule stays upright
    s.object->setWorldTransform(frame * btTransform(btQuaternion::getIdentity(), s.shape->offset));
    if (s.object->getBroadphaseHandle())
        parts_->world->updateSingleAabb(s.object.get());
}

void PhysicsModule::RebuildCompound(Rigidbody& b)
{
    auto& s = Access::Of(b);
    s.needsRebuild = false;
    if (!s.registered)
        return;
    std::vector<Collider*> children;
    for (Collider* c : colliders_)
        if (Access::Of(*c).owner == &b)
            children.push_back(c);
    if (s.inWorld)
        parts_->world->removeRigidBody(s.body.get());
    s.inWorld = false;

    // Shapes and their poses in the object frame.
    struct Part
    {
        btTransform pose;
        btVector3 center, extents;
        float weight;
    };
    std::vector<Part> parts;
    float totalWeight = 0.0f;
    unsigned int layers = 0;
    for (Collider* c : children)
    {
        auto& cs = Access::Of(*c);
        btTransform chain;
        Vector3 scale;
        ChainPose(c, &b, s.scale, chain, scale);
        ShapeKey key;
        Access::Key(*c, key);
        if (!cs.shape || !(key == cs.key) || !SameScale(scale, cs.scale))
        {
            cs.shape = Access::Build(*c, scale);
            cs.key = key;
            cs.scale = scale;
        }
        if (cs.shape->shape->isConcave() && !b.isKinematic && !cs.warnedConcave)
        {
            cs.warnedConcave = true;
            Log::Warning("MeshCollider '" + c->name() +
                         "' is not convex but moves with a dynamic body; it will only "
                         "meet convex shapes");
        }
        cs.childPose = chain;
        btTransform pose = chain * btTransform(btQuaternion::getIdentity(), cs.shape->offset);
        btVector3 lo, hi;
        cs.shape->shape->getAabb(pose, lo, hi);
        btVector3 ext = (hi - lo) * 0.5f;
        float w = std::max(1e-6f, ext.x() * ext.y() * ext.z() * 8.0f);
        parts.push_back({pose, (lo + hi) * 0.5f, ext, w});
        totalWeight += w;
        layers |= 1u << (c->gameObject()->layer & 31);
        cs.builtLayer = c->gameObject()->layer;
    }
    // Centre of mass: given, or the volume-weighted centre of the parts.
    btVector3 com(0, 0, 0);
    if (s.explicitCom)
        com = bt::ToBt(s.explicitComValue);
    else if (totalWeight > 0)
    {
        for (const Part& p : parts)
            com += p.center * (p.weight / totalWeight);
    }
    // Inertia from the parts' boxes, moved to the centre of mass.
    float m = std::max(b.mass, 1e-4f);
    btVector3 inertia(0, 0, 0);
    for (const Part& p : parts)
    {
        float mi = m * p.weight / totalWeight;
        btVector3 size = p.extents * 2.0f;
        btVector3 d = p.center - com;
        inertia +=
            btVector3(mi / 12.0f * (size.y() * size.y() + size.z() * size.z()) + mi * (d.y() * d.y() + d.z() * d.z()),
                      mi / 12.0f * (size.x() * size.x() + size.z() * size.z()) + mi * (d.x() * d.x() + d.z() * d.z()),
                      mi / 12.0f * (size.x() * size.x() + size.y() * size.y()) + mi * (d.x() * d.x() + d.y() * d.y()));
    }
    if (parts.empty())
        inertia = btVector3(1, 1, 1) * (0.1f * m);
    inertia.setMax(btVector3(1e-6f, 1e-6f, 1e-6f));

    auto compound = std::make_unique<btCompoundShape>(true, static_cast<int>(children.size()));
    btTransform shift(btQuaternion::getIdentity(), -com);
    for (std::size_t i = 0; i < children.size(); ++i)
    {
        compound->addChildShape(shift * parts[i].pose, Access::Of(*children[i]).shape->shape.get());
        Access::Of(*children[i]).childIndex = static_cast<int>(i);
    }
    btTransform objectPose = detail::ObjectPose(*b.transform());
    s.body->setCollisionShape(compound.get());
    s.compound = std::move(compound);
    s.com = com;
    s.inertia = inertia;
    s.actor.children = children;
    s.actor.layerBits = layers;
    if (!children.empty())
    {
        s.body->setFriction(children[0]->material.dynamicFriction);
        s.body->setRestitution(children[0]->material.bounciness);
    }
    btTransform world = objectPose * btTransform(btQuaternion::getIdentity(), com);
    s.body->setWorldTransform(world);
    s.body->setInterpolationWorldTransform(world);
    s.mass = -1.0f; // re-applies mass and kinematic state
    SyncBody(b, lastDt_);
    parts_->world->addRigidBody(s.body.get());
    s.inWorld = true;
    // The world re-applies its gravity on add.
    if (!b.useGravity)
        s.body->setGravity(btVector3(0, 0, 0));
    s.body->activate(true);
    jointsDirty_ = true;
}

void PhysicsModule::SyncBody(Rigidbody& b, float)
{
    auto& s = Access::Of(b);
    btRigidBody& body = *s.body;
    if (b.mass != s.mass || b.isKinematic != s.kinematic)
    {
        bool wasKinematic = s.kinematic;
        bool modeChanged = s.mass >= 0 && wasKinematic != b.isKinematic;
        if (modeChanged && s.inWorld)
            parts_->world->removeRigidBody(&body);
        s.mass = b.mass;
        s.kinematic = b.isKinematic;
        if (b.isKinematic)
        {
            body.setMassProps(0, btVector3(0, 0, 0));
            body.updateInertiaTensor(); // else the solver still turns it with the old inertia
            body.setCollisionFlags(body.getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
            body.setLinearVelocity(btVector3(0, 0, 0));
            body.setAngularVelocity(btVector3(0, 0, 0));
            body.forceActivationState(DISABLE_DEACTIVATION);
        }
        else
        {
            float m = std::max(b.mass, 1e-4f);
            // Inertia was computed for the mass of the last rebuild; scale it to the new mass.
            btVector3 inertia = s.inertia;
            body.setCollisionFlags(body.getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT);
            body.setMassProps(m, inertia);
            body.updateInertiaTensor();
            body.forceActivationState(ACTIVE_TAG);
            body.activate(true);
        }
        if (modeChanged && s.inWorld)
        {
            parts_->world->addRigidBody(&body);
            if (!b.useGravity)
                body.setGravity(btVector3(0, 0, 0));
        }
    }
    if (b.useGravity != s.gravity)
    {
        s.gravity = b.useGravity;
        if (b.useGravity)
        {
            body.setFlags(body.getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
            body.setGravity(parts_->world->getGravity());
        }
        else
        {
            body.setFlags(body.getFlags() | BT_DISABLE_WORLD_GRAVITY);
            body.setGravity(btVector3(0, 0, 0));
        }
        body.activate(true);
    }
    int constraints = static_cast<int>(b.constraints);
    if (constraints != s.constraints)
    {
        s.constraints = constraints;
        auto free = [&](int bit) { return (constraints & bit) ? 0.0f : 1.0f; };
        body.setLinearFactor(btVector3(free(2), free(4), free(8)));
        body.setAngularFactor(btVector3(free(16), free(32), free(64)));
    }
    Transform* t = b.transform();
    if (t->version() != s.writtenVersion)
    {
        // Code moved the object: teleport a dynamic body, lead a kinematic one (Bullet derives its velocity).
        s.writtenVersion = t->version();
        Vector3 scale = t->lossyScale();
        if (!SameScale(scale, s.scale))
        {
            s.scale = scale;
            s.needsRebuild = true;
        }
        btTransform world = detail::ObjectPose(*t) * btTransform(btQuaternion::getIdentity(), s.com);
        body.setWorldTransform(world);
        if (!b.isKinematic)
            body.setInterpolationWorldTransform(world);
        s.hasPrevious = false;
        if (s.inWorld)
            parts_->world->updateSingleAabb(&body);
        body.activate(true);
    }
    // Children moved or reshaped relative to the body.
    unsigned int layers = 0;
    for (Collider* c : s.actor.children)
    {
        auto& cs = Access::Of(*c);
        layers |= 1u << (c->gameObject()->layer & 31);
        ShapeKey key;
        Access::Key(*c, key);
        btTransform chain;
        Vector3 scale;
        if (c->transform() == t)
        {
            chain.setIdentity();
            scale = s.scale;
        }
        else
            ChainPose(c, &b, s.scale, chain, scale);
        if (!(key == cs.key) || !SameScale(scale, cs.scale))
        {
            s.needsRebuild = true;
            continue;
        }
        if (!(chain == cs.childPose) && s.compound && cs.childIndex >= 0)
        {
            cs.childPose = chain;
            s.compound->updateChildTransform(cs.childIndex,
                                             btTransform(btQuaternion::getIdentity(), -s.com) * chain *
                                                 btTransform(btQuaternion::getIdentity(), cs.shape->offset));
            body.activate(true);
        }
    }
    if (layers != s.actor.layerBits && !s.actor.children.empty())
    {
        s.actor.layerBits = layers;
        if (s.inWorld)
            parts_->world->refreshBroadphaseProxy(&body);
    }
    if (s.needsRebuild && s.inWorld)
        RebuildCompound(b);
}

void PhysicsModule::RebuildJoints()
{
    jointsDirty_ = false;
    for (Joint* j : joints_)
    {
        j->Release(*this);
        if (j->broken_)
            continue;
        Rigidbody* a = j->body();
        Rigidbody* b = j->connectedBody.get();
        if (!a || !Access::Of(*a).registered || a == b || (b && !Access::Of(*b).registered))
            continue;
        j->builtA_ = a;
        j->builtB_ = b;
        j->constraint_ = j->Build(*this);
        if (!j->constraint_)
            continue;
        j->feedback_ = std::make_unique<btJointFeedback>();
        j->constraint_->setJointFeedback(j->feedback_.get());
        parts_->world->addConstraint(j->constraint_.get(), !j->enableCollision);
        if ((j->massScale != 1.0f || j->connectedMassScale != 1.0f) && !j->warnedMassScale_)
        {
            j->warnedMassScale_ = true;
            Log::Warning("Joint '" + j->name() + "': mass scales are not simulated and are treated as 1");
        }
    }
}

// ---- the step --------------------------------------------------------------------------------------------

void PhysicsModule::BeginFrame() { RestoreInterpolated(); }

void PhysicsModule::FixedStep(float dt)
{
    if (dt <= 0.0f)
        return;
    unloading_ = false;
    RestoreInterpolated();
    lastDt_ = dt;
    Sync(true);
    for (Joint* j : joints_)
        if (j->constraint_)
            j->Refresh(*this);

    SimulateWheels(dt);
    ApplyDamping(dt);
    for (Rigidbody* b : bodies_)
    {
        auto& s = Access::Of(*b);
        bool moving = s.body->isActive() || s.body->isKinematicObject();
        s.preLinear = moving ? s.body->getLinearVelocity() : btVector3(0, 0, 0);
        s.preAngular = moving ? s.body->getAngularVelocity() : btVector3(0, 0, 0);
    }
    parts_->world->stepSimulation(dt, 0, dt);
    ++stepCount_;
    lastStepTime_ = Time::fixedTime;
    WriteBack();

    // Broken joints go like destroyed components.
    for (Joint* j : std::vector<Joint*>(joints_))
        if (j->constraint_ && (!j->constraint_->isEnabled() || j->Overloaded()))
        {
            j->broken_ = true;
            j->Release(*this);
            Destroy(j);
        }
    // Triggers riding on bodies follow them before the overlaps are read.
    for (Collider* c : colliders_)
        if (Access::Of(*c).object && Access::Of(*c).attached)
            SyncStandalone(*c);
    CollectPairs();
    Dispatch();
}

void PhysicsModule::SimulateWheels(float dt)
{
    // Each body's weight is shared among its enabled wheels by where they sit around its centre of mass.
    std::vector<Rigidbody*> owners;
    for (WheelCollider* w : wheels_)
    {
        Rigidbody* b = w->isActiveAndEnabled() ? w->GetComponentInParent<Rigidbody>() : nullptr;
        owners.push_back(b && Access::Of(*b).registered ? b : nullptr);
    }
    std::vector<float> shares(wheels_.size(), 0.0f);
    std::vector<char> parked(wheels_.size(), 1);
    std::vector<std::size_t> group;
    std::vector<Vector2> offsets;
    for (std::size_t i = 0; i < wheels_.size(); ++i)
    {
        Rigidbody* b = owners[i];
        if (!b || std::find(owners.begin(), owners.begin() + static_cast<std::ptrdiff_t>(i), b) !=
                      owners.begin() + static_cast<std::ptrdiff_t>(i))
            continue;
        // Levers are measured across the pull of gravity, to where the tyres meet (or would meet) the ground.
        const btRigidBody& body = *Access::Of(*b).body;
        Quaternion rot = bt::FromBt(body.getWorldTransform().getRotation());
        Vector3 com = bt::FromBt(body.getCenterOfMassPosition());
        Vector3 down = bt::FromBt(body.getGravity()).normalized();
        if (down == Vector3{})
            down = rot * Vector3::down();
        Vector3 across = Vector3::Cross(down, rot * Vector3::forward()).normalized();
        if (across == Vector3{})
            across = rot * Vector3::right();
        Vector3 along = Vector3::Cross(across, down);
        group.clear();
        offsets.clear();
        for (std::size_t k = i; k < wheels_.size(); ++k)
            if (owners[k] == b)
            {
                Vector3 foot = wheels_[k]->FootPoint() - com;
                group.push_back(k);
                offsets.emplace_back(Vector3::Dot(foot, across), Vector3::Dot(foot, along));
            }
        std::vector<float> loads = ShareWheelLoad(offsets, b->mass);
        bool driven = std::any_of(group.begin(), group.end(), [&](std::size_t k) { return wheels_[k]->Driven(); });
        for (std::size_t k = 0; k < group.size(); ++k)
        {
            shares[group[k]] = loads[k];
            parked[group[k]] = !driven;
        }
    }
    std::vector<WheelCollider*> wheels(wheels_);
    for (std::size_t i = 0; i < wheels.size(); ++i)
        wheels[i]->Simulate(*this, dt, shares[i], parked[i] != 0);
}

void PhysicsModule::ApplyDamping(float dt)
{
    for (Rigidbody* b : bodies_)
    {
        auto& s = Access::Of(*b);
        if (b->isKinematic || !s.body->isActive())
            continue;
        float lin = 1.0f / (1.0f + std::max(0.0f, b->drag) * dt);
        float ang = 1.0f / (1.0f + std::max(0.0f, b->angularDrag) * dt);
        s.body->setLinearVelocity(s.body->getLinearVelocity() * lin);
        s.body->setAngularVelocity(s.body->getAngularVelocity() * ang);
    }
}

void PhysicsModule::WriteBack()
{
    for (Rigidbody* b : bodies_)
    {
        auto& s = Access::Of(*b);
        if (b->isKinematic || !s.inWorld)
            continue;
        btTransform object = s.body->getWorldTransform() * btTransform(btQuaternion::getIdentity(), -s.com);
        if (b->interpolation == RigidbodyInterpolation::Interpolate)
        {
            s.previous = s.hasPrevious ? s.current : object;
            s.current = object;
            s.hasPrevious = true;
        }
        if (!s.body->isActive())
            continue;
        Transform* t = b->transform();
        t->SetPositionAndRotation(bt::FromBt(object.getOrigin()), bt::FromBt(object.getRotation()));
        s.writtenVersion = t->version();
    }
}

void PhysicsModule::AfterUpdate()
{
    // Draw interpolating bodies between their last two steps; BeginFrame puts the true pose back.
    float alpha = Mathf::Clamp01(static_cast<float>((Time::time - lastStepTime_) / std::max(1e-6f, lastDt_)));
    for (Rigidbody* b : bodies_)
    {
        auto& s = Access::Of(*b);
        Transform* t = b->transform();
        if (b->interpolation != RigidbodyInterpolation::Interpolate || b->isKinematic || !s.hasPrevious ||
            t->version() != s.writtenVersion)
            continue;
        btVector3 p = s.previous.getOrigin().lerp(s.current.getOrigin(), alpha);
        btQuaternion q = s.previous.getRotation().slerp(s.current.getRotation(), alpha);
        t->SetPositionAndRotation(bt::FromBt(p), bt::FromBt(q));
        s.writtenVersion = t->version();
        s.interpolatedVersion = s.writtenVersion;
        interpolated_ = true;
    }
}

void PhysicsModule::RestoreInterpolated()
{
    if (!interpolated_)
        return;
    interpolated_ = false;
    for (Rigidbody* b : bodies_)
    {
        auto& s = Access::Of(*b);
        Transform* t = b->transform();
        if (s.interpolatedVersion == 0 || t->version() != s.interpolatedVersion)
            continue;
        s.interpolatedVersion = 0;
        t->SetPositionAndRotation(bt::FromBt(s.current.getOrigin()), bt::FromBt(s.current.getRotation()));
        s.writtenVersion = t->version();
    }
}

void PhysicsModule::SceneUnloading()
{
    unloading_ = true;
    pairs_.clear();
}

// ---- contacts --------------------------------------------------------------------------------------------

void PhysicsModule::CollectPairs()
{
    btDispatcher* dispatcher = parts_->world->getDispatcher();
    int n = dispatcher->getNumManifolds();
    for (int i = 0; i < n; ++i)
    {
        btPersistentManifold* m = dispatcher->getManifoldByIndexInternal(i);
        const btCollisionObject* o0 = m->getBody0();
        const btCollisionObject* o1 = m->getBody1();
        for (int k = 0; k < m->getNumContacts(); ++k)
        {
            const btManifoldPoint& p = m->getContactPoint(k);
            if (p.getDistance() > kContactSlop)
                continue;
            Collider* c0 = ColliderOf(o0, p.m_index0);
            Collider* c1 = ColliderOf(o1, p.m_index1);
            if (!c0 || !c1 || c0 == c1)
                continue;
            auto& s0 = Access::Of(*c0);
            auto& s1 = Access::Of(*c1);
            bool trigger = c0->isTrigger || c1->isTrigger;
            if (!trigger)
            {
                // Collision callbacks need a simulated body on one side; controllers report their own hits.
                auto dynamicBody = [](const detail::ColliderState& s) { return s.owner && !s.owner->isKinematic; };
                if (s0.isController || s1.isController || (!dynamicBody(s0) && !dynamicBody(s1)))
                    continue;
            }
            std::uint64_t key = PairKey(c0, c1);
            auto& rec = pairs_[key];
            if (!rec)
            {
                rec = std::make_unique<detail::PairRecord>();
                rec->a = c0;
                rec->b = c1;
                rec->trigger = trigger;
            }
            bool swapped = rec->a.get() != c0;
            Collider* a = swapped ? c1 : c0;
            Collider* b = swapped ? c0 : c1;
            if (rec->lastStep != stepCount_)
            {
                rec->lastStep = stepCount_;
                if (!trigger)
                {
                    for (auto* col : {&rec->forA, &rec->forB})
                    {
                        col->contacts.clear();
                        col->impulse = {};
                    }
                    btVector3 mid = (p.getPositionWorldOnA() + p.getPositionWorldOnB()) * 0.5f;
                    Vector3 rel = BodyPointVelocity(b, mid) - BodyPointVelocity(a, mid);
                    auto fill = [](Collision& col, Collider* other, const Vector3& relative)
                    {
                        col.collider = other;
                        col.rigidbody = Access::Of(*other).attached;
                        col.gameObject = other->gameObject();
                        col.transform = col.rigidbody ? col.rigidbody->transform() : other->transform();
                        col.relativeVelocity = relative;
                    };
                    fill(rec->forA, b, rel);
                    fill(rec->forB, a, -rel);
                }
            }
            if (trigger)
                continue;
            // Bullet's normal points from body 1 towards body 0.
            Vector3 n0 = bt::FromBt(p.m_normalWorldOnB);
            Vector3 toA = swapped ? -n0 : n0;
            Vector3 point = bt::FromBt((p.getPositionWorldOnA() + p.getPositionWorldOnB()) * 0.5f);
            float impulse = p.getAppliedImpulse();
            rec->forA.contacts.push_back({point, toA, p.getDistance(), a, b});
            rec->forB.contacts.push_back({point, -toA, p.getDistance(), b, a});
            rec->forA.impulse += toA * impulse;
            rec->forB.impulse -= toA * impulse;
        }
    }
}

void PhysicsModule::Dispatch()
{
    struct Event
    {
        int kind; // 0 enter, 1 stay, 2 exit
        std::uint64_t key;
        Ref<Collider> a, b;
        bool trigger;
        std::unique_ptr<detail::PairRecord> ended;
    };
    std::vector<Event> events;
    for (auto it = pairs_.begin(); it != pairs_.end();)
    {
        detail::PairRecord& rec = *it->second;
        if (rec.lastStep == stepCount_)
        {
            events.push_back({rec.entered ? 1 : 0, it->first, rec.a, rec.b, rec.trigger, nullptr});
            rec.entered = true;
            ++it;
        }
        else
        {
            Event e{2, it->first, rec.a, rec.b, rec.trigger, std::move(it->second)};
            events.push_back(std::move(e));
            it = pairs_.erase(it);
        }
    }
    // A fixed order keeps runs repeatable.
    std::sort(events.begin(), events.end(), [](const Event& x, const Event& y) { return x.key < y.key; });
    dispatching_ = true;
    for (Event& e : events)
    {
        Collider* a = e.a.get();
        Collider* b = e.b.get();
        if (!a || !b || !Access::Of(*a).registered || !Access::Of(*b).registered)
            continue;
        if (e.trigger)
        {
            DeliverTrigger(e.kind, a, b);
            if (Access::Of(*b).registered && Access::Of(*a).registered)
                DeliverTrigger(e.kind, b, a);
            continue;
        }
        detail::PairRecord* rec = e.ended ? e.ended.get() : nullptr;
        if (!rec)
        {
            auto it = pairs_.find(e.key);
            if (it == pairs_.end())
                continue;
            rec = it->second.get();
        }
        if (e.kind == 2)
        {
            rec->forA.contacts.clear();
            rec->forB.contacts.clear();
        }
        Collision forA = rec->forA;
        Collision forB = rec->forB;
        DeliverCollision(e.kind, a, forA);
        if (Access::Of(*b).registered)
            DeliverCollision(e.kind, b, forB);
    }
    dispatching_ = false;
}

void PhysicsModule::DeliverTrigger(int kind, Collider* self, Collider* other)
{
    for (Component* c : Listeners(self))
    {
        if (!c->isActiveAndEnabled() || c->destroyPending())
            continue;
        CallSafely("trigger callback", c,
                   [&]
                   {
                       if (kind == 0)
                           Hooks::OnTriggerEnter(*c, other);
                       else if (kind == 1)
                           Hooks::OnTriggerStay(*c, other);
                       else
                           Hooks::OnTriggerExit(*c, other);
                   });
    }
}

void PhysicsModule::DeliverCollision(int kind, Collider* self, const Collision& collision)
{
    for (Component* c : Listeners(self))
    {
        if (!c->isActiveAndEnabled() || c->destroyPending())
            continue;
        CallSafely("collision callback", c,
                   [&]
                   {
                       if (kind == 0)
                           Hooks::OnCollisionEnter(*c, collision);
                       else if (kind == 1)
                           Hooks::OnCollisionStay(*c, collision);
                       else
                           Hooks::OnCollisionExit(*c, collision);
                   });
    }
}

void PhysicsModule::EndPairsOf(Collider* c)
{
    std::vector<std::unique_ptr<detail::PairRecord>> ended;
    for (auto it = pairs_.begin(); it != pairs_.end();)
    {
        if (it->second->a.get() == c || it->second->b.get() == c)
        {
            ended.push_back(std::move(it->second));
            it = pairs_.erase(it);
        }
        else
            ++it;
    }
    if (unloading_)
        return;
    // The partner hears the exit now, while this collider can still be read.
    for (auto& rec : ended)
    {
        if (!rec->entered)
            continue;
        bool selfIsA = rec->a.get() == c;
        Collider* other = selfIsA ? rec->b.get() : rec->a.get();
        if (!other || !Access::Of(*other).registered)
            continue;
        if (rec->trigger)
            DeliverTrigger(2, other, c);
        else
        {
            Collision col = selfIsA ? rec->forB : rec->forA;
            col.contacts.clear();
            DeliverCollision(2, other, col);
        }
    }
}

void PhysicsModule::MoveController(CharacterController& cc) { SyncStandalone(cc); }

// ---- installation ----------------------------------------------------------------------------------------

void RegisterPhysicsTypes()
{
    RegisterType<Rigidbody>();
    RegisterType<BoxCollider>();
    RegisterType<SphereCollider>();
    RegisterType<CapsuleCollider>();
    RegisterType<MeshCollider>();
    RegisterType<TerrainCollider>();
    RegisterType<CharacterController>();
    RegisterType<WheelCollider>();
    RegisterType<FixedJoint>();
    RegisterType<ConfigurableJoint>();
}

void InstallPhysicsModule(Runtime& runtime, bool)
{
    RegisterPhysicsTypes();
    if (!runtime.GetModule<PhysicsModule>())
        runtime.AddModule(std::make_unique<PhysicsModule>());
}
} // namespace engine
