/*
 * Turns visible renderers and queued draws into a sorted list of batches for one view. Build
 * filters by layer, culls against the frustum, groups draws with the same mesh, sub-mesh and
 * material through BatchFor, then sorts and totals them. Draws with their own properties or
 * instance buffer go through OwnBatch instead. Batches hold raw pointers into the inputs and into
 * this builder's facing_ meshes, so those must stay alive and unchanged while the list is used.
 */
#include "engine/render/FrameBuilder.h"

#include <algorithm>
#include <cmath>

#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/scene/GameObject.h"

namespace engine
{
Frustum Frustum::FromMatrix(const Matrix4x4& m)
{
    Frustum f;
    auto row = [&](int r) { return Vector4(m(r, 0), m(r, 1), m(r, 2), m(r, 3)); };
    Vector4 r0 = row(0), r1 = row(1), r2 = row(2), r3 = row(3);
    // Each plane is one clip test written in world space: row 3 plus row 0 is w + x >= 0, and row
    // 3 minus row 0 is w - x >= 0. The other rows do the same for y and z.
    f.planes[0] = r3 + r0;
    f.planes[1] = r3 + r0 * -1.0f;
    f.planes[2] = r3 + r1;
    f.planes[3] = r3 + r1 * -1.0f;
    f.planes[4] = r3 + r2;
    f.planes[5] = r3 + r2 * -1.0f;
    return f;
}

bool Frustum::Intersects(const Bounds& b) const
{
    for (const Vector4& p : planes)
    {
        // The box corner furthest along the plane normal decides.
        float d = p.x * b.center.x + p.y * b.center.y + p.z * b.center.z + p.w;
        // Planes need no normalising, as only the sign of the sum matters. For plane (1, 0, 0, 1)
        // and an x extent of 1, a centre at x = -3 gives -2 + 1 = -1 and is outside, while -1.5
        // gives 0.5 and is kept. A box near a frustum corner may pass although it is outside.
        float r = std::fabs(p.x) * b.extents.x + std::fabs(p.y) * b.extents.y + std::fabs(p.z) * b.extents.z;
        if (d + r < 0.0f)
            return false;
    }
    return true;
}

std::size_t FrameBuilder::KeyHash::operator()(const Key& k) const noexcept
{
    std::size_t h = std::hash<const void*>()(k.mesh);
    // The mix depends on order, so swapping the two pointers gives a different hash in general.
    h ^= std::hash<const void*>()(k.material) + 0x9e3779b97f4a7c15ULL + (h << 6) + (h >> 2);
    return h ^ static_cast<std::size_t>(k.subMesh) * 0x100000001b3ULL;
}

namespace
{
/// A batch of one queued draw that cannot share (per-draw properties or an instance buffer).
template <class Queued> DrawBatch& OwnBatch(DrawList& out, const Mesh* mesh, const Queued& q)
{
    if (out.used == out.batches.size())
        out.batches.emplace_back();
    DrawBatch& b = out.batches[out.used++];
    // The slot may hold a batch from an earlier Build, so it is reset before being filled.
    b = DrawBatch{};
    b.mesh = mesh;
    b.subMesh = q.subMesh;
    b.material = q.material.get();
    // Points into the queued draw itself, so the queue must not be changed or freed before the
    // batch is used.
    b.properties = q.properties.empty() ? nullptr : &q.properties;
    b.castShadows = q.castShadows;
    b.transparent = b.material->renderQueue >= 3000;
    return b;
}
} // namespace

DrawBatch& FrameBuilder::BatchFor(const Key& key, DrawList& out)
{
    // The map stores a position rather than a pointer, so it stays right when batches grows.
    auto [it, added] = index_.try_emplace(key, out.used);
    if (added)
    {
        if (out.used == out.batches.size())
            out.batches.emplace_back();
        DrawBatch& b = out.batches[out.used++];
        // Reused slots are reset field by field here, so a field added to DrawBatch needs its own
        // line.
        b.mesh = key.mesh;
        b.subMesh = key.subMesh;
        b.material = key.material;
        b.properties = nullptr;
        b.matrices.clear();
        b.buffer = nullptr;
        b.bufferCount = 0;
        b.castShadows = false;
        b.transparent = key.material && key.material->renderQueue >= 3000;
        b.distance = 0.0f;
    }
    return out.batches[it->second];
}

void FrameBuilder::Build(const Camera& camera, const std::vector<Renderer*>& renderers,
                         const std::vector<QueuedDraw>& queued, DrawList& out)
{
    Build(camera.projectionMatrix() * camera.worldToCameraMatrix(), camera.transform()->position(),
          camera.cullingMask.value, renderers, queued, out);
}

void FrameBuilder::Build(const Matrix4x4& viewProjection, const Vector3& cameraPosition, unsigned int cullingMask,
                         const std::vector<Renderer*>& renderers, const std::vector<QueuedDraw>& queued, DrawList& out)
{
    // Only the first used entries of batches are live; the rest are slots left for reuse.
    out.used = 0;
    out.renderersVisible = out.renderersCulled = 0;
    out.instances = out.triangles = 0;
    // Positions from the last Build went stale when its batches were sorted, so the index starts
    // empty.
    index_.clear();
    Frustum frustum = Frustum::FromMatrix(viewProjection);
    std::size_t facingUsed = 0;

    for (Renderer* r : renderers)
    {
        GameObject* go = r->gameObject();
        // Layer 5 tests bit 32 of the mask. Renderers skipped here do not count as culled.
        if (!(cullingMask & (1u << (go->layer & 31))) || r->sharedMaterials.empty())
            continue;
        if (!frustum.Intersects(r->bounds()))
        {
            ++out.renderersCulled;
            continue;
        }
        const Mesh* mesh = nullptr;
        Matrix4x4 matrix;
        if (r->facesCamera())
        {
            // Meshes are held by pointer, so growing facing_ does not move those that batches
            // already refer to.
            if (facingUsed == facing_.size())
                facing_.push_back(std::make_unique<Mesh>());
            Mesh* m = facing_[facingUsed].get();
            if (!r->BuildFacing(cameraPosition, *m))
                continue;
            // The slot is claimed only after BuildFacing succeeds, so the next renderer reuses it
            // on failure.
            ++facingUsed;
            mesh = m;
        }
        else
        {
            mesh = r->drawMesh();
            if (!mesh || mesh->vertices().empty())
                continue;
            matrix = r->transform()->localToWorldMatrix();
        }
        ++out.renderersVisible;
        int subs = std::max(1, mesh->subMeshCount());
        for (int s = 0; s < subs; ++s)
        {
            // Surplus sub-meshes share the last material: with 3 sub-meshes and 2 materials,
            // sub-mesh 2 uses material 1.
            const Material* mat =
                r->sharedMaterials[std::min<std::size_t>(static_cast<std::size_t>(s), r->sharedMaterials.size() - 1)]
                    .get();
            if (!mat || mesh->GetTriangles(s).empty())
                continue;
            DrawBatch& b = BatchFor({mesh, s, mat}, out);
            b.matrices.push_back(matrix);
            b.castShadows = b.castShadows || r->castShadows;
            // A shared batch sorts as one unit, by its furthest renderer.
            if (b.transparent)
                b.distance = std::max(b.distance, Vector3::Distance(cameraPosition, r->bounds().center));
        }
    }

    for (const QueuedDraw& q : queued)
    {
        if (!(cullingMask & (1u << (q.layer & 31))))
            continue;
        const Mesh* mesh = q.mesh.get();
        if (mesh->GetTriangles(q.subMesh).empty())
            continue;
        if (q.buffer)
        {
            // Among queued draws, only those with a buffer are culled here; the others go in with
            // all their matrices.
            if (!frustum.Intersects(q.bounds))
                continue;
            // Buffer draws keep their own batch: the instance data lives in the buffer.
            DrawBatch& b = OwnBatch(out, mesh, q);
            b.buffer = q.buffer.get();
            b.bufferCount = q.instanceCount;
            continue;
        }
        if (!q.properties.empty())
        {
            OwnBatch(out, mesh, q).matrices = q.matrices;
            continue;
        }
        DrawBatch& b = BatchFor({mesh, q.subMesh, q.material.get()}, out);
        b.matrices.insert(b.matrices.end(), q.matrices.begin(), q.matrices.end());
        b.castShadows = b.castShadows || q.castShadows;
    }

    // Opaque first (by material, to save state changes), then blended far to near.
    std::stable_sort(out.batches.begin(), out.batches.begin() + static_cast<std::ptrdiff_t>(out.used),
                     [](const DrawBatch& a, const DrawBatch& b)
                     {
                         if (a.transparent != b.transparent)
                             return !a.transparent;
                         // Equal distances keep the order in which they were added, because the
                         // sort is stable.
                         if (a.transparent)
                             return a.distance > b.distance;
                         // Address order only brings equal materials together; the order between
                         // different materials can change from run to run.
                         return a.material < b.material;
                     });
    for (std::size_t i = 0; i < out.used; ++i)
    {
        const DrawBatch& b = out.batches[i];
        out.instances += b.instanceCount();
        // Three indices make a triangle, so 36 indices drawn 10 times add 120. The cast makes the
        // product a long long.
        out.triangles += static_cast<long long>(b.mesh->GetTriangles(b.subMesh).size() / 3) * b.instanceCount();
    }
}
} // namespace engine
