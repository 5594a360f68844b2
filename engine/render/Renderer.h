#pragma once
#include <memory>
#include <vector>

#include "engine/math/Bounds.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/scene/Component.h"

namespace engine
{
class MeshFilter;

/// Something drawn with materials: the base of mesh, skinned, line, trail and particle renderers.
class Renderer : public Behaviour
{
    ENGINE_COMPONENT(Renderer, Behaviour)
  public:
    /// One material per sub-mesh; shared with every renderer that names the same material.
    std::vector<std::shared_ptr<Material>> sharedMaterials;
    bool castShadows = true;
    bool receiveShadows = true;

    static void Reflect(TypeInfo<Renderer>& type);

    std::shared_ptr<Material> sharedMaterial() const { return sharedMaterials.empty() ? nullptr : sharedMaterials[0]; }
    void SetSharedMaterial(std::shared_ptr<Material> m);
    /// This renderer's own copy of the first material, made on first access (then it no longer follows the shared one).
    Material* material();
    /// Own copies of every material, made on first access.
    std::vector<Material*> materials();
    void SetMaterial(std::shared_ptr<Material> m) { SetSharedMaterial(std::move(m)); }

    /// The mesh this renderer draws this frame (null: nothing), placed by its transform.
    virtual const Mesh* drawMesh() const { return nullptr; }
    /// Lines, trails and particles build a world-space mesh that faces the camera; false: nothing to draw.
    virtual bool BuildFacing(const Vector3& /*cameraPosition*/, Mesh& /*out*/) const { return false; }
    virtual bool facesCamera() const { return false; }
    /// World-space box around the drawn mesh.
    virtual Bounds bounds() const;

    /// Every enabled renderer with an active object (in no fixed order).
    static const std::vector<Renderer*>& All();

  protected:
    void OnEnable() override;
    void OnDisable() override;

  private:
    Material* OwnCopy(std::size_t slot);
    std::vector<bool> owned_; // slot i holds this renderer's own copy
    int registryIndex_ = -1;
    mutable Bounds bounds_;
    mutable std::uint64_t boundsTransform_ = 0;
    mutable std::uint64_t boundsMesh_ = 0;
    mutable const Mesh* boundsMeshPtr_ = nullptr;
};

/// Holds the mesh a MeshRenderer draws.
class MeshFilter : public Behaviour
{
    ENGINE_COMPONENT(MeshFilter, Behaviour)
  public:
    std::shared_ptr<Mesh> sharedMesh;
    static void Reflect(TypeInfo<MeshFilter>& type);
    /// This filter's own copy of the mesh, made on first access (for vertex edits).
    Mesh* mesh();
    void SetMesh(std::shared_ptr<Mesh> m)
    {
        sharedMesh = std::move(m);
        ownsMesh_ = false;
    }

  private:
    bool ownsMesh_ = false;
};

/// Draws the MeshFilter's mesh on the same object.
class MeshRenderer : public Renderer
{
    ENGINE_COMPONENT(MeshRenderer, Renderer)
  public:
    static void Reflect(TypeInfo<MeshRenderer>& type);
    const Mesh* drawMesh() const override;

  private:
    mutable Ref<MeshFilter> filter_;
};

/// Draws a mesh with its blend shapes applied at the weights set here (0..100).
class SkinnedMeshRenderer : public Renderer
{
    ENGINE_COMPONENT(SkinnedMeshRenderer, Renderer)
  public:
    std::shared_ptr<Mesh> sharedMesh;
    std::vector<float> blendShapeWeights;
    static void Reflect(TypeInfo<SkinnedMeshRenderer>& type);

    void SetBlendShapeWeight(int index, float weight);
    float GetBlendShapeWeight(int index) const;
    const Mesh* drawMesh() const override;

  private:
    mutable std::shared_ptr<Mesh> baked_;
    mutable std::vector<float> bakedWeights_;
    mutable std::uint64_t bakedVersion_ = 0;
    mutable const Mesh* bakedFrom_ = nullptr;
};
} // namespace engine
