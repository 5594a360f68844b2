#pragma once
#include <cstdint>
#include <deque>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/physics/MeshCollider.h"
#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Component.h"

/// Deforms the map's mud patch under the driven vehicle's wheels: the contact points handed in during a frame
/// move the vertices near them once, late in the frame, with one rebuild of the mesh and its collider; ten
/// seconds after its last push each moved vertex jumps back to where the map's author left it.
class MudSystem : public engine::Behaviour
{
    ENGINE_COMPONENT(MudSystem, engine::Behaviour)
  public:
    static inline engine::Ref<MudSystem> instance;
    static constexpr float kRestoreDelay = 10.0f;

    float editRadius = 1.0f;   ///< metres around the contact within which vertices move
    float editStrength = 1.0f; ///< metres per second at the centre
    float direction = 1.0f;    ///< +1 raises the mud, -1 presses it down
    engine::Ref<engine::MeshRenderer> mudActual;
    float flattenHeight = 0.0f;

    static void Reflect(engine::TypeInfo<MudSystem>& type);

    /// Queues a wheel's contact point (world space); the work happens late in the frame.
    void ApplyMudEdit(const engine::Vector3& point);
    /// One deformation under a point: the mud surface found by a ray down (10 m), vertices within editRadius
    /// of the hit moved along y. updateMesh false leaves the rebuild to the caller.
    void PerformEdit(const engine::Vector3& rayPos, float dir, bool updateMesh);
    /// Writes the working vertices into the mesh and its collider.
    void UpdateMesh();
    /// Schedules the return of the vertex now at this local position, delay seconds from now.
    void RestoreAfterDelay(const engine::Vector3& vertex, float delay);
    /// Eases every vertex toward its authored position (nothing calls it; kept for a button).
    void RestaurationVertives();

    const std::vector<engine::Vector3>& vertices() const { return vertices_; }
    const std::vector<engine::Vector3>& originalVertices() const { return originalVertices_; }
    std::size_t pendingRestores() const { return restoreQueue_.size(); }
    /// Mesh and collider rebuilds since start, for tests.
    int rebuilds() const { return rebuilds_; }

  protected:
    void Awake() override;
    void Start() override;
    void LateUpdate() override;
    void OnDestroy() override;

  private:
    struct PendingRestore
    {
        engine::Vector3 position;
        double due = 0.0;
    };
    struct PositionHash
    {
        std::size_t operator()(const engine::Vector3& v) const;
    };
    struct PositionEqual
    {
        bool operator()(const engine::Vector3& a, const engine::Vector3& b) const
        {
            return a.x == b.x && a.y == b.y && a.z == b.z;
        }
    };
    void RunDueRestores();
    void MoveVertex(std::size_t index, const engine::Vector3& to);

    std::shared_ptr<engine::Mesh> mesh_;
    engine::Ref<engine::MeshCollider> collider_;
    std::vector<engine::Vector3> originalVertices_;
    std::vector<engine::Vector3> vertices_;
    std::vector<engine::Vector3> editPoints_;
    std::deque<PendingRestore> restoreQueue_;
    // Positions waiting in the queue, and which vertices sit at each position: both exact, so the checks the
    // restore makes cost a lookup, not a walk over the mesh.
    std::unordered_map<engine::Vector3, int, PositionHash, PositionEqual> queued_;
    std::unordered_map<engine::Vector3, std::vector<std::uint32_t>, PositionHash, PositionEqual> at_;
    bool dirty_ = false;
    int rebuilds_ = 0;
};
