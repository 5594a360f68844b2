#pragma once
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/math/Matrix4x4.h"
#include "engine/render/Graphics.h"

namespace engine
{
class Camera;
class Renderer;

/// One instanced draw: a mesh, sub-mesh and material at many matrices, or from an instance buffer.
struct DrawBatch
{
    const Mesh* mesh = nullptr;
    int subMesh = 0;
    const Material* material = nullptr;
    const MaterialPropertyBlock* properties = nullptr;
    std::vector<Matrix4x4> matrices;
    const InstanceBuffer* buffer = nullptr;
    int bufferCount = 0;
    bool castShadows = true;
    bool transparent = false;
    float distance = 0.0f; // camera distance, for sorting blended batches

    int instanceCount() const { return buffer ? bufferCount : static_cast<int>(matrices.size()); }
};

/// What one camera would draw, with counts for tests and the benchmark.
struct DrawList
{
    std::vector<DrawBatch> batches; // opaque first, then blended far to near
    std::size_t used = 0;           // batches in use this frame (the rest keep their memory)
    int renderersVisible = 0;
    int renderersCulled = 0;
    long long instances = 0;
    long long triangles = 0;
};

/// Six planes of a view-projection matrix; a box is outside when it lies behind any plane.
struct Frustum
{
    Vector4 planes[6];
    static Frustum FromMatrix(const Matrix4x4& viewProjection);
    bool Intersects(const Bounds& b) const;
};

/// Culls renderers and queued draws against a camera and groups them by mesh, sub-mesh and material.
class FrameBuilder
{
  public:
    void Build(const Camera& camera, const std::vector<Renderer*>& renderers, const std::vector<QueuedDraw>& queued,
               DrawList& out);
    /// Same, from explicit matrices (the benchmark and the shadow pass use it).
    void Build(const Matrix4x4& viewProjection, const Vector3& cameraPosition, unsigned int cullingMask,
               const std::vector<Renderer*>& renderers, const std::vector<QueuedDraw>& queued, DrawList& out);

  private:
    struct Key
    {
        const Mesh* mesh;
        int subMesh;
        const Material* material;
        bool operator==(const Key&) const = default;
    };
    struct KeyHash
    {
        std::size_t operator()(const Key& k) const noexcept;
    };
    DrawBatch& BatchFor(const Key& key, DrawList& out);
    std::unordered_map<Key, std::size_t, KeyHash> index_;
    std::vector<std::unique_ptr<Mesh>> facing_; // camera-facing meshes of lines, trails and particles
};
} // namespace engine
