#include "engine/physics/Physics.h"

#include <BulletCollision/NarrowPhaseCollision/btGjkEpa2.h>

#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "engine/physics/BulletConvert.h"
#include "engine/physics/PhysicsInternal.h"
#include "engine/physics/PhysicsModule.h"

namespace engine
{
using detail::Access;
using detail::Actor;

namespace
{
constexpr float kLongest = 1e6f; // "unlimited" rays stop here

/// The compound child a hit belongs to, and the triangle for mesh and terrain shapes.
void ResolveShape(const btCollisionObject* o, const btCollisionWorld::LocalShapeInfo* info, int& child, int& tri)
{
    child = -1;
    tri = -1;
    const Actor* a = detail::ActorOf(o);
    if (!a)
        return;
    if (a->kind == Actor::Kind::Standalone)
    {
        if (info)
            tri = info->m_triangleIndex;
        return;
    }
    if (info && info->m_shapePart < 0)
    {
        child = info->m_triangleIndex;
        return;
    }
    // A mesh inside a compound reports its own part and triangle: it is the compound's concave child.
    if (info)
        tri = info->m_triangleIndex;
    const auto* compound = static_cast<const btCompoundShape*>(o->getCollisionShape());
    for (int i = 0; i < compound->getNumChildShapes(); ++i)
        if (compound->getChildShape(i)->isConcave())
        {
            child = i;
            return;
        }
}

/// World transform of the shape a collider contributes, and that shape.
const btCollisionShape* ShapeWorld(const btCollisionObject* o, int child, btTransform& world)
{
    const Actor* a = detail::ActorOf(o);
    if (a && a->kind == Actor::Kind::Body && child >= 0)
    {
        const auto* compound = static_cast<const btCompoundShape*>(o->getCollisionShape());
        if (child < compound->getNumChildShapes())
        {
            world = o->getWorldTransform() * compound->getChildTransform(child);
            return compound->getChildShape(child);
        }
    }
    world = o->getWorldTransform();
    return o->getCollisionShape();
}

bool StartsInside(const btCollisionObject* o, int child, const btVector3& origin)
{
    btTransform world;
    const btCollisionShape* shape = ShapeWorld(o, child, world);
    if (!shape->isConvex())
        return false;
    btVector3 lo, hi;
    shape->getAabb(world, lo, hi);
    if (origin.x() < lo.x() || origin.y() < lo.y() || origin.z() < lo.z() || origin.x() > hi.x() ||
        origin.y() > hi.y() || origin.z() > hi.z())
        return false;
    btGjkEpaSolver2::sResults r;
    return btGjkEpaSolver2::SignedDistance(origin, 0, static_cast<const btConvexShape*>(shape), world, r) < 0;
}

bool HitTriggers(QueryTriggerInteraction q)
{
    return q == QueryTriggerInteraction::Collide ||
           (q == QueryTriggerInteraction::UseGlobal && Physics::queriesHitTriggers);
}

bool ProxyPasses(const btBroadphaseProxy* proxy, unsigned int mask, bool triggers)
{
    const auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    const Actor* a = detail::ActorOf(o);
    if (!a || (a->layerBits & mask) == 0)
        return false;
    return !(a->kind == Actor::Kind::Standalone && !triggers && a->collider->isTrigger);
}

void FillHit(RayHit& hit, Collider* c, const btCollisionObject* o, int child, int tri, const btVector3& point,
             const btVector3& normal, float distance)
{
    hit = RayHit{};
    hit.point = bt::FromBt(point);
    hit.normal = bt::FromBt(normal.fuzzyZero() ? normal : normal.normalized());
    hit.distance = distance;
    hit.collider = c;
    hit.rigidbody = c->attachedRigidbody();
    hit.transform = hit.rigidbody ? hit.rigidbody->transform() : c->transform();
    hit.triangleIndex = tri;
    if (tri < 0)
        return;
    // Into the collider's unscaled frame, where its mesh data lives.
    btTransform world;
    ShapeWorld(o, child, world);
    const auto& s = Access::Of(*c);
    btVector3 local = world.inverse() * point + (s.shape ? s.shape->offset : btVector3(0, 0, 0));
    Vector3 scale = s.scale;
    Vector3 p(scale.x != 0 ? local.x() / scale.x : 0, scale.y != 0 ? local.y() / scale.y : 0,
              scale.z != 0 ? local.z() / scale.z : 0);
    Access::Surface(*c, tri, p, hit.textureCoord, hit.barycentricCoordinate);
}

struct RayFilter
{
    PhysicsModule* module = nullptr;
    unsigned int mask = 0;
    bool triggers = true;
    btVector3 origin;

    Collider* Accept(const btCollisionObject* o, const btCollisionWorld::LocalShapeInfo* info, int& child,
                     int& tri) const
    {
        ResolveShape(o, info, child, tri);
        Collider* c = module->ColliderOf(o, child);
        if (!PhysicsModule::Accepts(c, mask, triggers) || StartsInside(o, child, origin))
            return nullptr;
        return c;
    }
};

struct ClosestRay : btCollisionWorld::ClosestRayResultCallback, RayFilter
{
    ClosestRay(const btVector3& from, const btVector3& to) : ClosestRayResultCallback(from, to) {}
    Collider* collider = nullptr;
    int child = -1, tri = -1;
    bool needsCollision(btBroadphaseProxy* proxy) const override { return ProxyPasses(proxy, mask, triggers); }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override
    {
        int ch, t;
        Collider* c = Accept(r.m_collisionObject, r.m_localShapeInfo, ch, t);
        if (!c)
            return m_closestHitFraction;
        collider = c;
        child = ch;
        tri = t;
        return ClosestRayResultCallback::addSingleResult(r, normalInWorldSpace);
    }
};

struct AllRays : btCollisionWorld::RayResultCallback, RayFilter
{
    struct Found
    {
        Collider* collider;
        const btCollisionObject* object;
        int child, tri;
        float fraction;
        btVector3 normal;
    };
    std::unordered_map<Collider*, Found> found;
    bool needsCollision(btBroadphaseProxy* proxy) const override { return ProxyPasses(proxy, mask, triggers); }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override
    {
        int ch, t;
        Collider* c = Accept(r.m_collisionObject, r.m_localShapeInfo, ch, t);
        if (!c)
            return m_closestHitFraction;
        btVector3 n = normalInWorldSpace ? r.m_hitNormalLocal
                                         : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        auto it = found.find(c);
        if (it == found.end() || r.m_hitFraction < it->second.fraction)
            found[c] = {c, r.m_collisionObject, ch, t, r.m_hitFraction, n};
        m_collisionObject = r.m_collisionObject;
        return m_closestHitFraction;
    }
};

struct ClosestSweep : btCollisionWorld::ClosestConvexResultCallback
{
    ClosestSweep(const btVector3& from, const btVector3& to) : ClosestConvexResultCallback(from, to) {}
    PhysicsModule* module = nullptr;
    unsigned int mask = 0;
    bool triggers = true;
    Collider* collider = nullptr;
    int child = -1, tri = -1;
    bool needsCollision(btBroadphaseProxy* proxy) const override { return ProxyPasses(proxy, mask, triggers); }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override
    {
        // Colliders the sphere already overlaps at its start are not reported.
        if (r.m_hitFraction <= 1e-5f)
            return m_closestHitFraction;
        int ch, t;
        ResolveShape(r.m_hitCollisionObject, r.m_localShapeInfo, ch, t);
        Collider* c = module->ColliderOf(r.m_hitCollisionObject, ch);
        if (!PhysicsModule::Accepts(c, mask, triggers))
            return m_closestHitFraction;
        collider = c;
        child = ch;
        tri = t;
        return ClosestConvexResultCallback::addSingleResult(r, normalInWorldSpace);
    }
};

struct OverlapCollector : btCollisionWorld::ContactResultCallback
{
    PhysicsModule* module = nullptr;
    const btCollisionObject* probe = nullptr;
    unsigned int mask = 0;
    bool triggers = true;
    std::vector<Collider*> found;
    bool needsCollision(btBroadphaseProxy* proxy) const override { return ProxyPasses(proxy, mask, triggers); }
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int index0,
                             const btCollisionObjectWrapper* w1, int, int index1) override
    {
        if (cp.getDistance() > 0)
            return 0;
        bool first = w0->getCollisionObject() == probe;
        const btCollisionObject* o = first ? w1->getCollisionObject() : w0->getCollisionObject();
        int index = first ? index1 : index0;
        const Actor* a = detail::ActorOf(o);
        Collider* c = module->ColliderOf(o, a && a->kind == Actor::Kind::Body ? index : -1);
        if (PhysicsModule::Accepts(c, mask, triggers) && std::find(found.begin(), found.end(), c) == found.end())
            found.push_back(c);
        return 0;
    }
};

PhysicsModule* Ready()
{
    PhysicsModule* m = PhysicsModule::Get();
    if (m)
        m->Sync(false);
    return m;
}

std::vector<Collider*> Overlap(const btCollisionShape& shape, const btTransform& pose, LayerMask mask,
                               QueryTriggerInteraction q)
{
    PhysicsModule* m = Ready();
    if (!m)
        return {};
    btCollisionObject probe;
    probe.setCollisionShape(const_cast<btCollisionShape*>(&shape));
    probe.setWorldTransform(pose);
    OverlapCollector cb;
    cb.module = m;
    cb.probe = &probe;
    cb.mask = mask.value;
    cb.triggers = HitTriggers(q);
    m->world().contactTest(&probe, cb);
    return cb.found;
}

float Length(float maxDistance) { return std::isfinite(maxDistance) ? std::min(maxDistance, kLongest) : kLongest; }
} // namespace

Vector3 Physics::gravity()
{
    PhysicsModule* m = PhysicsModule::Get();
    return m ? m->gravity() : Vector3(0, -9.81f, 0);
}
void Physics::SetGravity(const Vector3& g)
{
    if (PhysicsModule* m = PhysicsModule::Get())
        m->SetGravity(g);
}

void Physics::SyncTransforms()
{
    if (PhysicsModule* m = PhysicsModule::Get())
        m->Sync(true);
}

bool Physics::Raycast(const Vector3& origin, const Vector3& direction, RayHit& hit, float maxDistance, LayerMask mask,
                      QueryTriggerInteraction triggers)
{
    PhysicsModule* m = Ready();
    Vector3 dir = direction.normalized();
    if (!m || dir == Vector3{} || maxDistance <= 0)
        return false;
    float length = Length(maxDistance);
    btVector3 from = bt::ToBt(origin), to = bt::ToBt(origin + dir * length);
    ClosestRay cb(from, to);
    cb.module = m;
    cb.mask = mask.value;
    cb.triggers = HitTriggers(triggers);
    cb.origin = from;
    m->world().rayTest(from, to, cb);
    if (!cb.hasHit() || !cb.collider)
        return false;
    FillHit(hit, cb.collider, cb.m_collisionObject, cb.child, cb.tri, cb.m_hitPointWorld, cb.m_hitNormalWorld,
            cb.m_closestHitFraction * length);
    return true;
}

bool Physics::Raycast(const Vector3& origin, const Vector3& direction, float maxDistance, LayerMask mask,
                      QueryTriggerInteraction triggers)
{
    RayHit hit;
    return Raycast(origin, direction, hit, maxDistance, mask, triggers);
}

std::vector<RayHit> Physics::RaycastAll(const Vector3& origin, const Vector3& direction, float maxDistance,
                                        LayerMask mask, QueryTriggerInteraction triggers)
{
    std::vector<RayHit> out;
    PhysicsModule* m = Ready();
    Vector3 dir = direction.normalized();
    if (!m || dir == Vector3{} || maxDistance <= 0)
        return out;
    float length = Length(maxDistance);
    btVector3 from = bt::ToBt(origin), to = bt::ToBt(origin + dir * length);
    AllRays cb;
    cb.module = m;
    cb.mask = mask.value;
    cb.triggers = HitTriggers(triggers);
    cb.origin = from;
    m->world().rayTest(from, to, cb);
    for (auto& [c, f] : cb.found)
    {
        RayHit hit;
        FillHit(hit, c, f.object, f.child, f.tri, from.lerp(to, f.fraction), f.normal, f.fraction * length);
        out.push_back(hit);
    }
    std::sort(out.begin(), out.end(), [](const RayHit& a, const RayHit& b) { return a.distance < b.distance; });
    return out;
}

bool Physics::SphereCast(const Vector3& origin, float radius, const Vector3& direction, RayHit& hit, float maxDistance,
                         LayerMask mask, QueryTriggerInteraction triggers)
{
    PhysicsModule* m = Ready();
    Vector3 dir = direction.normalized();
    if (!m || dir == Vector3{} || maxDistance <= 0 || radius <= 0)
        return false;
    float length = Length(maxDistance);
    btSphereShape sphere(radius);
    btTransform from(btQuaternion::getIdentity(), bt::ToBt(origin));
    btTransform to(btQuaternion::getIdentity(), bt::ToBt(origin + dir * length));
    ClosestSweep cb(from.getOrigin(), to.getOrigin());
    cb.module = m;
    cb.mask = mask.value;
    cb.triggers = HitTriggers(triggers);
    m->world().convexSweepTest(&sphere, from, to, cb);
    if (!cb.hasHit() || !cb.collider)
        return false;
    FillHit(hit, cb.collider, cb.m_hitCollisionObject, cb.child, cb.tri, cb.m_hitPointWorld, cb.m_hitNormalWorld,
            cb.m_closestHitFraction * length);
    return true;
}

std::vector<Collider*> Physics::OverlapSphere(const Vector3& center, float radius, LayerMask mask,
                                              QueryTriggerInteraction triggers)
{
    btSphereShape sphere(std::max(radius, 1e-4f));
    return Overlap(sphere, btTransform(btQuaternion::getIdentity(), bt::ToBt(center)), mask, triggers);
}

std::vector<Collider*> Physics::OverlapBox(const Vector3& center, const Vector3& halfExtents,
                                           const Quaternion& orientation, LayerMask mask,
                                           QueryTriggerInteraction triggers)
{
    btBoxShape box(bt::ToBt(Vector3::Max(halfExtents, Vector3(1e-4f, 1e-4f, 1e-4f))));
    box.setMargin(0);
    return Overlap(box, bt::ToBt(center, orientation), mask, triggers);
}
} // namespace engine
