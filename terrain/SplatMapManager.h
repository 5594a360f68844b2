#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "engine/runtime/Routine.h"
#include "engine/scene/Component.h"
#include "terrain/GroundTypes.h"
#include "terrain/IndexMap.h"

class FarmManager;

/// The map's ground-type index map: loads it when the scene is made, paints the queued brush commands once
/// per frame, answers which ground lies at a texture coordinate and writes the raw texels at the full save.
class SplatMapManager : public engine::Behaviour
{
    ENGINE_COMPONENT(SplatMapManager, engine::Behaviour)
  public:
    using BrushShape = ::BrushShape;
    using PaintCommand = ::PaintCommand;

    static inline engine::Ref<SplatMapManager> Instance;
    static const std::array<engine::Rgba8, GroundTypes::kCount>& TextureIDs;
    static const std::array<std::string, GroundTypes::kCount>& TextureNames;

    engine::Ref<FarmManager> farmManager;
    std::shared_ptr<engine::Material> materialTerrain;
    std::string savedTexturePath = "indexMap_saved.bytes";
    int textureSize = 1024;
    engine::Ref<engine::Renderer> terrain;
    BrushShape brushShape = BrushShape::Circle;
    std::shared_ptr<engine::Texture2D> originalSplatmap;
    std::shared_ptr<engine::Texture2D> indexMapTexture;
    std::vector<PaintCommand> paintCommands;

    static void Reflect(engine::TypeInfo<SplatMapManager>& type);

    const std::shared_ptr<engine::Texture2D>& IndexMapTexture() const { return indexMapTexture; }

    void RequestPaint(engine::Vector2 uv, engine::Rgba8 color, int brushWidth, int brushHeight, float rotation);
    const std::string& GetSoilNameByUV(engine::Vector2 uv) const;
    /// The index-map coordinate of a world point over the terrain's bounds; (0, 0) without a terrain.
    engine::Vector2 WorldToUV(const engine::Vector3& world) const;
    engine::Routine SaveTextureToBytes();
    void ClearTexture(const engine::Color& clearColor);
    void PaintAtUV(engine::Vector2 uv, engine::Rgba8 color, int brushWidth, int brushHeight, float rotationDegrees);
    static bool CompareColors(engine::Rgba8 a, engine::Rgba8 b, int tolerance)
    {
        return GroundTypes::CompareColors(a, b, tolerance);
    }
    std::shared_ptr<engine::Texture2D> TryLoadSavedTexture() const;
    static std::shared_ptr<engine::Texture2D> ResizeTexture(const engine::Texture& source, int width, int height);

    /// The saved file's place: persistent data folder / map / savedTexturePath.
    std::string SavedFile() const;
    /// Told the rows (inclusive) that a paint or a clear is about to change, before it changes them, so a
    /// reader spread over frames can keep what it has not read yet.
    using RowsListener = std::function<void(int yMin, int yMax)>;
    int AddBeforePaint(RowsListener listener);
    void RemoveBeforePaint(int id);

    /// Uploads counted since the map was made (one per frame that painted), for tests.
    int uploads() const { return uploads_; }

  protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

  private:
    std::string MapName() const;
    void NotifyBeforePaint(int yMin, int yMax);
    int uploads_ = 0;
    int nextListener_ = 0;
    std::vector<std::pair<int, RowsListener>> beforePaint_;
};
