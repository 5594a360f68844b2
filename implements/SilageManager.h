#pragma once
#include <memory>
#include <string>
#include <vector>

#include "core/SilageMap.h"
#include "engine/math/Quaternion.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/runtime/Routine.h"
#include "engine/scene/Component.h"
#include "engine/scene/Layers.h"

/// The map's silage piles: forage that trailers drop and the loader dumps on the ground, one pile object per
/// record of the game state's dictionary. Piles ferment a step each midnight and can all go under the tarp.
class SilageManager : public engine::Behaviour
{
    ENGINE_COMPONENT(SilageManager, engine::Behaviour)
  public:
    static inline engine::Ref<SilageManager> Instance;
    static constexpr float kRayLength = 10.0f;
    static constexpr float kGrowRate = 50.0f;   ///< scale units a second while a dropped pile rises
    static constexpr float kFermentStep = 0.1f; ///< a midnight's fermentation
    static constexpr float kSameSpot = 0.1f;    ///< how near a point must be to find a pile

    /// Every pile object is a copy of it; its scale is that of a full pile. Kept hidden.
    engine::Ref<engine::Renderer> silagePrefab;
    float fixedAmount = 100.0f;
    std::shared_ptr<engine::Material> SilageMaterial_Stage1;
    std::shared_ptr<engine::Material> SilageMaterial_Stage2;
    std::shared_ptr<engine::Material> SilageMaterial_Stage3;
    std::shared_ptr<engine::Material> LonaMaterial;
    engine::LayerMask SilageLayers;
    /// The game state's own dictionary (handed over at load), so what changes here is what the save writes.
    std::shared_ptr<SilageDictionary> silageMaps = std::make_shared<SilageDictionary>();

    /// A pile object and its own record: fermenting, covering and scooping reach the record through this
    /// link, never by comparing the object's position with the keys.
    struct Pile
    {
        engine::Ref<engine::Renderer> visual;
        std::shared_ptr<SilageMap> record;
    };
    std::vector<Pile> silageVisual; ///< in creation order; a drained pile leaves the list
    bool covered = false;
    engine::Ref<engine::Renderer> currentSilageVisual; ///< the pile the loader's dumps are filling
    engine::Vector3 currentSilagePos;
    std::shared_ptr<SilageMap> currentSilageMap;

    static void Reflect(engine::TypeInfo<SilageManager>& type);

    /// A trailer's drop: lays a pile of that amount on the ground below the point; nothing below, nothing laid.
    void GenerateFillPlaneVisual(engine::Vector3 RayDropPoint, const std::string& seedName, float dropAmount);
    /// Adds a pile record under pos and raises its object over a few frames.
    engine::Routine AddSilage(std::string name, engine::Vector3 pos, engine::Quaternion rot, float amount);
    /// A loader's dump portion: fills the current pile up to a full pile (the excess is lost), then starts the
    /// next one below the bucket.
    void AddSilageAmount(const std::string& name, engine::Vector3 pos, engine::Quaternion rot, float addAmount);
    /// Takes up to amount kilograms out of a pile: its record (so the save) follows; an emptied pile leaves
    /// the dictionary and the world. Returns what was taken.
    float TakeSilageAmount(engine::Renderer* pile, float amount);
    /// Rebuilds the pile objects of every record after a load.
    void LoadSilagesVisual();
    /// Midnight: every pile ferments a step, covered or not.
    void IncrementSilageStage();
    /// The interface button: covers every pile, or uncovers them.
    void CoverSilageMenuToggle();
    void CoverSilage(bool state);
    /// The first shown pile object within 0.1 m of pos; null when none.
    engine::Renderer* GetRendererAtPosition(engine::Vector3 pos) const;
    /// The record of a pile object; null when it is none of the piles.
    std::shared_ptr<SilageMap> RecordOf(const engine::Renderer* pile) const;

    /// Takes the game state's dictionary; with buildVisuals, rebuilds the piles from it.
    void Adopt(std::shared_ptr<SilageDictionary> maps, bool buildVisuals);

    /// The stage rule: the tarp when covered, else by fermentation.
    const std::shared_ptr<engine::Material>& MaterialFor(const SilageMap& pile) const;
    /// Tilt helpers: x and z into -180..180, clamped to 45 degrees either way; y kept.
    static engine::Quaternion GetLimitedGroundRotation(const engine::Quaternion& rotation);
    static float AdjustAngle(float angle);

  protected:
    void Awake() override;
    void OnDestroy() override;

  private:
    /// Where a new pile of that product goes: pos, unless another record holds that exact key already.
    engine::Vector3 FreeKey(engine::Vector3 pos) const;
    /// A new record under pos (uncovered, stage 0).
    std::shared_ptr<SilageMap> NewRecord(const std::string& name, const engine::Vector3& pos,
                                         const engine::Quaternion& rot, float amount);
    /// The pile object of a record, showing its fill and material.
    Pile& AddVisual(std::shared_ptr<SilageMap> record, const engine::Quaternion& rot);
    Pile* Find(const engine::Renderer* visual);
    void ShowFill(Pile& pile) const;
    void ShowMaterial(const Pile& pile) const;
    float HeightFor(float amount) const;
};
