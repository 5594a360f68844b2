/*
 * Answers ray, sphere sweep and overlap queries against the Bullet world. Each query first syncs
 * the module through Ready, then runs a Bullet test with a callback that combines Bullet's result
 * handling with the shared hit filter. The callbacks turn Bullet's objects and indices into
 * colliders, and FillHit turns the winning ray and sweep hits into engine terms. Distances come
 * from Bullet's hit fraction times the cast length, which is why directions are normalized first.
 */
#include "engine/physics/Physics.h"

#include <BulletCollision/NarrowPhaseCollision/btGjkEpa2.h>

#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "engine/physics/BulletConvert.h"
#include "engine/physics/HitFilter.h"
#include "engine/physics/PhysicsInternal.h"
#include "engine/physics/PhysicsModule.h"

namespace engine
{
using detail::Access;
using detail::Actor;

namespace
{
constexpr float kLongest = 1e6f; // "unlimited" rays stop here

/// World transform of the shape a collider contributes, and that shape.
const btCollisionShape* ShapeWorld(const btCollisionObject* o, int child, btTransform& world)
{
    const Actor* a = detail::ActorOf(o);
    // A body's colliders are children of one compound, so the child's own pose has to be chained
    // onto the body's. Standalone objects, and hits with no known child, use the object's shape
    // and pose directly.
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
    // A triangle surface encloses no volume as far as this test goes, so rays starting within a
    // closed mesh still hit it.
    if (!shape->isConvex())
        return false;
    btVector3 lo, hi;
    // The box test is cheap and spares most distant shapes the costly distance solver.
    shape->getAabb(world, lo, hi);
    if (origin.x() < lo.x() || origin.y() < lo.y() || origin.z() < lo.z() || origin.x() > hi.x() ||
        origin.y() > hi.y() || origin.z() > hi.z())
        return false;
    btGjkEpaSolver2::sResults r;
    // A zero-radius sphere at the origin makes this a point test. The distance is negative only
    // within the shape, so a point exactly on the surface doesn't count as inside.
    return btGjkEpaSolver2::SignedDistance(origin, 0, static_cast<const btConvexShape*>(shape), world, r) < 0;
}

bool HitTriggers(QueryTriggerInteraction q)
{
    return q == QueryTriggerInteraction::Collide ||
           (q == QueryTriggerInteraction::UseGlobal && Physics::queriesHitTriggers);
}

void FillHit(RayHit& hit, Collider* c, const btCollisionObject* o, int child, int tri, const btVector3& point,
             const btVector3& normal, float distance)
{
    hit = RayHit{};
    hit.point = bt::FromBt(point);
    // A zero normal is passed on as it is, since normalizing it would divide by zero.
    hit.normal = bt::FromBt(normal.fuzzyZero() ? normal : normal.normalized());
    hit.distance = distance;
    hit.collider = c;
    hit.rigidbody = c->attachedRigidbody();
    // With a rigidbody the reported transform is the body's, which may be a parent of the object
    // holding the collider.
    hit.transform = hit.rigidbody ? hit.rigidbody->transform() : c->transform();
    hit.triangleIndex = tri;
    // Without a triangle there is nothing to interpolate, so the texture and barycentric fields
    // keep their defaults.
    if (tri < 0)
        return;
    // Into the collider's unscaled frame, where its mesh data lives.
    btTransform world;
    ShapeWorld(o, child, world);
    const auto& s = Access::Of(*c);
    // Works back from the world to mesh space: undo the shape's pose, add the holder's offset,
    // then divide by the scale. At scale 2, a local x of 6 becomes 3 in the mesh's vertices.
    btVector3 local = world.inverse() * point + (s.shape ? s.shape->offset : btVector3(0, 0, 0));
    Vector3 scale = s.scale;
    // An axis scaled to zero is flat, so its coordinate is set to 0 instead of dividing by zero.
    Vector3 p(scale.x != 0 ? local.x() / scale.x : 0, scale.y != 0 ? local.y() / scale.y : 0,
              scale.z != 0 ? local.z() / scale.z : 0);
    Access::Surface(*c, tri, p, hit.textureCoord, hit.barycentricCoordinate);
}

/// The shared hit rule, and for rays: a convex collider the ray starts inside is not hit.
struct RayFilter : detail::HitFilter
{
    btVector3 origin;

    Collider* AcceptRay(const btCollisionObject* o, const btCollisionWorld::LocalShapeInfo* info, int& child,
                        int& tri) const
    {
        // Accept has to run first because it fills in child, which StartsInside needs to pick the
        // right shape and pose.
        Collider* c = Accept(o, info, child, tri);
        return c && !StartsInside(o, child, origin) ? c : nullptr;
    }
};

struct ClosestRay : btCollisionWorld::ClosestRayResultCallback, RayFilter
{
    ClosestRay(const btVector3& from, const btVector3& to) : ClosestRayResultCallback(from, to) {}
    Collider* collider = nullptr;
    int child = -1, tri = -1;
    bool needsCollision(btBroadphaseProxy* proxy) const override { return Passes(proxy); }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override
    {
        int ch, t;
        Collider* c = AcceptRay(r.m_collisionObject, r.m_localShapeInfo, ch, t);
        // Returning the current fraction unchanged leaves the ray at its present length, so a
        // rejected collider can't hide one behind it.
        if (!c)
            return m_closestHitFraction;
        // Set together with the base class's record below, so collider, child and tri belong to
        // the same hit as the stored fraction and normal.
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
    // Keyed by collider, because a mesh can report many triangles along one ray and the caller
    // gets one hit per collider.
    std::unordered_map<Collider*, Found> found;
    bool needsCollision(btBroadphaseProxy* proxy) const override { return Passes(proxy); }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override
    {
        int ch, t;
        Collider* c = AcceptRay(r.m_collisionObject, r.m_localShapeInfo, ch, t);
        if (!c)
            return m_closestHitFraction;
        // Bullet may hand over the normal in the object's frame; only the rotation applies, as a
        // normal has no position.
        btVector3 n = normalInWorldSpace ? r.m_hitNormalLocal
                                         : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        auto it = found.find(c);
        // Hits arrive in no set order, so the nearest is kept: 0.6 followed by 0.3 leaves 0.3, and
        // a later 0.5 is ignored.
        if (it == found.end() || r.m_hitFraction < it->second.fraction)
            found[c] = {c, r.m_collisionObject, ch, t, r.m_hitFraction, n};
        // The base class's hasHit looks at this field. The closest fraction is never lowered, so
        // Bullet keeps testing the ray's full length.
        m_collisionObject = r.m_collisionObject;
        return m_closestHitFraction;
    }
};

struct ClosestSweep : btCollisionWorld::ClosestConvexResultCallback, detail::HitFilter
{
    ClosestSweep(const btVector3& from, const btVector3& to) : ClosestConvexResultCallback(from, to) {}
    Collider* collider = nullptr;
    int child = -1, tri = -1;
    bool needsCollision(btBroadphaseProxy* proxy) const override { return Passes(proxy); }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override
    {
        // Colliders the sphere already overlaps at its start are not reported.
        if (r.m_hitFraction <= 1e-5f)
            return m_closestHitFraction;
        int ch, t;
        Collider* c = Accept(r.m_hitCollisionObject, r.m_localShapeInfo, ch, t);
        // As with rays, a refused hit must not shorten the sweep.
        if (!c)
            return m_closestHitFraction;
        collider = c;
        child = ch;
        tri = t;
        return ClosestConvexResultCallback::addSingleResult(r, normalInWorldSpace);
    }
};

struct OverlapCollector : btCollisionWorld::ContactResultCallback, detail::HitFilter
{
    const btCollisionObject* probe = nullptr;
    std::vector<Collider*> found;
    bool needsCollision(btBroadphaseProxy* proxy) const override { return Passes(proxy); }
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int index0,
                             const btCollisionObjectWrapper* w1, int, int index1) override
    {
        // Bullet also reports points that are close but still apart; a positive distance means
        // there is no overlap yet.
        if (cp.getDistance() > 0)
            return 0;
        // Bullet may pass the probe as either of the two objects, and the index must be taken from
        // the same side as the other object.
        bool first = w0->getCollisionObject() == probe;
        const btCollisionObject* o = first ? w1->getCollisionObject() : w0->getCollisionObject();
        int index = first ? index1 : index0;
        const Actor* a = detail::ActorOf(o);
        // The index names a compound child only for a body. For a standalone mesh it could be a
        // triangle, so -1 is passed instead.
        Collider* c = module->ColliderOf(o, a && a->kind == Actor::Kind::Body ? index : -1);
        // One pair can yield several contact points, so colliders already listed are skipped.
        if (PhysicsModule::Accepts(c, mask, triggers) && std::find(found.begin(), found.end(), c) == found.end())
            found.push_back(c);
        return 0;
    }
};

PhysicsModule* Ready()
{
    PhysicsModule* m = PhysicsModule::Get();
    // The queries all come through here, so the sync runs before the world is read. Null means
    // there is no physics module, and callers then report no hits.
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
    // The probe lives on the stack and is never added to the world; contactTest only needs its
    // shape and pose for the length of the call.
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

// Infinity and NaN both become 1e6, as does anything longer: 50 stays 50, 2e6 becomes 1e6. A
// finite end point is needed to build the ray.
float Length(float maxDistance) { return std::isfinite(maxDistance) ? std::min(maxDistance, kLongest) : kLongest; }
} // namespace

Vector3 Physics::gravity()
{
    PhysicsModule* m = PhysicsModule::Get();
    // Without a module the usual downward 9.81 is reported, so callers still get a usable value.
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
        m->Sync(true, true);
}

bool Physics::Raycast(const Vector3& origin, const Vector3& direction, RayHit& hit, float maxDistance, LayerMask mask,
                      QueryTriggerInteraction triggers)
{
    PhysicsModule* m = Ready();
    Vector3 dir = direction.normalized();
    // A zero direction has no end point to aim at. On this and every other false return, hit is
    // left untouched.
    if (!m || dir == Vector3{} || maxDistance <= 0)
        return false;
    float length = Length(maxDistance);
    btVector3 from = bt::ToBt(origin), to = bt::ToBt(origin + dir * length);
    ClosestRay cb(from, to);
    cb.module = m;
    cb.mask = mask.value;
    cb.triggers = HitTriggers(triggers);
    // The filter's origin must be set before rayTest, because the callback tests it against shapes
    // while the ray is running.
    cb.origin = from;
    m->world().rayTest(from, to, cb);
    if (!cb.hasHit() || !cb.collider)
        return false;
    // The direction has unit length, so a fraction of 0.25 on a 200 m ray is a distance of 50 m.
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
        // The callback keeps only fractions, so the hit point is rebuilt here by moving that far
        // from start to end.
        FillHit(hit, c, f.object, f.child, f.tri, from.lerp(to, f.fraction), f.normal, f.fraction * length);
        out.push_back(hit);
    }
    // The map iterates in no useful order; sorting gives the caller the nearest hit first.
    std::sort(out.begin(), out.end(), [](const RayHit& a, const RayHit& b) { return a.distance < b.distance; });
    return out;
}

bool Physics::SphereCast(const Vector3& origin, float radius, const Vector3& direction, RayHit& hit, float maxDistance,
                         LayerMask mask, QueryTriggerInteraction triggers)
{
    PhysicsModule* m = Ready();
    Vector3 dir = direction.normalized();
    // Unlike OverlapSphere, which raises tiny radii, a sweep with no radius is refused.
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
    // The distance is how far the centre travels, not how far away the hit point is: a 0.5 m
    // sphere aimed straight at a wall 10 m off reports 9.5.
    FillHit(hit, cb.collider, cb.m_hitCollisionObject, cb.child, cb.tri, cb.m_hitPointWorld, cb.m_hitNormalWorld,
            cb.m_closestHitFraction * length);
    return true;
}

std::vector<Collider*> Physics::OverlapSphere(const Vector3& center, float radius, LayerMask mask,
                                              QueryTriggerInteraction triggers)
{
    // Keeps the shape from shrinking to nothing, so a zero or negative radius acts almost as a
    // point test.
    btSphereShape sphere(std::max(radius, 1e-4f));
    return Overlap(sphere, btTransform(btQuaternion::getIdentity(), bt::ToBt(center)), mask, triggers);
}

std::vector<Collider*> Physics::OverlapBox(const Vector3& center, const Vector3& halfExtents,
                                           const Quaternion& orientation, LayerMask mask,
                                           QueryTriggerInteraction triggers)
{
    // Each axis is raised on its own, so a flat box of half extents (1, 0, 1) becomes (1, 0.0001,
    // 1) and can still overlap.
    btBoxShape box(bt::ToBt(Vector3::Max(halfExtents, Vector3(1e-4f, 1e-4f, 1e-4f))));
    box.setMargin(0);
    return Overlap(box, bt::ToBt(center, orientation), mask, triggers);
}
} // namespace engine
