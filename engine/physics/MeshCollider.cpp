/*
 * Turns a shared triangle mesh into a Bullet shape, either a convex hull or a triangle tree, and
 * maps a hit triangle back to texture coordinates. Edits raise one of two version counters that go
 * into the shape key, which keeps moved vertices apart from a changed mesh. Moved vertices can be
 * handled by refitting the existing tree; any mismatch makes the refit decline. The tree reads the
 * mesh's arrays in place, so their addresses and lifetime matter as long as the shape exists.
 */
#include "engine/physics/MeshCollider.h"

#include <cmath>

#include "engine/physics/BulletConvert.h"
#include "engine/physics/PhysicsInternal.h"
#include "engine/runtime/Log.h"

namespace engine
{
namespace detail
{
/// Barycentric weights of p over triangle (a, b, c), p projected onto its plane.
bool Barycentric(const Vector3& a, const Vector3& b, const Vector3& c, const Vector3& p, Vector3& w)
{
    Vector3 v0 = b - a, v1 = c - a, v2 = p - a;
    float d00 = Vector3::Dot(v0, v0), d01 = Vector3::Dot(v0, v1), d11 = Vector3::Dot(v1, v1);
    float d20 = Vector3::Dot(v2, v0), d21 = Vector3::Dot(v2, v1);
    float den = d00 * d11 - d01 * d01;
    // den is the squared length of the edges' cross product, that is (twice the area) squared.
    // Below 1e-12 the triangle is a sliver or a line, and dividing by it would give meaningless
    // weights.
    if (std::fabs(den) < 1e-12f)
        return false;
    float v = (d11 * d20 - d01 * d21) / den;
    float u = (d00 * d21 - d01 * d20) / den;
    // The weights follow the order a, b, c and sum to 1. With a=(0,0,0), b=(1,0,0), c=(0,1,0) and
    // p=(0.25,0.5,0), v is 0.25 and u is 0.5, so w is (0.25, 0.25, 0.5). A point outside the
    // triangle gets a negative weight, not a failure.
    w = {1.0f - v - u, v, u};
    return true;
}

/// A triangle tree that can follow its vertices: refitted over their new bounds, not built again.
class RefittableMeshShape : public btBvhTriangleMeshShape
{
  public:
    using btBvhTriangleMeshShape::btBvhTriangleMeshShape;
    void Refit(const btVector3& lo, const btVector3& hi)
    {
        // Re-quantizes every node over the new bounds, so vertices may move anywhere; the shape's own bounds
        // are the vertices' box, as a fresh build would make them.
        getOptimizedBvh()->refit(m_meshInterface, lo, hi);
        m_localAabbMin = lo;
        m_localAabbMax = hi;
    }
};
} // namespace detail

void MeshCollider::Reflect(TypeInfo<MeshCollider>& type) { type.Field("convex", &MeshCollider::convex); }

void MeshCollider::SetSharedMesh(std::shared_ptr<CollisionMesh> mesh)
{
    mesh_ = std::move(mesh);
    ++meshVersion_;
}

void MeshCollider::MarkMeshChanged()
{
    ++meshVersion_;
    QueueShapeSync();
}

void MeshCollider::MarkVerticesMoved()
{
    // Counted apart from meshVersion_, so the key shows that only positions changed.
    ++vertexVersion_;
    QueueShapeSync();
}

void MeshCollider::GetShapeKey(ShapeKey& key) const
{
    key.Add(convex ? 1.0f : 0.0f);
    key.data = mesh_.get();
    key.dataVersion = meshVersion_;
    key.refitVersion = vertexVersion_;
}

bool MeshCollider::RefitShape(detail::ShapeHolder& h) const
{
    // Every refusal in this method comes before the first write, so a false return leaves the
    // shape as it was.
    if (convex || !mesh_ || mesh_->vertices.empty() || !h.meshInterface)
        return false;
    // For a scaled mesh, shape is only the scaling wrapper and the tree itself sits in inner.
    btCollisionShape* tree = h.inner ? h.inner.get() : h.shape.get();
    // BuildShape may have left an empty shape or a hull here; the type check is what makes the
    // downcast further on valid.
    if (tree->getShapeType() != TRIANGLE_MESH_SHAPE_PROXYTYPE)
        return false;
    auto& parts = static_cast<btTriangleIndexVertexArray*>(h.meshInterface.get())->getIndexedMeshArray();
    // The tree's leaves name triangles by index, so a refit can't add or drop any. A mesh grown
    // from 100 to 101 vertices is turned down here.
    if (parts.size() != 1 || parts[0].m_numVertices != static_cast<int>(mesh_->vertices.size()) ||
        parts[0].m_numTriangles != static_cast<int>(mesh_->triangles.size() / 3))
        return false;
    // The arrays may have been reallocated by the edit; Bullet reads them in place.
    parts[0].m_vertexBase = reinterpret_cast<const unsigned char*>(&mesh_->vertices[0].x);
    parts[0].m_triangleIndexBase = reinterpret_cast<const unsigned char*>(mesh_->triangles.data());
    // Starts as an inside-out box, so the first vertex sets both corners.
    btVector3 lo(BT_LARGE_FLOAT, BT_LARGE_FLOAT, BT_LARGE_FLOAT), hi = -lo;
    for (const Vector3& v : mesh_->vertices)
    {
        lo.setMin(bt::ToBt(v));
        hi.setMax(bt::ToBt(v));
    }
    // The bounds are unscaled on purpose: a scaling wrapper applies its own factor on top of the
    // tree.
    static_cast<detail::RefittableMeshShape*>(tree)->Refit(lo, hi);
    return true;
}

std::unique_ptr<detail::ShapeHolder> MeshCollider::BuildShape(const Vector3& scale) const
{
    auto h = std::make_unique<detail::ShapeHolder>();
    std::size_t triangleCount = mesh_ ? mesh_->triangles.size() / 3 : 0;
    bool valid = mesh_ && !mesh_->vertices.empty();
    // Bullet doesn't check indices, so a bad one would read outside the vertex array.
    if (valid)
        for (int i : mesh_->triangles)
            if (i < 0 || static_cast<std::size_t>(i) >= mesh_->vertices.size())
            {
                Log::Warning("MeshCollider '" + name() + "': triangle index out of range; collider left empty");
                valid = false;
                break;
            }
    // A hull needs only vertices, so a convex collider without triangles is still built.
    if (!valid || (!convex && triangleCount == 0))
    {
        h->shape = std::make_unique<btEmptyShape>();
        return h;
    }
    btVector3 s = bt::ToBt(scale);
    if (convex)
    {
        auto hull = std::make_unique<btConvexHullShape>();
        // Passing false puts off the bounds update, which then runs once after the last point
        // instead of once per vertex. The hull copies its points with the scale baked in, so it
        // needs no hold on the mesh.
        for (const Vector3& v : mesh_->vertices)
            hull->addPoint(bt::ToBt(v) * s, false);
        hull->recalcLocalAabb();
        h->shape = std::move(hull);
        return h;
    }
    // Bullet reads our arrays in place; the holder keeps the mesh alive as long as the shape.
    auto array = std::make_unique<btTriangleIndexVertexArray>(
        static_cast<int>(triangleCount), const_cast<int*>(mesh_->triangles.data()), 3 * static_cast<int>(sizeof(int)),
        static_cast<int>(mesh_->vertices.size()), const_cast<float*>(&mesh_->vertices[0].x),
        static_cast<int>(sizeof(Vector3)));
    auto bvh = std::make_unique<detail::RefittableMeshShape>(array.get(), true, true);
    h->meshInterface = std::move(array);
    h->keep = mesh_;
    // The wrapper keeps a bare pointer to the tree, so the tree must be stored in inner beside it.
    // Unscaled meshes skip the wrapper.
    if (s == btVector3(1, 1, 1))
        h->shape = std::move(bvh);
    else
    {
        h->shape = std::make_unique<btScaledBvhTriangleMeshShape>(bvh.get(), s);
        h->inner = std::move(bvh);
    }
    return h;
}

bool MeshCollider::SurfaceAt(int triangle, const Vector3& p, Vector2& uv, Vector3& barycentric) const
{
    // The last corner must lie inside the index list: with 6 indices triangle 1 ends at 5 and
    // passes, triangle 2 would end at 8 and is refused.
    if (convex || !mesh_ || triangle < 0 || static_cast<std::size_t>(triangle) * 3 + 2 >= mesh_->triangles.size())
        return false;
    const auto& t = mesh_->triangles;
    std::size_t i0 = static_cast<std::size_t>(t[triangle * 3]), i1 = static_cast<std::size_t>(t[triangle * 3 + 1]),
                i2 = static_cast<std::size_t>(t[triangle * 3 + 2]);
    if (!detail::Barycentric(mesh_->vertices[i0], mesh_->vertices[i1], mesh_->vertices[i2], p, barycentric))
        return false;
    // Without one coordinate per vertex, uv is left as the caller set it while the weights are
    // still returned.
    if (mesh_->uv.size() == mesh_->vertices.size())
        uv = mesh_->uv[i0] * barycentric.x + mesh_->uv[i1] * barycentric.y + mesh_->uv[i2] * barycentric.z;
    return true;
}
} // namespace engine
