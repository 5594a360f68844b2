#pragma once
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "crops/PlantData.h"
#include "engine/math/Matrix4x4.h"
#include "engine/render/FrameBuilder.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "engine/runtime/Routine.h"
#include "engine/scene/Component.h"
#include "engine/scene/Layers.h"

/// The drawing set of the legacy plants: a mesh with the plant and its weeds, the stage atlas and the weeds.
struct PlantDataRenderer
{
    static constexpr const char* kTypeName = "PlantDataRenderer";
    std::string plantName;
    float liquidez = 0.0f;
    std::shared_ptr<engine::Mesh> plantMesh;
    std::shared_ptr<engine::Texture2D> stages;
    std::shared_ptr<engine::Texture2D> weeds;

    static void Reflect(engine::TypeInfo<PlantDataRenderer>& type);
};

/// The terrain's colour splat texture (shown as the terrain's main texture, saved as a picture per map), the
/// legacy plant list with its own culled drawing and stream file, and shared terrain settings.
class PlantManager : public engine::Behaviour
{
    ENGINE_COMPONENT(PlantManager, engine::Behaviour)
  public:
    static inline engine::Ref<PlantManager> Instance;

    std::shared_ptr<engine::RenderTexture> splatMap;
    int textureSize = 512;
    std::shared_ptr<engine::Material> currentMaterial;
    std::shared_ptr<engine::Texture2D> defaultSplatMap;
    engine::Ref<engine::Renderer> terrain;
    engine::LayerMask terrainLayer;
    std::shared_ptr<engine::Material> drawMaterial;
    std::vector<std::uint8_t> terrainSplatSerialized;
    std::vector<PlantData> plantDatas;
    PlantDataRenderer plantDataRenderers;
    std::shared_ptr<engine::Material> materialCulture;
    std::shared_ptr<engine::Material> materialWeed;
    float distanceView = 50.0f;
    std::string savelocal;

    static void Reflect(engine::TypeInfo<PlantManager>& type);

    engine::Routine CreateSplat(bool loadLocal);
    /// False when the picture could not be written (the earlier file stays).
    bool SaveSplatMapLocal(bool loadLocal);
    std::shared_ptr<engine::Texture2D> LoadSplatMapLocal();
    static std::shared_ptr<engine::Texture2D> ConvertRenderTextureToTexture2D(const engine::Texture& rt);
    std::shared_ptr<engine::Texture2D> GetSplatmapTexture() const;
    std::vector<std::uint8_t> GetSplatmap() const;
    engine::Routine SavePlantData();
    /// Writes the legacy list now; false when the file could not be written (the earlier one stays).
    bool WritePlantData();
    engine::Routine LoadPlantData();
    engine::Routine LoadPlantDataLocalStorage();
    int IncreaseCurStage(int stage, int index);

    /// The plants one camera draws: weeds, and crops by stage 0..15.
    struct VisiblePlants
    {
        std::vector<engine::Matrix4x4> weeds;
        std::array<std::vector<engine::Matrix4x4>, 16> stages;
    };
    /// A plant counts within one metre outside every view plane, within distanceView, at stage 0 or more.
    static void SelectVisiblePlants(const std::vector<PlantData>& plants, const engine::Frustum& frustum,
                                    const engine::Vector3& cameraPos, float distanceView, VisiblePlants& out);

    std::string SplatFile() const;
    std::string PlantDataFile() const;

  protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

  private:
    std::string MapName() const;
    void MakeSplat(bool loadLocal);
    void DrawStage(const std::vector<engine::Matrix4x4>& transforms, int stage);

    VisiblePlants visible_;
    engine::MaterialPropertyBlock cropBlock_;
    engine::MaterialPropertyBlock weedBlock_;
};
