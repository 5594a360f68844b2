/*
 * Judges hits in two stages: a cheap test on the broadphase proxy, then an exact one on the
 * collider, once the compound child that was hit is known. Both must agree on the same mask and
 * trigger setting, since an object turned away by the first never reaches the second.
 */
#include "engine/physics/HitFilter.h"

#include "engine/physics/PhysicsModule.h"
#include "engine/scene/Layers.h"

namespace engine::detail
{
namespace
{
/// The compound child a hit belongs to, and the triangle for mesh and terrain shapes.
void ResolveShape(const btCollisionObject* o, const btCollisionWorld::LocalShapeInfo* info, int& child, int& tri)
{
    child = -1;
    tri = -1;
    const Actor* a = ActorOf(o);
    if (!a)
        return;
    if (a->kind == Actor::Kind::Standalone)
    {
        if (info)
            tri = info->m_triangleIndex;
        return;
    }
    // Bullet's compound reports a convex child's hit as part -1 with the child's index in the
    // triangle field, so tri stays -1 here.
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
} // namespace

bool HitFilter::Passes(const btBroadphaseProxy* proxy) const
{
    const auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    const Actor* a = ActorOf(o);
    if (!a || o == ignoreObject || (a->layerBits & mask) == 0)
        return false;
    if (ignoreBody && a->body == ignoreBody)
        return false;
    // Only a standalone actor stands for a single collider; a body may mix triggers and solids, so
    // that choice waits for Accept.
    return !(a->kind == Actor::Kind::Standalone && !triggers && a->collider->isTrigger);
}

Collider* HitFilter::Accept(const btCollisionObject* o, const btCollisionWorld::LocalShapeInfo* info, int& child,
                            int& tri) const
{
    ResolveShape(o, info, child, tri);
    Collider* c = module->ColliderOf(o, child);
    return PhysicsModule::Accepts(c, mask, triggers) ? c : nullptr;
}

unsigned int HitFilter::CollidingWith(int layer)
{
    unsigned int mask = 0;
    // Bit i stands for layer i: colliding with layers 0 and 3 gives 1 + 8 = 9.
    for (int i = 0; i < 32; ++i)
        if (Layers::Collide(layer, i))
            mask |= 1u << i;
    return mask;
}
} // namespace engine::detail
