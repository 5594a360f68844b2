#pragma once
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/math/Vector3.h"
#include "engine/runtime/RuntimeModule.h"
#include "engine/scene/Transform.h"

class btDiscreteDynamicsWorld;
class btCollisionObject;

namespace engine
{
class Runtime;
class Collider;
class Rigidbody;
class WheelCollider;
class Joint;
class CharacterController;
struct Collision;
namespace detail
{
struct WorldParts;
struct PairRecord;
} // namespace detail

/// Owns the Bullet world. Each fixed step: push moved transforms and changed colliders into Bullet, run the
/// wheels, apply our damping, step the world once by dt, write body poses back to their transforms, then
/// raise trigger callbacks and collision callbacks (enter, stay, exit). Components register themselves in
/// OnEnable and leave in OnDisable.
///
/// Static colliders cost nothing while they stay put: their transforms tell the module when they move, and
/// only those are pushed again. Changes to a static collider's own fields (shape, layer, trigger, friction)
/// are checked a slice at a time, all of them within a few steps; Physics::SyncTransforms checks all at once.
class PhysicsModule : public RuntimeModule, private TransformObserver
{
  public:
    PhysicsModule();
    ~PhysicsModule() override;

    /// The current runtime's physics module, or null.
    static PhysicsModule* Get();

    void BeginFrame() override;
    void FixedStep(float dt) override;
    void AfterUpdate() override;
    void SceneUnloading() override;

    Vector3 gravity() const;
    void SetGravity(const Vector3& g);
    std::uint64_t stepCount() const { return stepCount_; }

    /// Pushes structure changes and moved transforms into the world (queries call it). everything: also
    /// re-reads every static collider's fields now.
    void Sync(bool force, bool everything = false);

    // Registration, called by the components.
    void Add(Collider* c);
    void Remove(Collider* c);
    void Add(Rigidbody* b);
    void Remove(Rigidbody* b);
    void Add(WheelCollider* w);
    void Remove(WheelCollider* w);
    void Add(Joint* j);
    void Remove(Joint* j);
    void MarkStructureDirty() { structureDirty_ = true; }
    /// Syncs this static collider at the next sync, without waiting for its turn in the slice.
    void QueueSync(Collider& c);

    btDiscreteDynamicsWorld& world();
    /// The collider a Bullet object (and a compound child index, or -1) stands for.
    Collider* ColliderOf(const btCollisionObject* object, int childIndex) const;
    /// Whether a collider may be reported to a query of this layer mask and trigger rule.
    static bool Accepts(const Collider* c, unsigned int mask, bool hitTriggers);
    void MoveController(CharacterController& cc);

  private:
    void OnTransformMoved(Transform& t) override;
    void RebuildStructure();
    void ListStandalone(Collider& c);
    void UnlistStandalone(Collider& c);
    void CheckStatics(std::size_t count);
    void SyncBody(Rigidbody& b, float dt);
    void SyncStandalone(Collider& c);
    void RebuildCompound(Rigidbody& b);
    void RebuildJoints();
    void SimulateWheels(float dt);
    void ApplyDamping(float dt);
    void WriteBack();
    void CollectPairs();
    void Dispatch();
    void EndPairsOf(Collider* c);
    void DeliverTrigger(int kind, Collider* self, Collider* other);
    void DeliverCollision(int kind, Collider* self, const Collision& collision);
    void RestoreInterpolated();

    std::unique_ptr<detail::WorldParts> parts_;
    std::vector<Collider*> colliders_;
    std::vector<Collider*> statics_; // standalone colliders that move only with their transform
    std::vector<Collider*> live_;    // other standalone colliders: controllers, triggers riding on bodies
    std::vector<Collider*> moved_;   // statics whose transform moved since the last sync
    std::size_t checkCursor_ = 0;
    std::vector<Rigidbody*> bodies_;
    std::vector<WheelCollider*> wheels_;
    std::vector<Joint*> joints_;
    std::unordered_map<std::uint64_t, std::unique_ptr<detail::PairRecord>> pairs_;
    bool structureDirty_ = true;
    bool jointsDirty_ = true;
    bool dispatching_ = false;
    bool unloading_ = false;
    bool interpolated_ = false;
    std::uint64_t lastSyncFrame_ = ~0ull;
    std::uint64_t stepCount_ = 0;
    double lastStepTime_ = 0.0;
    float lastDt_ = 0.02f;
};

/// Registers the physics component types for scene files.
void RegisterPhysicsTypes();
/// Registers the types and adds the physics module to the runtime.
void InstallPhysicsModule(Runtime& runtime, bool headless);
} // namespace engine
