#pragma once
#include <memory>
#include <vector>

#include "engine/math/Vector2.h"
#include "engine/physics/Collider.h"

namespace engine
{
/// Triangles for a mesh collider: positions, index triples and one texture coordinate per vertex.
struct CollisionMesh
{
    std::vector<Vector3> vertices;
    std::vector<int> triangles;
    std::vector<Vector2> uv; ///< empty, or one per vertex
};

/// A triangle mesh (a surface: rays report the texture coordinate of the triangle they hit) or, with convex
/// set, the convex hull of the vertices. After editing the mesh in place call MarkMeshChanged, or
/// MarkVerticesMoved when only vertex positions changed (same count, same triangles).
class MeshCollider : public Collider
{
    ENGINE_COMPONENT(MeshCollider, Collider)
  public:
    bool convex = false;
    static void Reflect(TypeInfo<MeshCollider>& type);

    const std::shared_ptr<CollisionMesh>& sharedMesh() const { return mesh_; }
    void SetSharedMesh(std::shared_ptr<CollisionMesh> mesh);
    /// Rebuilds the shape at the next step.
    void MarkMeshChanged();
    /// Vertices moved in place: at the next step the triangle tree is refitted to them rather than built anew
    /// (a convex hull, or a mesh whose counts changed, is still rebuilt).
    void MarkVerticesMoved();

  protected:
    void GetShapeKey(ShapeKey& key) const override;
    std::unique_ptr<detail::ShapeHolder> BuildShape(const Vector3& scale) const override;
    bool RefitShape(detail::ShapeHolder& shape) const override;
    bool SurfaceAt(int triangle, const Vector3& localPoint, Vector2& uv, Vector3& barycentric) const override;

  private:
    std::shared_ptr<CollisionMesh> mesh_;
    std::uint64_t meshVersion_ = 1;
    std::uint64_t vertexVersion_ = 0;
};
} // namespace engine
