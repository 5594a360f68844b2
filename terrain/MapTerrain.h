#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/math/Bounds.h"
#include "engine/physics/MeshCollider.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "engine/scene/Component.h"
#include "terrain/TerrainData.h"

/// The map's ground, built from a terrain data file when the scene is created: one grid mesh with one texture
/// coordinate set over the whole map (u = 1 at the smallest x, v = 1 at the smallest z), drawn by child chunks
/// that are culled one by one, and one mesh collider from the same vertices on this object. The object's own
/// mesh renderer holds the whole mesh and the material but stays disabled: it gives the map's world bounds.
/// The authored ground layout is bound to the material as "_SplatMap".
class MapTerrain : public engine::Behaviour
{
    ENGINE_COMPONENT(MapTerrain, engine::Behaviour)
  public:
    std::string terrainData; ///< content path of the terrain data file
    std::shared_ptr<engine::Material> material;

    static void Reflect(engine::TypeInfo<MapTerrain>& type);

    /// The drawn height under a world point (the triangle it lies on), in world metres.
    float SampleHeight(const engine::Vector3& worldPosition) const;
    /// The texture coordinate under a world point.
    engine::Vector2 TextureCoordAt(const engine::Vector3& worldPosition) const;
    /// World box of the whole terrain mesh.
    engine::Bounds bounds() const;
    const TerrainData& data() const { return data_; }
    const std::shared_ptr<engine::Mesh>& mesh() const { return mesh_; }
    const std::shared_ptr<engine::Texture2D>& groundMap() const { return groundMap_; }
    const std::vector<engine::MeshRenderer*>& chunks() const { return chunks_; }

  protected:
    void Awake() override;

  private:
    void Build();
    float GridHeight(int column, int row) const;

    TerrainData data_;
    std::vector<float> heights_; // (cells + 1)^2, row-major, row along z
    std::shared_ptr<engine::Mesh> mesh_;
    std::shared_ptr<engine::Texture2D> groundMap_;
    std::vector<engine::MeshRenderer*> chunks_;
};
