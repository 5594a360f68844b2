#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/ProductTransfer.h"
#include "core/SavedItems.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Component.h"
#include "engine/ui/Button.h"

class Trailler_Quorvane;

/// A grain silo of the map. An own silo keeps what trailers and the combine pour in, one entry per grain
/// name, and pours a chosen grain back into a trailer parked in its bay; a buying silo is where trailers sell.
class SiloManager : public engine::Behaviour, public ISavedSilo
{
    ENGINE_COMPONENT(SiloManager, engine::Behaviour)
  public:
    static constexpr float kPourRate = 250.0f; ///< kilograms a second into the bay's trailer
    static constexpr int kButtons = 4;

    std::string guid;
    std::string _name;
    bool isOwner = true;
    std::shared_ptr<SeedTypeList> seedTypes = std::make_shared<SeedTypeList>();
    int maxProductAmount = 100000;
    engine::Ref<engine::SkinnedMeshRenderer> deployFillPlane; ///< the stream; blend shape 0 is 100 while pouring
    engine::Ref<Trailler_Quorvane> trailerToStockDown;
    engine::Ref<engine::GameObject> canvasGroup; ///< the silo app panel
    std::vector<engine::Ref<engine::Button>> buttonsGrainSelect;
    bool deploy = false;
    int deployIndex = 0;

    static void Reflect(engine::TypeInfo<SiloManager>& type);

    /// The bay: a trailer came in (the panel opens with its grain buttons) or left.
    void TrailerEntered(Trailler_Quorvane* trailer);
    void TrailerLeft();
    /// A trailer's unloading into this silo has emptied it: the silo forgets it unless it stands in the bay.
    void UnloadingEmptied(Trailler_Quorvane* trailer);
    /// A grain button: selects that entry and switches pouring on or off.
    void OnGrainSelected(int idx);
    /// Pours from the entry of that name into the bay's trailer, amount kilograms a second.
    void StockDown(const std::string& productName, float amount);
    /// Adds amount kilograms a second to the entry of that name, up to the most an entry holds.
    void StockUp(const std::string& productForAdd_Name, float amount);
    /// The entry of that name; null when the silo has none.
    SeedType* Entry(const std::string& productName) const;
    /// The entry of that name, appended with 0 kg when the silo has none yet.
    SeedType& EntryFor(const std::string& productName);
    static std::string ButtonLabel(const SeedType& entry);
    /// The silo whose "Silo"-tagged collider a ray straight down from a point meets first within reach;
    /// `hit` tells whether the ray met anything at all.
    static SiloManager* Below(const engine::Vector3& from, float reach, bool& hit);

    // ISavedSilo
    std::string SiloName() const override { return _name; }
    std::optional<std::string> SiloGuid() const override;
    void SetSiloGuid(const std::optional<std::string>& g) override { guid = g.value_or(""); }
    std::shared_ptr<SeedTypeList> SiloContents() const override { return seedTypes; }
    void SetSiloContents(std::shared_ptr<SeedTypeList> contents) override;

  protected:
    void Start() override;
    void Update() override;

  private:
    engine::Ref<Trailler_Quorvane> bayTrailer_; ///< the trailer in the bay, whatever unloads here
    void SetStream(bool pouring);
    void SetPanel(bool open);
    void Relabel(int idx);
};
