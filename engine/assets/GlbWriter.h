#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace engine
{
/// Writes small .glb files from code: boxes and other meshes, named nodes, materials and node clips.
/// Values are in the file's own axes (right-handed, +y up). Tests, benchmarks and the content's model
/// generator use it; the game only reads models.
class GlbWriter
{
  public:
    int AddMaterial(const Color& base, const Color& emission = Color(0, 0, 0, 1), int texture = -1);
    /// A PNG image and a texture over it; returns the texture index.
    int AddTexture(const std::vector<std::uint8_t>& png);
    /// One triangle primitive; normals and uv may be empty.
    int AddMesh(const std::vector<Vector3>& positions, const std::vector<Vector3>& normals,
                const std::vector<float>& uv, const std::vector<std::uint32_t>& indices, int material = -1);
    /// An axis-aligned box of the given size around center.
    int AddBox(const Vector3& size, const Vector3& center = Vector3(), int material = -1);
    /// A cylinder along x (a wheel) of the given radius and width.
    int AddWheel(float radius, float width, int material = -1, int segments = 16);
    int AddNode(const std::string& name, int parent = -1, const Vector3& translation = Vector3(),
                const Quaternion& rotation = Quaternion::identity(), const Vector3& scale = Vector3::one(),
                int mesh = -1);
    /// A clip moving one node: path is "translation", "rotation" or "scale"; values hold 3 or 4 floats a key.
    void AddClip(const std::string& name, int node, const std::string& path, const std::vector<float>& times,
                 const std::vector<float>& values);
    std::vector<std::uint8_t> Build() const;

  private:
    std::size_t Append(const void* data, std::size_t bytes);
    int AddAccessor(std::size_t offset, std::size_t count, int componentType, const std::string& type,
                    bool withBounds = false, const Vector3& min = {}, const Vector3& max = {});
    std::vector<std::uint8_t> bin_;
    std::string views_, accessors_, meshes_, materials_, nodes_, images_, textures_;
    struct Node
    {
        std::string json;
        std::vector<int> children;
        int parent = -1;
    };
    std::vector<Node> nodeList_;
    struct Clip
    {
        std::string name;
        std::vector<std::string> channels, samplers;
    };
    std::vector<Clip> clips_;
    int viewCount_ = 0, accessorCount_ = 0, meshCount_ = 0, materialCount_ = 0, imageCount_ = 0;
};
} // namespace engine
