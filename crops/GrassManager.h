#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "crops/CropDrawState.h"
#include "crops/CultureData.h"
#include "crops/CultureHarvest.h"
#include "crops/PointGrid.h"
#include "crops/PositionMap.h"
#include "engine/math/Quaternion.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/runtime/Routine.h"
#include "engine/scene/Component.h"
#include "engine/scene/Transform.h"

namespace engine
{
class ParticleSystem;
}

/// The map's field crops: one record per plant keyed by its exact position. Sows, cuts, removes, weeds and
/// bends plants for the machines, grows them at midnight, draws them by chunk and stage, and keeps them in
/// the map's crop file.
class GrassManager : public engine::Behaviour
{
    ENGINE_COMPONENT(GrassManager, engine::Behaviour)
  public:
    static inline engine::Ref<GrassManager> Instance;
    /// The frame time the harvest yield is reckoned at, so a field gives the same grain at any frame rate.
    static constexpr float kHarvestFrameSeconds = 1.0f / 60.0f;

    std::vector<Culture> cultures;
    std::shared_ptr<engine::Material> weedMaterial;
    std::shared_ptr<engine::Material> cauleMaterial;
    /// Pre-placed plants listed by the scene; they get records only through the default-plants road.
    std::vector<engine::Vector3> culturePos;
    /// Fields a new map starts sown with.
    std::vector<DefaultField> defaultFields;
    bool kdTreeDirty = false;
    float kdTreeUpdateTimer = 0.0f;
    float interval = 1.0f;
    /// Chunks farther than this draw the cheaper mesh; shadows only within shadowDistance.
    float farDistance = 90.0f;
    float shadowDistance = 40.0f;
    bool canPlant = false;
    engine::Ref<engine::Transform> readTerrainPoint;
    std::vector<engine::Ref<engine::Transform>> plantPos;
    float plantDepth = 1.0f;
    engine::Vector3 lastPos;

    static void Reflect(engine::TypeInfo<GrassManager>& type);

    void AddCulture(const engine::Vector3& point, int stage, const std::string& name, float minDistance);
    void CutCultureKeepCaule(const engine::Vector3& point, float radius, int slot, CultureHarvest* harvest);
    std::optional<CultureHarvestData> RemoveCulture(const engine::Vector3& point, float radius, int slot,
                                                    CultureHarvest* harvest, engine::ParticleSystem* emitter,
                                                    bool removeCaules);
    void ClearWeed(const engine::Vector3& point, float radius);
    void ResetCultureRotation(const engine::Vector3& point, float radius, const engine::Quaternion& rotation,
                              const engine::Vector3& flatten);
    void InitializeCultureMatrices(bool cultureGrowth, int currentDay);
    engine::Routine LoadCulture();
    /// False when the file could not be written (the earlier file stays).
    bool SaveCultureData();
    void GetCulturesVector3ClearDuplicates();
    /// The current plant nearest to target strictly closer than maxDistance (the earliest of equals).
    std::optional<engine::Vector3> FindClosestPoint(const engine::Vector3& target, float maxDistance) const;

    /// Builds the radius index now: it applies the changes since its last build.
    void BuildIndex();
    const CultureData* Find(const engine::Vector3& pos) const;
    std::size_t cultureCount() const { return alive_; }
    /// Every record in store order.
    std::vector<CultureData> Records() const;
    /// Replaces every plant (a loaded file, a benchmark), then draws and indexes them as the load does.
    void SetRecords(const std::vector<CultureData>& records);
    bool loading() const { return loading_; }
    /// The first load road has ended (a file read, a new map's fields made, or nothing to load).
    bool loadDone() const { return loadDone_; }
    /// That road found no crop file: this is the map's first start.
    bool startedWithoutFile() const { return startedWithoutFile_; }
    const CropDrawState& drawState() const { return draw_; }
    const CultureIndex& index() const { return index_; }
    /// The draws one camera needs this frame.
    void CollectDraws(const engine::Frustum& frustum, const engine::Vector3& cameraPos,
                      std::vector<CropDrawState::Draw>& out) const;
    /// Triangles the draws submit (crop and weed sub-meshes).
    long long TrianglesOf(const std::vector<CropDrawState::Draw>& draws) const;
    std::string CultureFilePath() const;

  protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

  private:
    struct Slot
    {
        CultureData data;
        std::uint32_t seq = 0;
        bool alive = false;
    };

    std::string MapName() const;
    Slot* SlotAt(const engine::Vector3& pos);
    int DrawKeyOf(const CultureData& r) { return draw_.KeyId({r.name, r.curStage, r.haveWeed}); }
    /// A record in the store only: positions, index and drawing follow at PlaceAll or with the caller.
    Slot* Insert(const CultureData& record);
    void Erase(Slot& slot);
    void Compact();
    void ClearStore();
    /// The load step: position lists and index from the records, drawing without growth.
    void PlaceAll();
    void EaseQuality(SeedType& tank, int stage, bool weed) const;
    engine::Routine CreateDefaultCultures(std::string cultureName, int curStage);
    void Render();
    void DebugPlanting();
    void EnsureDrawingAssets();
    const engine::MaterialPropertyBlock& StageBlock(int stage);

    std::vector<Slot> slots_;
    PositionMap slotOf_;
    std::size_t alive_ = 0;
    bool loadDone_ = false;
    bool startedWithoutFile_ = false;
    std::size_t dead_ = 0;
    std::uint32_t nextSeq_ = 0;
    PointGrid current_;
    CultureIndex index_;
    CropDrawState draw_;
    bool loading_ = false;
    std::vector<PointGrid::Hit> hits_;
    std::vector<CropDrawState::Draw> draws_;
    std::shared_ptr<engine::Mesh> farMesh_;
    std::unordered_map<int, engine::MaterialPropertyBlock> stageBlocks_;
    engine::MaterialPropertyBlock weedPropBlock_;
    std::vector<int> warnedKeys_;
};
