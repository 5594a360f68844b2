#include "engine/physics/CharacterController.h"

#include <algorithm>
#include <cmath>

#include "engine/physics/BulletConvert.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsInternal.h"
#include "engine/physics/PhysicsModule.h"
#include "engine/runtime/Log.h"
#include "engine/runtime/Time.h"
#include "engine/scene/Layers.h"

namespace engine
{
using detail::Access;
using detail::Actor;

namespace detail
{
std::unique_ptr<btCollisionShape> MakeCapsule(int axis, float radius, float totalHeight);
}

namespace
{
constexpr int kSlideIterations = 4;

/// Solid colliders the capsule meets: not itself, not triggers, only layers that touch its own, and not
/// surfaces it is already leaving.
struct Sweep : btCollisionWorld::ClosestConvexResultCallback
{
    Sweep(const btVector3& from, const btVector3& to) : ClosestConvexResultCallback(from, to), motion(to - from) {}
    PhysicsModule* module = nullptr;
    const btCollisionObject* self = nullptr;
    int layer = 0;
    btVector3 motion;
    Collider* collider = nullptr;
    bool needsCollision(btBroadphaseProxy* proxy) const override
    {
        const auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        const Actor* a = detail::ActorOf(o);
        if (o == self || !a)
            return false;
        return !(a->kind == Actor::Kind::Standalone && a->collider->isTrigger);
    }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override
    {
        btVector3 n = normalInWorldSpace ? r.m_hitNormalLocal
                                         : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        if (n.dot(motion) >= 0)
            return m_closestHitFraction;
        int child = -1;
        const Actor* a = detail::ActorOf(r.m_hitCollisionObject);
        if (a && a->kind == Actor::Kind::Body && r.m_localShapeInfo && r.m_localShapeInfo->m_shapePart < 0)
            child = r.m_localShapeInfo->m_triangleIndex;
        Collider* c = module->ColliderOf(r.m_hitCollisionObject, child);
        if (!c || c->isTrigger || !Layers::Collide(layer, c->gameObject()->layer))
            return m_closestHitFraction;
        collider = c;
        return ClosestConvexResultCallback::addSingleResult(r, normalInWorldSpace);
    }
};

struct SweepResult
{
    bool hit = false;
    float distance = 0.0f; // travelled before contact
    Vector3 normal;
    Vector3 point;
    Collider* collider = nullptr;
};
} // namespace

void CharacterController::Reflect(TypeInfo<CharacterController>& type)
{
    type.Field("center", &CharacterController::center)
        .Field("height", &CharacterController::height)
        .Field("radius", &CharacterController::radius)
        .Field("slopeLimit", &CharacterController::slopeLimit)
        .Field("stepOffset", &CharacterController::stepOffset)
        .Field("skinWidth", &CharacterController::skinWidth)
        .Field("minMoveDistance", &CharacterController::minMoveDistance);
}

void CharacterController::GetShapeKey(ShapeKey& key) const
{
    key.Add(center);
    key.Add(height);
    key.Add(radius);
}

std::unique_ptr<detail::ShapeHolder> CharacterController::BuildShape(const Vector3& scale) const
{
    auto h = std::make_unique<detail::ShapeHolder>();
    float across = std::max(std::fabs(scale.x), std::fabs(scale.z));
    h->shape = detail::MakeCapsule(1, radius * across, height * std::fabs(scale.y));
    h->offset = bt::ToBt(Vector3::Scale(center, scale));
    return h;
}

CollisionFlags CharacterController::Move(const Vector3& motion)
{
    PhysicsModule* module = PhysicsModule::Get();
    auto& s = Access::Of(*this);
    if (!module || !s.registered || !isActiveAndEnabled())
        return CollisionFlags::None;
    module->Sync(false);
    if (!s.object || !s.shape)
        return CollisionFlags::None;
    module->MoveController(*this);
    const auto* shape = static_cast<const btConvexShape*>(s.shape->shape.get());
    Vector3 offset = bt::FromBt(s.shape->offset);
    Transform* t = transform();
    Vector3 start = t->position();
    Vector3 pos = start;
    std::vector<SweepResult> touched;

    auto sweep = [&](const Vector3& delta)
    {
        SweepResult out;
        float length = delta.magnitude();
        if (length < 1e-6f)
            return out;
        btVector3 a = bt::ToBt(pos + offset), b = bt::ToBt(pos + offset + delta);
        Sweep cb(a, b);
        cb.module = module;
        cb.self = s.object.get();
        cb.layer = gameObject()->layer;
        module->world().convexSweepTest(shape, btTransform(btQuaternion::getIdentity(), a),
                                        btTransform(btQuaternion::getIdentity(), b), cb);
        if (cb.hasHit() && cb.collider)
        {
            out.hit = true;
            out.distance = cb.m_closestHitFraction * length;
            out.normal = bt::FromBt(cb.m_hitNormalWorld).normalized();
            out.point = bt::FromBt(cb.m_hitPointWorld);
            out.collider = cb.collider;
            touched.push_back(out);
        }
        return out;
    };
    // Moves along delta up to the first contact, keeping skinWidth clear (the sweep looks skinWidth further, so
    // the capsule never ends touching); returns the contact.
    auto advance = [&](const Vector3& delta)
    {
        float length = delta.magnitude();
        if (length < 1e-6f)
            return SweepResult{};
        Vector3 dir = delta / length;
        SweepResult r = sweep(dir * (length + skinWidth));
        if (!r.hit)
            pos += delta;
        else
            pos += dir * std::clamp(r.distance - skinWidth, 0.0f, length);
        return r;
    };

    float cosLimit = std::cos(slopeLimit * Mathf::Deg2Rad);
    // The round bottom meets a step's edge at a steep angle; a walkable top just inside the edge holds it,
    // if the edge is no higher than a step.
    auto StandsOnEdge = [&](const SweepResult& r)
    {
        if (r.point.y - start.y > stepOffset + skinWidth)
            return false;
        Vector3 inward = -Vector3(r.normal.x, 0.0f, r.normal.z).normalized() * 0.02f;
        RayHit below;
        return Physics::Raycast(r.point + inward + Vector3(0, 0.05f, 0), Vector3::down(), below, 0.1f,
                                LayerMask::Everything(), QueryTriggerInteraction::Ignore) &&
               below.collider == r.collider && below.normal.y >= cosLimit;
    };
    CollisionFlags flags = CollisionFlags::None;
    Vector3 horizontal(motion.x, 0.0f, motion.z);
    float vertical = motion.y;
    bool wasGrounded = isGrounded();

    // Up: the step height (when walking) plus any upward motion.
    float stepUp = (horizontal.sqrMagnitude() > 1e-12f && (wasGrounded || vertical <= 0.0f)) ? stepOffset : 0.0f;
    float upDistance = stepUp + std::max(vertical, 0.0f);
    float climbed = 0.0f;
    if (upDistance > 0.0f)
    {
        float before = pos.y;
        SweepResult r = advance(Vector3(0, upDistance, 0));
        if (r.hit)
            flags = flags | CollisionFlags::Above;
        climbed = pos.y - before;
    }
    // Across: slide along what is met.
    Vector3 remaining = horizontal;
    for (int i = 0; i < kSlideIterations && remaining.sqrMagnitude() > 1e-10f; ++i)
    {
        float length = remaining.magnitude();
        SweepResult r = advance(remaining);
        if (!r.hit)
            break;
        float done = std::clamp(r.distance - skinWidth, 0.0f, length);
        remaining = remaining * (1.0f - done / length);
        // Walking never climbs by sliding (the round bottom would ride up edges): height is gained only by the
        // step phase, so every surface met here is slid along horizontally.
        if (r.normal.y < cosLimit)
            flags = flags | CollisionFlags::Sides;
        Vector3 n = Vector3(r.normal.x, 0.0f, r.normal.z).normalized();
        remaining -= n * Vector3::Dot(remaining, n);
        remaining.y = 0.0f;
    }
    // Down: back by the step climbed (the upward motion itself is kept, or a jump would never leave the
    // ground) plus any downward motion, landing on what is below.
    float stepClimbed = climbed - std::min(climbed, std::max(vertical, 0.0f));
    float downDistance = stepClimbed + std::max(-vertical, 0.0f);
    Vector3 down(0, -downDistance, 0);
    for (int i = 0; i < 2 && down.sqrMagnitude() > 1e-10f; ++i)
    {
        float length = down.magnitude();
        SweepResult r = advance(down);
        if (!r.hit)
            break;
        if (r.normal.y >= cosLimit || StandsOnEdge(r))
        {
            flags = flags | CollisionFlags::Below;
            break;
        }
        // Too steep to stand on: slide down along it.
        flags = flags | CollisionFlags::Sides;
        down = down * (1.0f - std::clamp(r.distance - skinWidth, 0.0f, length) / length);
        down -= r.normal * Vector3::Dot(down, r.normal);
    }
    if ((pos - start).magnitude() >= minMoveDistance || motion.magnitude() < minMoveDistance)
        t->SetPosition(pos);
    else
        pos = start;
    module->MoveController(*this);
    velocity_ = Time::deltaTime > 0 ? (pos - start) / Time::deltaTime : Vector3{};
    flags_ = flags;

    for (const SweepResult& r : touched)
    {
        ControllerColliderHit hit;
        hit.controller = this;
        hit.collider = r.collider;
        hit.rigidbody = r.collider->attachedRigidbody();
        hit.gameObject = r.collider->gameObject();
        hit.transform = r.collider->transform();
        hit.point = r.point;
        hit.normal = r.normal;
        hit.moveDirection = motion.normalized();
        hit.moveLength = motion.magnitude();
        std::vector<Component*> listeners;
        for (const auto& comp : gameObject()->components())
            listeners.push_back(comp.get());
        for (Component* c : listeners)
        {
            if (!c->isActiveAndEnabled() || !r.collider || !Access::Of(*r.collider).registered)
                continue;
            try
            {
                Hooks::OnControllerColliderHit(*c, hit);
            }
            catch (const std::exception& e)
            {
                Log::Error("OnControllerColliderHit on '" + c->name() + "' threw: " + e.what());
            }
        }
    }
    return flags;
}
} // namespace engine
