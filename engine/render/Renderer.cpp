/*
 * Keeps the list of enabled renderers, gives them shared or private materials, and supplies the
 * mesh and world bounds used to draw them. Enabling and disabling maintain one process-wide
 * registry, which the render module walks through Renderer::All. Subclasses choose their mesh in
 * drawMesh, and bounds is computed from that mesh and the transform, then cached until one of them
 * changes. Materials and meshes stay shared until a caller asks for its own copy.
 */
#include "engine/render/Renderer.h"

#include <cmath>

#include "engine/scene/GameObject.h"

namespace engine
{
namespace
{
// A local static is built on first use, so it is ready whatever the order in which other statics
// are set up.
std::vector<Renderer*>& registry()
{
    static std::vector<Renderer*> all;
    return all;
}

// Gives the axis-aligned box around the transformed box without visiting its eight corners.
// Absolute matrix entries add up the furthest reach on each axis: a cube with extents 0.5 turned
// 45 degrees about z reaches 0.707 in x and y, and still 0.5 in z.
Bounds TransformBounds(const Bounds& local, const Matrix4x4& m)
{
    Vector3 c = m.MultiplyPoint3x4(local.center);
    Vector3 e;
    for (int r = 0; r < 3; ++r)
        e[r] = std::fabs(m(r, 0)) * local.extents.x + std::fabs(m(r, 1)) * local.extents.y +
               std::fabs(m(r, 2)) * local.extents.z;
    Bounds out;
    out.center = c;
    out.extents = e;
    return out;
}
} // namespace

void Renderer::Reflect(TypeInfo<Renderer>& type)
{
    type.Field("materials", &Renderer::sharedMaterials)
        .Field("castShadows", &Renderer::castShadows)
        .Field("receiveShadows", &Renderer::receiveShadows);
    // "material": the first slot, the common case in scene files.
    FieldDesc one;
    one.name = "material";
    one.read = [](void* obj, const Json& in, ReadContext& ctx)
    {
        auto* r = static_cast<Renderer*>(obj);
        std::shared_ptr<Material> m;
        Codec<std::shared_ptr<Material>>::Read(in, m, ctx);
        // A material that did not resolve leaves the slots as they are.
        if (m)
            r->SetSharedMaterial(std::move(m));
    };
    one.write = [](const void* obj, Json& out, WriteContext& ctx)
    { Codec<std::shared_ptr<Material>>::Write(out, static_cast<const Renderer*>(obj)->sharedMaterial(), ctx); };
    type.desc().fields.push_back(std::move(one));
}

// The new material counts as shared again, so the next material() call copies it instead of
// editing it for all its users.
void Renderer::SetSharedMaterial(std::shared_ptr<Material> m)
{
    if (sharedMaterials.empty())
        sharedMaterials.resize(1);
    sharedMaterials[0] = std::move(m);
    if (!owned_.empty())
        owned_[0] = false;
}

// slot must be below sharedMaterials.size(). An empty slot stays empty and gives null.
Material* Renderer::OwnCopy(std::size_t slot)
{
    // Slots added since the last call start out as not owned.
    owned_.resize(sharedMaterials.size(), false);
    if (!owned_[slot] && sharedMaterials[slot])
    {
        auto copy = std::make_shared<Material>(*sharedMaterials[slot]);
        copy->name += " (Instance)";
        // The copy no longer stands for the asset file it came from.
        copy->assetPath.clear();
        sharedMaterials[slot] = std::move(copy);
        owned_[slot] = true;
    }
    return sharedMaterials[slot].get();
}

// With no slots a default material is created first, so this does not return null for an empty
// list.
Material* Renderer::material()
{
    if (sharedMaterials.empty())
        sharedMaterials.push_back(std::make_shared<Material>());
    return OwnCopy(0);
}

// The result lines up with the sub-mesh slots and holds null where a slot is empty.
std::vector<Material*> Renderer::materials()
{
    std::vector<Material*> out;
    for (std::size_t i = 0; i < sharedMaterials.size(); ++i)
        out.push_back(OwnCopy(i));
    return out;
}

Bounds Renderer::bounds() const
{
    const Mesh* m = drawMesh();
    // With no mesh the box is a point at the object's position.
    if (!m)
        return Bounds(transform()->position(), Vector3::zero());
    const Transform* t = transform();
    // Versions catch changes in place, and the pointer catches a swap to another mesh whose
    // version happens to be equal. The stored pointer is only compared, not followed. It starts
    // null, so the first call computes the box.
    if (t->version() != boundsTransform_ || m->version() != boundsMesh_ || m != boundsMeshPtr_)
    {
        bounds_ = TransformBounds(m->bounds(), t->localToWorldMatrix());
        boundsTransform_ = t->version();
        boundsMesh_ = m->version();
        boundsMeshPtr_ = m;
    }
    return bounds_;
}

// This is the live list: enabling or disabling a renderer while walking it changes it under the
// loop.
const std::vector<Renderer*>& Renderer::All() { return registry(); }

void Renderer::OnEnable()
{
    // An index of 0 or more means already listed; a second entry would be drawn twice and could
    // not be removed properly.
    if (registryIndex_ >= 0)
        return;
    registryIndex_ = static_cast<int>(registry().size());
    registry().push_back(this);
}

// Removes in constant time by moving the last entry into the gap: disabling A in [A, B, C] leaves
// [C, B], with C's index now 0.
void Renderer::OnDisable()
{
    if (registryIndex_ < 0)
        return;
    auto& all = registry();
    Renderer* last = all.back();
    all[static_cast<std::size_t>(registryIndex_)] = last;
    last->registryIndex_ = registryIndex_;
    all.pop_back();
    // Must come last: when this renderer is itself the last entry, the line that updates
    // last->registryIndex_ has just written to this same field.
    registryIndex_ = -1;
}

void MeshFilter::Reflect(TypeInfo<MeshFilter>& type) { type.Field("mesh", &MeshFilter::sharedMesh); }

// Copies a shared mesh on first access, so vertex edits do not reach other users of it. Later
// calls return the same copy until SetMesh installs another mesh.
Mesh* MeshFilter::mesh()
{
    if (!sharedMesh)
        sharedMesh = std::make_shared<Mesh>();
    else if (!ownsMesh_)
    {
        auto copy = std::make_shared<Mesh>(*sharedMesh);
        copy->source = nullptr; // edited copies are saved by their owner, not as the primitive
        copy->assetPath.clear();
        sharedMesh = std::move(copy);
    }
    ownsMesh_ = true;
    return sharedMesh.get();
}

void MeshRenderer::Reflect(TypeInfo<MeshRenderer>&) {}

const Mesh* MeshRenderer::drawMesh() const
{
    // The filter is looked up once and remembered; the lookup is repeated while none is found.
    MeshFilter* f = filter_.get();
    if (!f)
    {
        f = GetComponent<MeshFilter>();
        filter_ = f;
    }
    return f ? f->sharedMesh.get() : nullptr;
}

void SkinnedMeshRenderer::Reflect(TypeInfo<SkinnedMeshRenderer>& type)
{
    type.Field("mesh", &SkinnedMeshRenderer::sharedMesh)
        .Field("blendShapeWeights", &SkinnedMeshRenderer::blendShapeWeights);
}

// The list grows as needed: setting index 3 on an empty list gives four weights, the first three
// 0. Without a mesh the upper limit cannot be checked, so any non-negative index is accepted. The
// weight is stored unclamped.
void SkinnedMeshRenderer::SetBlendShapeWeight(int index, float weight)
{
    if (index < 0 || (sharedMesh && index >= sharedMesh->blendShapeCount()))
        return;
    if (static_cast<std::size_t>(index) >= blendShapeWeights.size())
        blendShapeWeights.resize(static_cast<std::size_t>(index) + 1, 0.0f);
    blendShapeWeights[static_cast<std::size_t>(index)] = weight;
}

// A weight that was not set reads as 0, matching the padding used by the setter.
float SkinnedMeshRenderer::GetBlendShapeWeight(int index) const
{
    if (index < 0 || static_cast<std::size_t>(index) >= blendShapeWeights.size())
        return 0.0f;
    return blendShapeWeights[static_cast<std::size_t>(index)];
}

const Mesh* SkinnedMeshRenderer::drawMesh() const
{
    if (!sharedMesh || sharedMesh->blendShapeCount() == 0)
        return sharedMesh.get();
    // With all weights at 0 the shared mesh is returned as it is, which saves a bake.
    bool anyWeight = false;
    for (float w : blendShapeWeights)
        anyWeight = anyWeight || w != 0.0f;
    if (!anyWeight)
        return sharedMesh.get();
    // Bakes again only when the weights, the source mesh or its version changed, so repeated calls
    // in a frame are cheap.
    if (!baked_ || bakedWeights_ != blendShapeWeights || bakedVersion_ != sharedMesh->version() ||
        bakedFrom_ != sharedMesh.get())
    {
        // The same mesh object is reused for later bakes. Its address stays the same, so bounds()
        // can notice a new bake only through version().
        if (!baked_)
            baked_ = std::make_shared<Mesh>();
        sharedMesh->ApplyBlendShapes(blendShapeWeights, *baked_);
        bakedWeights_ = blendShapeWeights;
        bakedVersion_ = sharedMesh->version();
        bakedFrom_ = sharedMesh.get();
    }
    return baked_.get();
}
} // namespace engine
