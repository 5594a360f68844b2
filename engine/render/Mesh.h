#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/math/Bounds.h"
#include "engine/math/Color.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Vector2.h"
#include "engine/reflect/Asset.h"
#include "engine/reflect/TypeInfo.h"

namespace engine
{
/// One blend shape: per-vertex offsets at full weight (100).
struct BlendShape
{
    std::string name;
    std::vector<Vector3> deltaVertices;
    std::vector<Vector3> deltaNormals;
};

/// Triangle mesh kept on the CPU (positions, normals, uv, colours, sub-meshes, blend shapes).
/// Front faces wind clockwise seen from outside, so a face's normal is Cross(b - a, c - a).
class Mesh : public Asset
{
  public:
    Mesh();
    ~Mesh() override;
    Mesh(const Mesh& o);
    Mesh& operator=(const Mesh&) = delete;

    std::string name;
    /// The scene-file form a generated mesh was made from (null otherwise), written back on save.
    Json source;

    const std::vector<Vector3>& vertices() const { return vertices_; }
    const std::vector<Vector3>& normals() const { return normals_; }
    const std::vector<Vector2>& uv() const { return uv_; }
    const std::vector<Color>& colors() const { return colors_; }
    void SetVertices(std::vector<Vector3> v);
    void SetNormals(std::vector<Vector3> n);
    void SetUV(std::vector<Vector2> uv);
    void SetColors(std::vector<Color> c);

    int subMeshCount() const { return static_cast<int>(subMeshes_.size()); }
    void SetSubMeshCount(int count);
    /// Indices of one sub-mesh; an index past the vertex list is refused with a log line.
    bool SetTriangles(std::vector<int> triangles, int subMesh = 0);
    const std::vector<int>& GetTriangles(int subMesh = 0) const;
    /// Every sub-mesh's indices, in order.
    std::vector<int> triangles() const;
    int triangleCount() const;

    const Bounds& bounds() const { return bounds_; }
    void RecalculateBounds();
    /// Area-weighted smooth normals; vertices shared by triangles share a normal.
    void RecalculateNormals();
    void Clear();
    /// Hint that the vertices change often (the GPU mirror uses a streaming buffer).
    void MarkDynamic() { dynamic_ = true; }
    bool dynamic() const { return dynamic_; }

    int blendShapeCount() const { return static_cast<int>(blendShapes_.size()); }
    /// Adds a shape; deltas must match the vertex count (normals may be empty).
    bool AddBlendShape(BlendShape shape);
    const BlendShape& GetBlendShape(int index) const { return blendShapes_.at(static_cast<std::size_t>(index)); }
    int GetBlendShapeIndex(const std::string& shapeName) const;
    /// Writes this mesh with the shapes applied at weights 0..100 into out (same topology).
    void ApplyBlendShapes(const std::vector<float>& weights, Mesh& out) const;

    std::uint64_t version() const { return version_; }
    std::uint64_t uid() const { return uid_; }

  private:
    void Touch() { ++version_; }
    std::vector<Vector3> vertices_;
    std::vector<Vector3> normals_;
    std::vector<Vector2> uv_;
    std::vector<Color> colors_;
    std::vector<std::vector<int>> subMeshes_{1};
    std::vector<BlendShape> blendShapes_;
    Bounds bounds_;
    bool dynamic_ = false;
    std::uint64_t version_ = 1;
    std::uint64_t uid_ = 0;
};

/// A mesh placed by a matrix, for CombineMeshes.
struct CombineInstance
{
    std::shared_ptr<Mesh> mesh;
    int subMeshIndex = 0;
    Matrix4x4 transform;
};

/// One mesh from many: vertices moved by each matrix; with mergeSubMeshes all indices go into sub-mesh 0,
/// otherwise each instance becomes its own sub-mesh.
std::shared_ptr<Mesh> CombineMeshes(const std::vector<CombineInstance>& parts, bool mergeSubMeshes = true);

/// Generated meshes. Sizes in metres; every primitive is centred on its origin, the plane and terrain at y = 0.
namespace MeshPrimitives
{
std::shared_ptr<Mesh> Box(const Vector3& size);
std::shared_ptr<Mesh> Cylinder(float radius, float height, int segments = 24);
std::shared_ptr<Mesh> Sphere(float radius, int segments = 24);
std::shared_ptr<Mesh> Capsule(float radius, float height, int segments = 24);
/// A tuft of two crossed blades standing on the origin (base at y = 0), seen from both sides; vertex colours
/// run from dark at the base to light at the tip.
std::shared_ptr<Mesh> GrassTuft(float width, float height);
/// Facing up, size.x along x and size.y along z, split into cells quads each way.
std::shared_ptr<Mesh> Plane(const Vector2& size, int cells = 1);
/// A grid of (resolution + 1)^2 vertices over size, heights from height(x, z) in local metres.
std::shared_ptr<Mesh> TerrainGrid(const Vector2& size, int resolution,
                                  const std::function<float(float, float)>& height);
/// Builds from the scene-file form {"primitive": "box", "size": [2, 1, 4]}; null and a warning when unknown.
/// Equal forms share one mesh, so renderers of the same primitive batch together.
std::shared_ptr<Mesh> FromJson(const Json& form, ReadContext& ctx);
} // namespace MeshPrimitives

/// Scene files name a mesh as a generated primitive (an object) or a content path (text, a .json mesh).
template <> struct Codec<std::shared_ptr<Mesh>>
{
    static void Write(Json& out, const std::shared_ptr<Mesh>& v, WriteContext&);
    static void Read(const Json& in, std::shared_ptr<Mesh>& v, ReadContext& ctx);
};
} // namespace engine
