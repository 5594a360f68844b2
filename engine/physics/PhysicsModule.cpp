// The physics module's world and its fixed step: wheels, damping, the Bullet step, poses written back and
// drawn between steps.
#include "engine/physics/PhysicsModule.h"

#include <algorithm>
#include <cmath>

#include "engine/physics/BulletConvert.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Joint.h"
#include "engine/physics/PhysicsInternal.h"
#include "engine/physics/WheelCollider.h"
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

/// Bullet's world with its per-step passes over every object narrowed to our bodies: static and standalone
/// objects get fresh bounds from the sync, when they move.
struct World : btDiscreteDynamicsWorld
{
    using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;
    const std::vector<Rigidbody*>* bodies = nullptr;

    template <typename F> void EachBody(F&& f)
    {
        for (Rigidbody* b : *bodies)
            if (Access::Of(*b).inWorld)
                f(*Access::Of(*b).body);
    }
    void updateAabbs() override
    {
        EachBody(
            [&](btRigidBody& b)
            {
                if (b.isActive())
                    updateSingleAabb(&b);
            });
    }
    void saveKinematicState(btScalar dt) override
    {
        EachBody(
            [&](btRigidBody& b)
            {
                if (b.getActivationState() != ISLAND_SLEEPING && b.isKinematicObject())
                    b.saveKinematicState(dt);
            });
    }
};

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
    auto world = std::make_unique<World>(p.dispatcher.get(), p.broadphase.get(), p.solver.get(), p.configuration.get());
    world->bodies = &bodies_;
    p.world = std::move(world);
    p.world->setGravity(btVector3(0, -9.81f, 0));
    // Bounds are refreshed for what moves: active bodies by the world, moved statics by the sync.
    p.world->setForceUpdateAllAabbs(false);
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
    for (Collider* c : live_)
        if (Access::Of(*c).attached)
            SyncStandalone(*c);
    CollectPairs();
    Dispatch();
}

void PhysicsModule::SimulateWheels(float dt)
{
    // The most of a bounce, roll or pitch the dampers may take out in one step.
    constexpr float kMostPerStep = 0.7f;
    // Each body's weight is shared among its enabled wheels by where they sit around its centre of mass.
    std::vector<Rigidbody*> owners;
    for (WheelCollider* w : wheels_)
    {
        Rigidbody* b = w->isActiveAndEnabled() ? w->GetComponentInParent<Rigidbody>() : nullptr;
        owners.push_back(b && Access::Of(*b).registered ? b : nullptr);
    }
    std::vector<float> shares(wheels_.size(), 0.0f);
    std::vector<char> parked(wheels_.size(), 1);
    std::vector<float> damperEase(wheels_.size(), 1.0f);
    // A body towed or pushed through a joint by one whose wheels are driven is moving, not parked: its
    // tyres holding their patches would brake the whole train to a crawl.
    std::vector<Rigidbody*> moving;
    for (std::size_t i = 0; i < wheels_.size(); ++i)
        if (owners[i] && wheels_[i]->Driven() && std::find(moving.begin(), moving.end(), owners[i]) == moving.end())
            moving.push_back(owners[i]);
    for (bool grew = !moving.empty(); grew;)
    {
        grew = false;
        for (Joint* j : joints_)
        {
            if (!j->constraint_ || !j->builtA_ || !j->builtB_)
                continue;
            const bool a = std::find(moving.begin(), moving.end(), j->builtA_) != moving.end();
            const bool b = std::find(moving.begin(), moving.end(), j->builtB_) != moving.end();
            if (a != b)
            {
                moving.push_back(a ? j->builtB_ : j->builtA_);
                grew = true;
            }
        }
    }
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
        const bool driven = std::find(moving.begin(), moving.end(), b) != moving.end();
        // The dampers act on the body's bounce, roll and pitch together; where they would more than stop one
        // of those within a step (a narrow hull rolls easily), each step overshoots the last and the body
        // rocks from one side's tyres to the other's. All of them are eased down so none does.
        const btMatrix3x3& invInertia = body.getInvInertiaTensorWorld();
        float bounce = 0.0f, roll = 0.0f, pitch = 0.0f;
        for (std::size_t k : group)
        {
            const float c = std::max(0.0f, wheels_[k]->suspensionSpring.damper);
            const Vector3 lever = Vector3::Cross(wheels_[k]->FootPoint() - com, down * -1.0f);
            bounce += c;
            roll += c * Vector3::Dot(lever, along) * Vector3::Dot(lever, along);
            pitch += c * Vector3::Dot(lever, across) * Vector3::Dot(lever, across);
        }
        auto turnOf = [&](const Vector3& axis) { return bt::ToBt(axis).dot(invInertia * bt::ToBt(axis)); };
        const float worst = dt * std::max({bounce * body.getInvMass(), roll * turnOf(along), pitch * turnOf(across)});
        const float ease = worst > kMostPerStep ? kMostPerStep / worst : 1.0f;
        for (std::size_t k = 0; k < group.size(); ++k)
        {
            shares[group[k]] = loads[k];
            parked[group[k]] = !driven;
            damperEase[group[k]] = ease;
        }
    }
    std::vector<WheelCollider*> wheels(wheels_);
    for (std::size_t i = 0; i < wheels.size(); ++i)
        wheels[i]->Simulate(*this, dt, shares[i], parked[i] != 0, damperEase[i]);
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
        btVector3 v = s.body->getLinearVelocity() * lin;
        const btScalar cap = std::max(0.0f, b->maxLinearVelocity);
        if (v.length2() > cap * cap)
            v *= cap / v.length();
        s.body->setLinearVelocity(v);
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

void PhysicsModule::MoveController(CharacterController& cc) { SyncStandalone(cc); }
} // namespace engine
