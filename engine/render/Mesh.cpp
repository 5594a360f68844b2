/*
 * Keeps mesh geometry in CPU arrays and edits, blends, combines and serialises it. The setters
 * raise the version through Touch, while the uid names the mesh for its whole life and is what the
 * destructor releases on the GPU side. Vertices must be set before triangles, since indices are
 * checked against them, and bounds follow new vertices only when RecalculateBounds is called.
 * CombineMeshes and ApplyBlendShapes build their results in that order.
 */
#include "engine/render/Mesh.h"

#include <atomic>

#include "engine/content/Resources.h"
#include "engine/render/GpuRelease.h"
#include "engine/runtime/Log.h"

namespace engine
{
namespace
{
std::uint64_t NextMeshUid()
{
    // Counting starts at 1, so 0, the field's initial value, is never handed out. The atomic keeps
    // numbers unique when meshes are created on several threads.
    static std::atomic<std::uint64_t> next{1};
    return next++;
}
} // namespace

Mesh::Mesh() : uid_(NextMeshUid()) {}

Mesh::~Mesh() { detail::ReleaseGpuObject(detail::GpuKind::Mesh, uid_); }

// The copy takes its own uid, because the destructor releases by uid and a shared one would free
// the other mesh's GPU object. The version is not copied and starts again at 1.
Mesh::Mesh(const Mesh& o)
    : Asset(o), name(o.name), source(o.source), vertices_(o.vertices_), normals_(o.normals_), uv_(o.uv_),
      colors_(o.colors_), subMeshes_(o.subMeshes_), blendShapes_(o.blendShapes_), bounds_(o.bounds_),
      dynamic_(o.dynamic_), uid_(NextMeshUid())
{
}

void Mesh::SetVertices(std::vector<Vector3> v)
{
    vertices_ = std::move(v);
    Touch();
}
void Mesh::SetNormals(std::vector<Vector3> n)
{
    normals_ = std::move(n);
    Touch();
}
void Mesh::SetUV(std::vector<Vector2> uv)
{
    uv_ = std::move(uv);
    Touch();
}
void Mesh::SetColors(std::vector<Color> c)
{
    colors_ = std::move(c);
    Touch();
}

void Mesh::SetSubMeshCount(int count)
{
    // At least one sub-mesh remains. Shrinking drops the last ones with their indices; growing
    // adds empty ones.
    subMeshes_.resize(static_cast<std::size_t>(std::max(count, 1)));
    Touch();
}

// Checks everything before changing anything, so a refused list leaves the mesh as it was. An
// empty list is accepted and empties the sub-mesh.
bool Mesh::SetTriangles(std::vector<int> tris, int subMesh)
{
    if (subMesh < 0 || tris.size() % 3 != 0)
    {
        Log::Warning("Mesh '" + name + "': bad triangle list for sub-mesh " + std::to_string(subMesh));
        return false;
    }
    for (int i : tris)
        if (i < 0 || static_cast<std::size_t>(i) >= vertices_.size())
        {
            Log::Warning("Mesh '" + name + "': triangle index " + std::to_string(i) + " outside " +
                         std::to_string(vertices_.size()) + " vertices");
            return false;
        }
    // Grows to fit: setting sub-mesh 2 on a mesh that has one gives three, with sub-mesh 1 empty.
    if (static_cast<std::size_t>(subMesh) >= subMeshes_.size())
        subMeshes_.resize(static_cast<std::size_t>(subMesh) + 1);
    subMeshes_[static_cast<std::size_t>(subMesh)] = std::move(tris);
    Touch();
    return true;
}

const std::vector<int>& Mesh::GetTriangles(int subMesh) const
{
    // Static, so the reference returned for a bad index stays valid after the call.
    static const std::vector<int> kEmpty;
    if (subMesh < 0 || static_cast<std::size_t>(subMesh) >= subMeshes_.size())
        return kEmpty;
    return subMeshes_[static_cast<std::size_t>(subMesh)];
}

std::vector<int> Mesh::triangles() const
{
    std::vector<int> out;
    for (const auto& s : subMeshes_)
        out.insert(out.end(), s.begin(), s.end());
    return out;
}

int Mesh::triangleCount() const
{
    std::size_t n = 0;
    for (const auto& s : subMeshes_)
        n += s.size() / 3;
    return static_cast<int>(n);
}

void Mesh::RecalculateBounds()
{
    if (vertices_.empty())
    {
        bounds_ = {};
        return;
    }
    // Starting from the first vertex rather than zero keeps the origin out of the box.
    Vector3 lo = vertices_[0], hi = vertices_[0];
    for (const Vector3& v : vertices_)
    {
        lo = Vector3::Min(lo, v);
        hi = Vector3::Max(hi, v);
    }
    bounds_.SetMinMax(lo, hi);
}

void Mesh::RecalculateNormals()
{
    std::vector<Vector3> n(vertices_.size(), Vector3::zero());
    for (const auto& s : subMeshes_)
        for (std::size_t i = 0; i + 2 < s.size(); i += 3)
        {
            const Vector3& a = vertices_[static_cast<std::size_t>(s[i])];
            const Vector3& b = vertices_[static_cast<std::size_t>(s[i + 1])];
            const Vector3& c = vertices_[static_cast<std::size_t>(s[i + 2])];
            // For a = (0, 0, 0), b = (0, 0, 2), c = (2, 0, 0) this is (0, 4, 0): twice the area of
            // 2, pointing up. A triangle half that size pulls on a shared vertex half as much.
            Vector3 f = Vector3::Cross(b - a, c - a); // length is twice the area: area-weighted
            for (int k = 0; k < 3; ++k)
                n[static_cast<std::size_t>(s[i + static_cast<std::size_t>(k)])] += f;
        }
    for (Vector3& v : n)
        v = v.magnitude() > 1e-12f ? v.normalized() : Vector3::up();
    normals_ = std::move(n);
    Touch();
}

void Mesh::Clear()
{
    vertices_.clear();
    normals_.clear();
    uv_.clear();
    colors_.clear();
    // One empty sub-mesh stays, the same state as a new mesh. Name, source, uid and the dynamic
    // hint are kept.
    subMeshes_.assign(1, {});
    blendShapes_.clear();
    bounds_ = {};
    Touch();
}

bool Mesh::AddBlendShape(BlendShape shape)
{
    // ApplyBlendShapes indexes the deltas by vertex without checking again, so it relies on this
    // test and on the vertex count staying the same afterwards.
    if (shape.deltaVertices.size() != vertices_.size() ||
        (!shape.deltaNormals.empty() && shape.deltaNormals.size() != vertices_.size()))
    {
        Log::Warning("Mesh '" + name + "': blend shape '" + shape.name + "' does not match the vertex count");
        return false;
    }
    blendShapes_.push_back(std::move(shape));
    return true;
}

int Mesh::GetBlendShapeIndex(const std::string& shapeName) const
{
    // When names repeat, the shape added first is found.
    for (std::size_t i = 0; i < blendShapes_.size(); ++i)
        if (blendShapes_[i].name == shapeName)
            return static_cast<int>(i);
    return -1;
}

// Starts from this mesh's own vertices on each call, so results do not build up from frame to
// frame. Shapes beyond the end of weights count as zero, and surplus weights are ignored.
void Mesh::ApplyBlendShapes(const std::vector<float>& weights, Mesh& out) const
{
    std::vector<Vector3> v = vertices_;
    std::vector<Vector3> n = normals_;
    for (std::size_t s = 0; s < blendShapes_.size() && s < weights.size(); ++s)
    {
        // Weight 50 gives 0.5, so a delta of (0, 2, 0) moves the vertex up by 1. Weights are not
        // clamped; 150 goes past the full shape.
        float w = weights[s] / 100.0f;
        if (w == 0.0f)
            continue;
        const BlendShape& shape = blendShapes_[s];
        for (std::size_t i = 0; i < v.size(); ++i)
            v[i] += shape.deltaVertices[i] * w;
        if (!shape.deltaNormals.empty() && n.size() == v.size())
            for (std::size_t i = 0; i < n.size(); ++i)
                n[i] += shape.deltaNormals[i] * w;
    }
    // Adding deltas changes the length of the normals, so they are brought back to unit length.
    for (Vector3& x : n)
        x = x.normalized();
    // Comparing first avoids copying the index lists again when the same out is reused.
    if (out.subMeshes_ != subMeshes_)
        out.subMeshes_ = subMeshes_;
    if (out.uv_.size() != uv_.size())
        out.uv_ = uv_;
    if (out.colors_.size() != colors_.size())
        out.colors_ = colors_;
    out.SetVertices(std::move(v));
    out.SetNormals(std::move(n));
    out.RecalculateBounds();
}

std::shared_ptr<Mesh> CombineMeshes(const std::vector<CombineInstance>& parts, bool mergeSubMeshes)
{
    auto out = std::make_shared<Mesh>();
    out->name = "Combined Mesh";
    std::vector<Vector3> v, n;
    std::vector<Vector2> uv;
    std::vector<Color> col;
    std::vector<std::vector<int>> subs;
    bool anyColor = false;
    // Colours are written if at least one part has them, with white filling in for the rest;
    // otherwise the result has no colour list.
    for (const auto& p : parts)
        anyColor = anyColor || (p.mesh && !p.mesh->colors().empty());
    for (const auto& p : parts)
    {
        if (!p.mesh)
            continue;
        const Mesh& m = *p.mesh;
        // Indices shift by the vertices already added: after a part with 24 vertices, the next
        // part's index 0 becomes 24.
        int base = static_cast<int>(v.size());
        // The inverse transpose keeps normals perpendicular under uneven scale: with scale (2, 1,
        // 1), a normal along (1, 1, 0) turns to (0.5, 1, 0) before normalising.
        Matrix4x4 normalMatrix = p.transform.inverse().transpose();
        for (std::size_t i = 0; i < m.vertices().size(); ++i)
        {
            v.push_back(p.transform.MultiplyPoint3x4(m.vertices()[i]));
            n.push_back(i < m.normals().size() ? normalMatrix.MultiplyVector(m.normals()[i]).normalized()
                                               : Vector3::up());
            uv.push_back(i < m.uv().size() ? m.uv()[i] : Vector2::zero());
            if (anyColor)
                col.push_back(i < m.colors().size() ? m.colors()[i] : Color::white());
        }
        if (mergeSubMeshes && subs.empty())
            subs.emplace_back();
        // Null meshes were skipped above and get no sub-mesh, so of the parts A, null, B, the last
        // becomes sub-mesh 1.
        if (!mergeSubMeshes)
            subs.emplace_back();
        // Only the chosen sub-mesh gives triangles, though all the part's vertices were copied; an
        // index out of range adds none.
        for (int i : m.GetTriangles(p.subMeshIndex))
            subs.back().push_back(base + i);
    }
    out->SetVertices(std::move(v));
    out->SetNormals(std::move(n));
    out->SetUV(std::move(uv));
    out->SetColors(std::move(col));
    out->SetSubMeshCount(static_cast<int>(subs.size()));
    for (std::size_t s = 0; s < subs.size(); ++s)
        out->SetTriangles(std::move(subs[s]), static_cast<int>(s));
    out->RecalculateBounds();
    return out;
}

void Codec<std::shared_ptr<Mesh>>::Write(Json& out, const std::shared_ptr<Mesh>& v, WriteContext&)
{
    // The generated form is preferred over the path, so a primitive is saved as the description it
    // can be built from again.
    if (!v)
        out = nullptr;
    else if (!v->source.is_null())
        out = v->source;
    else
        out = v->assetPath;
}

void Codec<std::shared_ptr<Mesh>>::Read(const Json& in, std::shared_ptr<Mesh>& v, ReadContext& ctx)
{
    if (in.is_null())
        v.reset();
    else if (in.is_object())
    {
        // No warning is added here because FromJson gives its own; v keeps its earlier mesh.
        if (auto m = MeshPrimitives::FromJson(in, ctx))
            v = std::move(m);
    }
    else if (in.is_string())
    {
        if (auto m = Resources::Load<Mesh>(in.get<std::string>()))
            v = std::move(m);
        else
            ctx.Warn("no mesh at " + in.dump());
    }
    else
        ctx.Warn("expected a primitive form or a mesh path");
}
} // namespace engine
