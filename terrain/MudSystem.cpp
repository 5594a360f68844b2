/*
 * Deforms a mud mesh where pushes are requested and brings the vertices back after a delay.
 * ApplyMudEdit only collects points; LateUpdate runs due restores, applies the collected pushes,
 * then updates mesh and collider once. vertices_ holds the working shape and originalVertices_ the
 * rest shape under the same indices, while at_ maps a position to the vertices standing there.
 * Moves have to go through MoveVertex so that at_ stays true, because restores look vertices up by
 * position.
 */
#include "terrain/MudSystem.h"

#include <algorithm>
#include <bit>
#include <cmath>

#include "core/FarmManager.h"
#include "engine/math/Mathf.h"
#include "engine/physics/Physics.h"
#include "engine/runtime/Log.h"
#include "engine/runtime/Time.h"

using namespace engine;

void MudSystem::Reflect(TypeInfo<MudSystem>& type)
{
    type.Field("editRadius", &MudSystem::editRadius)
        .Field("editStrength", &MudSystem::editStrength)
        .Field("direction", &MudSystem::direction)
        .Field("mudActual", &MudSystem::mudActual)
        .Field("flattenHeight", &MudSystem::flattenHeight)
        .Method("UpdateMesh", &MudSystem::UpdateMesh)
        .Method("RestaurationVertives", &MudSystem::RestaurationVertives);
}

std::size_t MudSystem::PositionHash::operator()(const Vector3& v) const
{
    // -0 and +0 compare equal, so they must hash alike.
    auto bits = [](float f) { return static_cast<std::size_t>(std::bit_cast<std::uint32_t>(f == 0.0f ? 0.0f : f)); };
    return bits(v.x) * 73856093u ^ bits(v.y) * 19349663u ^ bits(v.z) * 83492791u;
}

void MudSystem::Awake() { instance = this; }

void MudSystem::OnDestroy()
{
    // Another instance may have registered itself since, and its entry must survive this one's
    // end.
    if (instance.get() == this)
        instance = nullptr;
}

void MudSystem::Start()
{
    MeshRenderer* r = mudActual.get();
    MeshFilter* filter = r ? r->GetComponent<MeshFilter>() : nullptr;
    Mesh* own = filter ? filter->mesh() : nullptr;
    if (!own)
    {
        Log::Warning("MudSystem: no mud mesh to deform");
        return;
    }
    mesh_ = filter->sharedMesh;
    mesh_->MarkDynamic();
    originalVertices_ = mesh_->vertices();
    vertices_ = originalVertices_;
    // Several vertices may share one position, so each entry holds a list of indices.
    at_.clear();
    for (std::size_t i = 0; i < vertices_.size(); ++i)
        at_[vertices_[i]].push_back(static_cast<std::uint32_t>(i));
    collider_ = r->GetComponent<MeshCollider>();
    // The collider follows the mesh: it gets its own copy of the triangles when the content gave it none.
    if (MeshCollider* c = collider_.get(); c && !c->sharedMesh())
    {
        auto shape = std::make_shared<CollisionMesh>();
        shape->vertices = vertices_;
        shape->triangles = mesh_->triangles();
        shape->uv = mesh_->uv();
        c->SetSharedMesh(std::move(shape));
    }
}

void MudSystem::ApplyMudEdit(const Vector3& point) { editPoints_.push_back(point); }

// Positions are matched exactly, so the old one is read before it is overwritten. Emptied entries
// are erased to keep at_ from growing with the moves.
void MudSystem::MoveVertex(std::size_t index, const Vector3& to)
{
    const Vector3 from = vertices_[index];
    if (auto it = at_.find(from); it != at_.end())
    {
        std::erase(it->second, static_cast<std::uint32_t>(index));
        if (it->second.empty())
            at_.erase(it);
    }
    vertices_[index] = to;
    at_[to].push_back(static_cast<std::uint32_t>(index));
}

void MudSystem::PerformEdit(const Vector3& rayPos, float dir, bool updateMesh)
{
    MeshRenderer* r = mudActual.get();
    if (!r || vertices_.empty())
        return;
    const FarmManager* farm = FarmManager::instance.get();
    const LayerMask mask = farm ? farm->mudLayer : LayerMask::GetMask({"Mud"});
    RayHit hit;
    // The hit point on the mud, not rayPos, is the centre of the push; with no mud within 10 units
    // below, nothing moves.
    if (!Physics::Raycast(rayPos, Vector3::down(), hit, 10.0f, mask))
        return;
    const Transform* t = r->transform();
    const Matrix4x4& toWorld = t->localToWorldMatrix();
    const Matrix4x4 toLocal = t->worldToLocalMatrix();
    const float step = Time::deltaTime * editStrength * dir;
    for (std::size_t i = 0; i < vertices_.size(); ++i)
    {
        Vector3 w = toWorld.MultiplyPoint3x4(vertices_[i]);
        const float d = Vector3::Distance(hit.point, w);
        // A radius of 0 skips every vertex, so the division below never sees zero.
        if (!(d < editRadius))
            continue;
        // Full step at the centre, falling linearly to none at the radius: with step -0.02, radius
        // 1 and distance 0.5 the vertex sinks by 0.01.
        w.y += step * Mathf::Clamp01(1.0f - d / editRadius);
        const Vector3 moved = toLocal.MultiplyPoint3x4(w);
        MoveVertex(i, moved);
        dirty_ = true;
        // Vertices that shared a position land together on the new one, so a single entry restores
        // them all.
        if (!queued_.contains(moved))
            RestoreAfterDelay(moved, kRestoreDelay);
    }
    if (updateMesh)
        UpdateMesh();
}

void MudSystem::RestoreAfterDelay(const Vector3& vertex, float delay)
{
    restoreQueue_.push_back({vertex, Time::time + static_cast<double>(delay)});
    ++queued_[vertex];
}

// Sends the vertices found at each due position back to their rest places. A vertex pushed from A
// to B and later to C is gone from B when that entry comes due, so it stays displaced until the
// entry for C.
void MudSystem::RunDueRestores()
{
    // Every delay is the same, so the queue is in due order: the oldest entries come due first.
    while (!restoreQueue_.empty() && restoreQueue_.front().due <= Time::time + 1e-9)
    {
        const Vector3 v = restoreQueue_.front().position;
        restoreQueue_.pop_front();
        if (auto q = queued_.find(v); q != queued_.end() && --q->second <= 0)
            queued_.erase(q);
        // A vertex pushed again since has moved on; only the entry at its latest position brings it back.
        if (auto it = at_.find(v); it != at_.end())
        {
            // A copy, because MoveVertex edits this list and may erase its map entry during the
            // loop.
            const std::vector<std::uint32_t> here = it->second;
            for (std::uint32_t i : here)
                MoveVertex(i, originalVertices_[i]);
        }
        dirty_ = true;
    }
}

void MudSystem::UpdateMesh()
{
    if (!mesh_)
        return;
    mesh_->SetVertices(vertices_);
    mesh_->RecalculateNormals();
    mesh_->RecalculateBounds();
    mesh_->MarkDynamic();
    if (MeshCollider* c = collider_.get())
        if (const std::shared_ptr<CollisionMesh>& shape = c->sharedMesh())
        {
            if (shape->vertices.size() == vertices_.size())
            {
                shape->vertices = vertices_;
                c->MarkVerticesMoved(); // the same triangles: the collision tree is refitted, not rebuilt
            }
            else
                c->MarkMeshChanged();
        }
    ++rebuilds_;
    dirty_ = false;
}

void MudSystem::LateUpdate()
{
    // Restores go first, so a vertex due now returns to its rest place and can be pushed again in
    // the same frame.
    RunDueRestores();
    for (const Vector3& p : editPoints_)
        PerformEdit(p, direction, false);
    editPoints_.clear();
    // One rebuild of the mesh and its collider for all of the frame's pushes and returns.
    if (dirty_)
        UpdateMesh();
}

void MudSystem::RestaurationVertives()
{
    MeshRenderer* r = mudActual.get();
    if (!r || vertices_.empty())
        return;
    const Transform* t = r->transform();
    // With a deltaTime of 0.02, k is 0.005: a call closes half a percent of the remaining
    // distance, so the shape eases back over repeated calls.
    const float k = Mathf::Clamp01(Time::deltaTime * 0.25f);
    for (std::size_t i = 0; i < vertices_.size(); ++i)
    {
        const Vector3 w = t->TransformPoint(vertices_[i]);
        const Vector3 o = t->TransformPoint(originalVertices_[i]);
        MoveVertex(i, t->InverseTransformPoint(Vector3::Lerp(w, o, k)));
    }
    UpdateMesh();
}
