#pragma once
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/math/Matrix4x4.h"

namespace engine
{
struct GlFunctions;
class InstanceBuffer;
class Mesh;
class Texture;

/// The GPU copies of meshes, textures and instance data: made on first use, refreshed when the CPU copy's
/// version moves, freed when the CPU object goes.
class GlResources
{
  public:
    struct GpuMesh
    {
        unsigned vao = 0, vbo = 0, ibo = 0;
        std::uint64_t version = 0;
        std::vector<std::pair<std::size_t, int>> subMeshes; // byte offset, index count
    };

    explicit GlResources(GlFunctions& gl);
    ~GlResources();
    GlResources(const GlResources&) = delete;
    GlResources& operator=(const GlResources&) = delete;

    /// Uploads the mesh if it changed and binds its vertex array.
    GpuMesh& Upload(const Mesh& mesh);
    /// Binds the texture on the active unit, uploading it first if its pixels changed; returns its GL name.
    unsigned Bind(const Texture& texture);
    /// Per-instance position, scale and rotation from a buffer, at the procedural attribute slots.
    void BindInstances(const InstanceBuffer& buffer);
    /// Per-instance matrices, streamed each draw.
    void BindMatrices(const std::vector<Matrix4x4>& matrices);
    /// Frees the copies of meshes and textures destroyed since the last call.
    void DrainReleased();

  private:
    struct GpuTexture
    {
        unsigned id = 0;
        std::uint64_t version = 0;
    };
    void FreeMesh(GpuMesh& m);

    GlFunctions& gl_;
    std::unordered_map<std::uint64_t, std::unique_ptr<GpuMesh>> meshes_;
    std::unordered_map<std::uint64_t, std::unique_ptr<GpuTexture>> textures_;
    std::unordered_map<std::uint64_t, std::pair<unsigned, std::uint64_t>> instanceBuffers_; // uid -> (buffer, version)
    unsigned matrixVbo_ = 0;
};
} // namespace engine
