#pragma once
#include <limits>
#include <vector>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/scene/Layers.h"

namespace engine
{
class Collider;
class Rigidbody;
class Transform;

/// Whether a query reports trigger colliders. UseGlobal follows Physics::queriesHitTriggers (true).
enum class QueryTriggerInteraction
{
    UseGlobal,
    Ignore,
    Collide
};

/// What a ray or sphere cast hit.
struct RayHit
{
    Vector3 point;
    Vector3 normal;
    float distance = 0.0f;
    Collider* collider = nullptr;
    Rigidbody* rigidbody = nullptr; ///< the collider's body, if any
    Transform* transform = nullptr; ///< the body's transform if there is one, else the collider's
    int triangleIndex = -1;         ///< mesh and terrain colliders only
    Vector2 textureCoord;           ///< barycentric over the triangle on mesh colliders; (0, 0) elsewhere
    Vector3 barycentricCoordinate;
};

/// World queries against the colliders of the running physics module. A query sees the world as of the
/// last sync: colliders added, removed or moved since the last step are pushed first (once per frame, or at
/// once after colliders were added or removed). A ray or sphere that starts inside a convex collider does
/// not hit that collider. Nothing is hit when no physics module is installed.
class Physics
{
  public:
    /// Every layer but "Ignore Raycast" (2).
    static constexpr unsigned int kDefaultRaycastLayers = ~(1u << 2);
    static constexpr float kInfinity = std::numeric_limits<float>::infinity();
    static inline bool queriesHitTriggers = true;

    static Vector3 gravity();
    static void SetGravity(const Vector3& g);

    static bool Raycast(const Vector3& origin, const Vector3& direction, RayHit& hit, float maxDistance = kInfinity,
                        LayerMask mask = LayerMask(kDefaultRaycastLayers),
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    static bool Raycast(const Vector3& origin, const Vector3& direction, float maxDistance = kInfinity,
                        LayerMask mask = LayerMask(kDefaultRaycastLayers),
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    /// One hit per collider, nearest first.
    static std::vector<RayHit> RaycastAll(const Vector3& origin, const Vector3& direction,
                                          float maxDistance = kInfinity,
                                          LayerMask mask = LayerMask(kDefaultRaycastLayers),
                                          QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    /// Sweeps a sphere; colliders the sphere overlaps at its start are not reported.
    static bool SphereCast(const Vector3& origin, float radius, const Vector3& direction, RayHit& hit,
                           float maxDistance = kInfinity, LayerMask mask = LayerMask(kDefaultRaycastLayers),
                           QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    /// Colliders touching the volume, in no fixed order.
    static std::vector<Collider*> OverlapSphere(const Vector3& center, float radius,
                                                LayerMask mask = LayerMask::Everything(),
                                                QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    static std::vector<Collider*> OverlapBox(const Vector3& center, const Vector3& halfExtents,
                                             const Quaternion& orientation = Quaternion::identity(),
                                             LayerMask mask = LayerMask::Everything(),
                                             QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    /// Pushes every moved transform and changed collider into the world now.
    static void SyncTransforms();
};
} // namespace engine
