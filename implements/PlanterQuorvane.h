#pragma once
#include <memory>
#include <string>
#include <vector>

#include "core/ProductTransfer.h"
#include "core/SeedType.h"
#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Texture.h"
#include "engine/runtime/Event.h"
#include "engine/scene/Component.h"
#include "implements/ParkedHold.h"

class IndexMapPainter;
class TrailerImplementStats;
class Trailler_Quorvane;

/// A towed planter. Seed bags fill its hopper; while it is coupled and switched on it paints the ground
/// under it as sown and, every `plantDepth` of travel, drops one plant under each nozzle on the farm's sowing
/// grid, spending seed from its load.
class PlanterQuorvane : public engine::Behaviour
{
    ENGINE_COMPONENT(PlanterQuorvane, engine::Behaviour)
  public:
    std::string rootCategory = "Vehicles";
    std::string category = "Planters";
    bool allowPainting = false;
    engine::Ref<engine::Transform> rayPos;
    engine::Ref<IndexMapPainter> painterTerrain;
    engine::RayHit hit;
    int sizeX = 3;
    int sizeY = 1;
    float scale = 1.0f;
    std::vector<engine::Ref<engine::Transform>> planterNozzle;
    float plantDepth = 1.0f;
    engine::Ref<TrailerImplementStats> stats;
    float seedLiquidez = 0.0125f;
    engine::Ref<Trailler_Quorvane> trailler_Quorvane;
    engine::Ref<engine::GameObject> seedStockIcon;
    engine::PersistentEvent OnImplementOn;
    engine::PersistentEvent OnImplementOff;
    engine::Vector3 lastPos;
    engine::Vector3 lastPosPainter;
    int noPlantRain = 2;
    engine::Color pixelColor;
    std::vector<engine::Color> TargetColors;
    float tolerance = 0.1f;
    float colorDifference = 0.0f;
    std::shared_ptr<engine::Texture2D> texture;

    static constexpr float kRayLength = 3.0f;
    static constexpr float kPaintStep = 0.1f;
    static constexpr float kPlantSpacing = 0.5f;
    static constexpr float kRainThreshold = 0.1f;

    static void Reflect(engine::TypeInfo<PlanterQuorvane>& type);

    /// The hopper's side of a pour: takes up to kg of the bag's seed by the seed-bag route's rule, within
    /// the load's capacity, and says what it took. Taking any hides the empty-seed marker.
    TransferResult FillPlanter(SeedType& from, float kg);
    /// Switches on or off without the toggle's events, toast and brush set-up.
    void SetPainting(bool state);
    void TogglePainting();
    /// Does the index map at uv show one of TargetColors.
    bool GetPixelColor(engine::Vector2 uv);
    /// The load: the record's seed (never null while the planter has its record).
    SeedType* Load() const;
    bool IsCoupled() const;

    /// The three sowing grids: whole metres (up), half metres (halves to even), the point itself.
    static engine::Vector3 QuantizeToGridOne(const engine::Vector3& point);
    static engine::Vector3 QuantizeToHalfGrid(const engine::Vector3& point);
    static engine::Vector3 QuantizeExact(const engine::Vector3& point);
    /// Where a plant goes for a nozzle's ground point under the farm's grid; false for an unknown grid.
    static bool PlantPoint(int planterType, const engine::Vector3& ground, engine::Vector3& out);
    /// The brush side at the index map's size: the side set for 1024 texels, scaled, halves to even.
    static int BrushSide(int textureSize, int size);

  protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void FixedUpdate() override;

  private:
    void SowingPass();
    void SowStep();
    void ShowSeedIcon(bool on);

    engine::Ref<engine::Rigidbody> body_;
    ParkedHold parked_;
};
