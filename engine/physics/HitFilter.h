#pragma once
// Which colliders a ray or a sweep may report; included by the physics sources only.
#include "engine/physics/PhysicsInternal.h"

namespace engine
{
class PhysicsModule;
}

namespace engine::detail
{
/// One rule for the world queries, the wheels' ground rays and the controller's sweeps: a hit counts when its
/// collider is registered, on a layer the cast sees, not a trigger (unless triggers count), and not part of
/// what the cast ignores.
struct HitFilter
{
    const PhysicsModule* module = nullptr;
    unsigned int mask = 0xFFFFFFFFu; ///< layers the cast sees
    bool triggers = false;
    const Rigidbody* ignoreBody = nullptr;           ///< its colliders are never hit (a wheel's own body)
    const btCollisionObject* ignoreObject = nullptr; ///< never hit (a controller's own capsule)

    /// The broadphase test, before any shape is looked at.
    bool Passes(const btBroadphaseProxy* proxy) const;
    /// The collider a hit stands for if it counts, with its compound child and triangle (-1 when none).
    Collider* Accept(const btCollisionObject* o, const btCollisionWorld::LocalShapeInfo* info, int& child,
                     int& tri) const;
    /// The layers that collide with a layer in the collision matrix.
    static unsigned int CollidingWith(int layer);
};
} // namespace engine::detail
