#pragma once
// Bullet-side state of the physics components; included by the physics sources only.
#include <btBulletCollisionCommon.h>
#include <btBulletDynamicsCommon.h>

#include <memory>
#include <vector>

#include "engine/math/Quaternion.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"

namespace engine::detail
{
/// What a Bullet object stands for (its user pointer).
struct Actor
{
    enum class Kind
    {
        Standalone, // a static collider, a trigger or a character controller
        Body,
    };
    Kind kind = Kind::Standalone;
    Collider* collider = nullptr;    // Standalone
    Rigidbody* body = nullptr;       // Body, or the body a trigger rides on
    std::vector<Collider*> children; // Body: compound child index -> collider
    unsigned int layerBits = 0;      // layers of the colliders it holds
};

/// A built shape with whatever it borrows (mesh arrays, height samples).
struct ShapeHolder
{
    std::unique_ptr<btCollisionShape> shape;
    std::unique_ptr<btCollisionShape> inner; // wrapped by shape (scaled meshes)
    std::unique_ptr<btStridingMeshInterface> meshInterface;
    std::shared_ptr<const void> keep;
    btVector3 offset{0, 0, 0}; // shape origin in the collider's scaled frame
};

struct ColliderState
{
    bool registered = false;
    std::unique_ptr<ShapeHolder> shape;
    ShapeKey key;
    Vector3 scale{0, 0, 0};
    // Standalone colliders own their Bullet object.
    std::unique_ptr<btCollisionObject> object;
    Actor actor;
    std::uint64_t syncedVersion = 0;
    // Compound membership.
    Rigidbody* owner = nullptr;    // body whose compound holds it
    Rigidbody* attached = nullptr; // body it rides on (triggers included)
    int childIndex = -1;
    btTransform childPose = btTransform::getIdentity(); // in the body's object frame, before the COM shift
    bool warnedConcave = false;
    bool isController = false;
    bool builtTrigger = false;
    int builtLayer = -1;
    // Standalone lists: a static (in statics_) or a live one (in live_), its index there, and whether it
    // waits in moved_.
    bool isStatic = false;
    int listIndex = -1;
    bool queued = false;
};

struct BodyState
{
    bool registered = false;
    std::unique_ptr<btRigidBody> body;
    std::unique_ptr<btCompoundShape> compound;
    Actor actor;
    btVector3 com{0, 0, 0}; // centre of mass in the object's frame
    btVector3 inertia{1, 1, 1};
    bool explicitCom = false;
    Vector3 explicitComValue;
    Vector3 scale{1, 1, 1};
    std::uint64_t writtenVersion = 0;
    bool inWorld = false;
    bool needsRebuild = true;
    // Values last pushed to Bullet.
    float mass = -1.0f;
    bool kinematic = false;
    bool gravity = true;
    int constraints = -1;
    // Interpolation for drawing.
    btTransform previous = btTransform::getIdentity();
    btTransform current = btTransform::getIdentity();
    bool hasPrevious = false;
    std::uint64_t interpolatedVersion = 0;
    // Velocities before the last step, for impact speeds.
    btVector3 preLinear{0, 0, 0};
    btVector3 preAngular{0, 0, 0};
    // Fields kept while no module exists.
    Vector3 pendingVelocity;
    Vector3 pendingAngular;
};

/// One pair of colliders in contact (or overlapping, for triggers) during the last step.
struct PairRecord
{
    Ref<Collider> a;
    Ref<Collider> b;
    bool trigger = false;
    std::uint64_t lastStep = 0;
    bool entered = false;
    Collision forA; // as seen by a (collider = b)
    Collision forB;
};

/// Bullet's pieces, in construction order.
struct WorldParts
{
    std::unique_ptr<btDefaultCollisionConfiguration> configuration;
    std::unique_ptr<btCollisionDispatcher> dispatcher;
    std::unique_ptr<btBroadphaseInterface> broadphase;
    std::unique_ptr<btOverlapFilterCallback> filter;
    std::unique_ptr<btSequentialImpulseConstraintSolver> solver;
    std::unique_ptr<btDiscreteDynamicsWorld> world;
};

btTransform ObjectPose(const Transform& t);
Actor* ActorOf(const btCollisionObject* o);
} // namespace engine::detail

namespace engine::detail
{
/// The physics sources' way into the components' private state.
struct Access
{
    static ColliderState& Of(const Collider& c) { return *c.state_; }
    static BodyState& Of(const Rigidbody& b) { return *b.state_; }
    static void Key(const Collider& c, ShapeKey& key) { c.GetShapeKey(key); }
    static std::unique_ptr<ShapeHolder> Build(const Collider& c, const Vector3& scale) { return c.BuildShape(scale); }
    static bool Refit(const Collider& c, ShapeHolder& shape) { return c.RefitShape(shape); }
    /// The same shape, refits included (compound children are built again rather than refitted).
    static bool SameShape(const ShapeKey& a, const ShapeKey& b) { return a == b && a.refitVersion == b.refitVersion; }
    static bool Surface(const Collider& c, int tri, const Vector3& p, Vector2& uv, Vector3& bary)
    {
        return c.SurfaceAt(tri, p, uv, bary);
    }
};
} // namespace engine::detail
