#include "engine/physics/CharacterController.h"

#include <algorithm>
#include <cmath>

#include "engine/physics/BulletConvert.h"
#include "engine/physics/HitFilter.h"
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
constexpr float kStepSlop = 0.005f; // a step exactly stepOffset high is still a step

/// Solid colliders the capsule meets: not itself, not triggers, only layers that touch its own, and not
/// surfaces it is already leaving.
struct Sweep : btCollisionWorld::ClosestConvexResultCallback, detail::HitFilter
{
    Sweep(const btVector3& from, const btVector3& to) : ClosestConvexResultCallback(from, to), motion(to - from) {}
    btVector3 motion;
    Collider* collider = nullptr;
    bool needsCollision(btBroadphaseProxy* proxy) const override { return Passes(proxy); }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override
    {
        btVector3 n = normalInWorldSpace ? r.m_hitNormalLocal
                                         : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        if (n.dot(motion) >= 0)
            return m_closestHitFraction;
        int child, tri;
        Collider* c = Accept(r.m_hitCollisionObject, r.m_localShapeInfo, child, tri);
        if (!c)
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
    unsigned int mask = detail::HitFilter::CollidingWith(gameObject()->layer);

    auto sweep = [&](const Vector3& delta, bool report)
    {
        SweepResult out;
        float length = delta.magnitude();
        if (length < 1e-6f)
            return out;
        btVector3 a = bt::ToBt(pos + offset), b = bt::ToBt(pos + offset + delta);
        Sweep cb(a, b);
        cb.module = module;
        cb.ignoreObject = s.object.get();
        cb.mask = mask;
        module->world().convexSweepTest(shape, btTransform(btQuaternion::getIdentity(), a),
                                        btTransform(btQuaternion::getIdentity(), b), cb);
        if (cb.hasHit() && cb.collider)
        {
            out.hit = true;
            out.distance = cb.m_closestHitFraction * length;
            out.normal = bt::FromBt(cb.m_hitNormalWorld).normalized();
            out.point = bt::FromBt(cb.m_hitPointWorld);
            out.collider = cb.collider;
            if (report)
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
        SweepResult r = sweep(dir * (length + skinWidth), true);
        if (!r.hit)
            pos += delta;
        else
            pos += dir * std::clamp(r.distance - skinWidth, 0.0f, length);
        return r;
    };

    float cosLimit = std::cos(slopeLimit * Mathf::Deg2Rad);
    // Heights are measured from the ground under the feet: the capsule's lowest point at the start, less the
    // skin it keeps clear of the ground.
    btVector3 lo, hi;
    shape->getAabb(btTransform::getIdentity(), lo, hi);
    float ground = start.y + offset.y + lo.y() - skinWidth;
    // Where the capsule can stand: no higher than a step above the ground, on a walkable slope, or on the edge
    // of a walkable top (the round bottom meets an edge at a steep angle).
    auto Standable = [&](const SweepResult& r)
    {
        if (r.point.y - ground > stepOffset + kStepSlop)
            return false;
        if (r.normal.y >= cosLimit)
            return true;
        Vector3 inward = -Vector3(r.normal.x, 0.0f, r.normal.z).normalized() * 0.02f;
        RayHit below;
        return Physics::Raycast(r.point + inward + Vector3(0, 0.05f, 0), Vector3::down(), below, 0.1f, LayerMask(mask),
                                QueryTriggerInteraction::Ignore) &&
               below.collider == r.collider && below.normal.y >= cosLimit;
    };
    CollisionFlags flags = CollisionFlags::None;
    Vector3 horizontal(motion.x, 0.0f, motion.z);
    float vertical = motion.y;
    bool wasGrounded = isGrounded();

    // Up by distance; returns the height gained.
    auto rise = [&](float distance)
    {
        if (distance <= 0.0f)
            return 0.0f;
        float before = pos.y;
        if (advance(Vector3(0, distance, 0)).hit)
            flags = flags | CollisionFlags::Above;
        return pos.y - before;
    };
    // Across: slide along what is met. Walking never climbs by sliding (the round bottom would ride up edges):
    // height is gained only by the step, so every surface met here is slid along horizontally.
    auto across = [&]
    {
        Vector3 remaining = horizontal;
        for (int i = 0; i < kSlideIterations && remaining.sqrMagnitude() > 1e-10f; ++i)
        {
            float length = remaining.magnitude();
            SweepResult r = advance(remaining);
            if (!r.hit)
                break;
            float done = std::clamp(r.distance - skinWidth, 0.0f, length);
            remaining = remaining * (1.0f - done / length);
            if (r.normal.y < cosLimit)
                flags = flags | CollisionFlags::Sides;
            Vector3 n = Vector3(r.normal.x, 0.0f, r.normal.z).normalized();
            remaining -= n * Vector3::Dot(remaining, n);
            remaining.y = 0.0f;
        }
    };
    // Down by distance, landing on what can be stood on and sliding down what cannot. While stepping, the
    // first surface met must be one to stand on, else this returns false.
    auto descend = [&](float distance, bool stepping)
    {
        Vector3 down(0, -distance, 0);
        for (int i = 0; i < 2 && down.sqrMagnitude() > 1e-10f; ++i)
        {
            float length = down.magnitude();
            SweepResult r = advance(down);
            if (!r.hit)
                break;
            if (Standable(r))
            {
                flags = flags | CollisionFlags::Below;
                return true;
            }
            flags = flags | CollisionFlags::Sides;
            if (stepping)
                return false;
            down = down * (1.0f - std::clamp(r.distance - skinWidth, 0.0f, length) / length);
            down -= r.normal * Vector3::Dot(down, r.normal);
        }
        return true;
    };

    // Walk lifted by the step height (when walking), coming back down by what the step gained.
    float stepUp = (horizontal.sqrMagnitude() > 1e-12f && (wasGrounded || vertical <= 0.0f)) ? stepOffset : 0.0f;
    float climbed = rise(stepUp + std::max(vertical, 0.0f));
    across();
    if (!descend(std::min(climbed, stepUp) + std::max(-vertical, 0.0f), stepUp > 0.0f))
    {
        // The step leads onto nothing to stand on (an edge higher than a step, a steep slope): walk at the
        // feet's height instead.
        pos = start;
        flags = CollisionFlags::None;
        touched.clear();
        rise(std::max(vertical, 0.0f));
        across();
        descend(std::max(-vertical, 0.0f), false);
    }
    if (!HasFlag(flags, CollisionFlags::Below) && vertical <= 0.0f)
    {
        // Not moving down (standing still): ground within the skin still holds the capsule.
        SweepResult r = sweep(Vector3(0, -2.0f * skinWidth, 0), false);
        if (r.hit && Standable(r))
            flags = flags | CollisionFlags::Below;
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
