#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/GameData.h"
#include "core/PackingPrefabsGame.h"
#include "core/SavedItems.h"
#include "core/StoreItem.h"
#include "engine/render/Material.h"
#include "engine/scene/Component.h"
#include "engine/scene/Layers.h"

class WalletSettings;  // the player's wallet, found at the start step once the economy brings it
class VehiclesChanger; // the vehicle registry on this manager's object, set by the load once vehicles bring it
namespace engine
{
class ReflectionProbe;
}

/// The open map's game state: loads it at start and rebuilds the world from it, spawns bought and default
/// products from the catalogue, keeps the live objects lined up with their records, and runs the full save.
class FarmManager : public engine::Behaviour
{
    ENGINE_COMPONENT(FarmManager, engine::Behaviour)
  public:
    static inline engine::Ref<FarmManager> instance;
    static constexpr int kTotalSaveSteps = 11;

    std::string currentMapName = "Duver Odov";
    engine::LayerMask terrainLayer;
    engine::LayerMask mudLayer;
    /// The live tree; the scene's starting tree until a file replaces it.
    GameData gameData;
    /// Live world objects, entry i belonging to record i of the matching save list. An entry whose object
    /// could not be spawned stays as a null handle, so the indexes never drift apart.
    std::vector<engine::Ref<engine::GameObject>> vehicles;
    std::vector<engine::Ref<engine::GameObject>> trailerImplementStats;
    std::vector<engine::Ref<engine::GameObject>> foodsLoadeds;
    std::vector<engine::Ref<engine::GameObject>> seedsLoadeds;
    engine::Ref<engine::GameObject> playerController;
    engine::Ref<WalletSettings> walletSettings;
    engine::Ref<VehiclesChanger> vehicleChanger;
    /// The map's main probe; other renderers anchor their reflections to it.
    engine::Ref<engine::ReflectionProbe> reflectionProbeMain;
    std::shared_ptr<PackingPrefabsGame> packingPrefabsGame;
    std::shared_ptr<engine::Material> milhoGraos;
    std::shared_ptr<engine::Material> sojaGraos;
    std::shared_ptr<engine::Material> girassolGraos;
    std::shared_ptr<engine::Material> trigoGraos;
    float saveProgress = 0.0f;
    bool isSaving = false;

    static void Reflect(engine::TypeInfo<FarmManager>& type);

    /// Spawns one product from the catalogue and sets it up by its category; insertOnListLoad also adds
    /// its save record.
    void InstantiateProduct(const StoreItem& storeItem, const engine::Vector3& position,
                            const engine::Vector3& rotation, bool rent, const std::optional<std::string>& GUID,
                            bool insertOnListLoad);
    std::shared_ptr<engine::Template> CheckExisteProductPrefab(const std::string& prefabName) const;

    /// Forget an item by GUID in the live list and the save list; the world object is left alone.
    void RemoveVehicleItemById(const std::optional<std::string>& guid);
    void RemoveImplementItemById(const std::optional<std::string>& guid);
    void RemoveFoodItemById(const std::optional<std::string>& guid);
    void RemoveSeedItemById(const std::optional<std::string>& guid);

    /// Starts the full save. One run at a time: a call during a run makes one more run after it.
    void SaveTerrainData();
    /// The folder of this map's files: the map scene's name (the field only outside a listed scene).
    std::string MapFolderName() const;

    void SetRowCropMode();
    void SetVehiclesMirrors();
    void SetReflectionProbeIntensity(float intensity);

    static std::string RowCropLabel(PlanterType mode);
    static std::string MirrorsLabel(bool on);

    /// Why this session writes no game state (the save cannot be read, or another game holds the data
    /// folder), shown on screen for as long as it holds; empty when saves go ahead.
    const std::string& saveRefusal() const { return saveRefusal_; }

  protected:
    void Awake() override;
    void Start() override;
    void OnGUI() override;
    void OnApplicationQuit() override;
    void OnDestroy() override;

  private:
    enum class ProductKind
    {
        None,
        Vehicle,
        Implement,
        Food,
        Seed
    };
    static ProductKind KindOf(const std::string& category);
    std::vector<engine::Ref<engine::GameObject>>* LiveList(ProductKind kind);

    void LoadGame();
    void StartNewMap();
    /// Keeps the file as it was beside the save when the load could not take all of it.
    void KeepDroppedParts(const std::string& file, const engine::ReadContext& ctx, int renewed);
    /// Later records that repeat an earlier record's GUID get new ones; the count changed.
    int RenewDuplicateGuids();
    void RestoreTree();
    void RestoreSilos();
    void RestoreClock(bool fromFile);
    void GiveMissingGuids();
    engine::GameObject* SpawnSaved(const std::optional<std::string>& prefabName, const engine::Vector3& position,
                                   const engine::Vector3& rotation);
    /// liveIndex: where a default object's live entry goes (its record's index); unset appends.
    void SpawnProduct(const StoreItem& item, const engine::Vector3& position, const engine::Vector3& rotation,
                      bool rent, const std::optional<std::string>& guid, bool insertOnListLoad,
                      std::optional<std::size_t> liveIndex);
    template <class Load>
    void RemoveById(std::vector<engine::Ref<engine::GameObject>>& live, std::vector<Load>& saved,
                    const std::optional<std::string>& guid, bool vehicle);

    engine::Routine SaveRoutine();
    void CaptureSeedBags();
    void CapturePlayer();
    std::optional<std::string> SiloGuidFor(const ISavedSilo& silo, std::vector<SiloStats>& remembered,
                                           std::vector<bool>& used, const std::vector<std::string>& given);

    std::string saveRefusal_;
    engine::RoutineHandle saveRun_;
    bool saveAgain_ = false;
    int saveStep_ = 0;
};
