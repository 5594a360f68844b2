#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/math/Bounds.h"
#include "engine/math/Matrix4x4.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

namespace engine
{
/// Per-instance data kept between frames (grass blades): position and uniform scale, and rotation.
/// Uploaded once, and again after Apply.
class InstanceBuffer
{
  public:
    std::vector<Vector4> positionScale; ///< xyz world position, w uniform scale (0 reads as 1)
    std::vector<Quaternion> rotations;  ///< empty: no rotation
    void Apply() { ++version_; }
    std::uint64_t version() const { return version_; }
    std::uint64_t uid() const { return uid_; }
    InstanceBuffer();

  private:
    std::uint64_t version_ = 1;
    std::uint64_t uid_;
};

/// A draw asked for by code this frame; the backend draws it for every camera whose mask has its layer.
struct QueuedDraw
{
    std::shared_ptr<const Mesh> mesh;
    int subMesh = 0;
    std::shared_ptr<const Material> material;
    std::vector<Matrix4x4> matrices;
    std::shared_ptr<const InstanceBuffer> buffer;
    int instanceCount = 0;
    Bounds bounds; ///< world bounds of a buffer draw, for culling
    MaterialPropertyBlock properties;
    bool castShadows = true;
    int layer = 0;
};

/// Draw calls from code, and CPU blits between textures.
class Graphics
{
  public:
    /// Draws a mesh at every matrix this frame; any count (the backend splits as it needs).
    static void DrawMeshInstanced(std::shared_ptr<const Mesh> mesh, int subMesh,
                                  std::shared_ptr<const Material> material, std::vector<Matrix4x4> matrices,
                                  const MaterialPropertyBlock* properties = nullptr, bool castShadows = true,
                                  int layer = 0);
    /// Draws count instances placed by the buffer this frame; bounds (world) decide culling.
    static void DrawMeshInstancedProcedural(std::shared_ptr<const Mesh> mesh, int subMesh,
                                            std::shared_ptr<const Material> material, const Bounds& bounds,
                                            std::shared_ptr<const InstanceBuffer> buffer, int count = -1,
                                            const MaterialPropertyBlock* properties = nullptr, bool castShadows = true,
                                            int layer = 0);
    static void DrawMesh(std::shared_ptr<const Mesh> mesh, const Matrix4x4& matrix,
                         std::shared_ptr<const Material> material, int layer = 0);

    /// Copies source into dest, resampled bilinearly when the sizes differ.
    static void Blit(const Texture& source, Texture& dest);
    /// Runs the CPU kernel registered for the material's shader; without one, a plain copy (logged once).
    static void Blit(const Texture& source, Texture& dest, const Material& material);
    using BlitKernel = std::function<void(const Texture& source, Texture& dest, const Material& material)>;
    static void RegisterBlitKernel(const std::string& shaderName, BlitKernel kernel);

    /// For backends: the draws asked for since the last frame; cleared after the frame is drawn.
    static const std::vector<QueuedDraw>& queued();
    static void ClearQueue();
};
} // namespace engine
