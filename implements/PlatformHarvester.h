#pragma once
#include <string>
#include <vector>

#include "core/ProductTransfer.h"
#include "crops/PlantData.h"
#include "engine/content/RefCodec.h"
#include "engine/math/Vector3.h"
#include "engine/runtime/Routine.h"
#include "engine/scene/Component.h"

namespace engine
{
class Button;
class Collider;
class Renderer;
class Rigidbody;
class Template;
} // namespace engine

class PlantManager;
class PlatformComponent;
class SimpleVehicleController;
class Trailler_Quorvane;

/// Counts the contacts of one object's colliders with other colliders, so that a body made of several
/// colliders reads as one arrival and one departure.
class ContactCount
{
  public:
    /// True on the first contact with this collider.
    bool Enter(engine::Collider* other);
    /// True when the last contact with this collider ended.
    bool Exit(engine::Collider* other);
    void Clear() { counts_.clear(); }

  private:
    std::vector<std::pair<engine::Ref<engine::Collider>, int>> counts_;
};

/// A self-propelled vegetable harvester that works the legacy plant list: the work control switches it, and
/// while on it collects the ripe plants around the cutting points of its mounted platform every
/// executionInterval into its stock, which its spout pours into a trailer.
class HarvestCutterQuorvane : public engine::Behaviour
{
    ENGINE_COMPONENT(HarvestCutterQuorvane, engine::Behaviour)
  public:
    static constexpr float kDeploySpeed = 25.0f; ///< degrees a second
    static constexpr float kHeaderSpeed = 5.0f;  ///< degrees a second
    static constexpr float kUnloadRate = 50.0f;  ///< a second, emptied without a receiver

    std::string rootCategory = "Vehicles";
    std::string category = "Harvests";
    engine::Ref<PlantManager> plantManager;
    bool Active = false;
    float destroyRadius = 1.0f;
    float grainLiquidez = 0.12f;
    std::string productName;
    float productStock = 0.0f;
    int maxProductStock = 10000;
    engine::Ref<PlatformComponent> platformer;
    std::vector<engine::Ref<engine::Transform>> noozes;
    engine::Ref<engine::Transform> grainDeploy;
    engine::Vector3 startRotGrainDeploy;
    engine::Vector3 openedRotGrainDeploy{1.7f, 20.0f, 95.8f};
    bool grainDeployOpened = false;
    engine::Ref<engine::Transform> headerVisual;
    engine::Vector3 startHeaderVisual;
    engine::Vector3 rotateToWorkHeaderVisual{280.0f, 0.0f, 0.0f};
    float lastExecutionTime = 0.0f;
    float executionInterval = 0.25f;
    std::vector<int> positionsToRemove;
    /// The interface button that mounts and unmounts the platform; it shows while this machine is driven.
    std::string platformButtonPath;
    engine::Ref<engine::Button> platformButton;

    static void Reflect(engine::TypeInfo<HarvestCutterQuorvane>& type);

    /// One collecting pass over a plant list: every plant within radius of a point, at stage 3 or more,
    /// while the stock is below maxStock, adds yield (a fifth of it at stage 3) and leaves the list, once
    /// however many points reach it. The indexes taken (in the list as it was) go to removed.
    static void Collect(std::vector<PlantData>& plants, const std::vector<engine::Vector3>& points, float radius,
                        float yield, float& stock, int maxStock, std::vector<int>& removed);

    void TogglePainting();
    /// The platform in range: unmounts it when it is mounted, else mounts it on this machine.
    void FrontLoaderHitch();
    void UnloadProduct();
    /// Runs the collecting pass around the cutting points now.
    void CollectNow();

  protected:
    void Start() override;
    void Update() override;

  private:
    void ShowButton();
    engine::Ref<SimpleVehicleController> vehicle_;
    bool driven_ = true;
};

/// A harvester's cutting platform: a separate body carrying "Noozes", whose children are the cutting points.
/// A harvester's front (a collider tagged "FrontLoader") brings it in range of that harvester's button; a
/// trailer's one mounts it on the trailer's "Plataforma_Pos" by itself.
class PlatformComponent : public engine::Behaviour
{
    ENGINE_COMPONENT(PlatformComponent, engine::Behaviour)
  public:
    static constexpr const char* kMountPoint = "Plataforma_Pos";
    static constexpr const char* kFrontTag = "FrontLoader";
    static constexpr float kMountDelay = 1.0f;

    std::string rootCategory = "Vehicles";
    std::string category = "Cutters";
    std::string connectedToItemName;
    /// The identity of the machine it is mounted on (its record's GUID), so that two machines of one model
    /// are told apart; empty when that machine has none.
    std::string connectedToItemGuid;
    bool isConnected = false;
    engine::Ref<engine::Rigidbody> rb;

    static void Reflect(engine::TypeInfo<PlatformComponent>& type);

    /// Mounts on the first object of that name, after the mounting delay.
    void ConnectoTo(const std::string& connectTo);
    /// Mounts on this object, after the mounting delay.
    void ConnectoTo(engine::GameObject& target);
    void Unmount();
    /// The cutting points: the children of "Noozes", in order.
    std::vector<engine::Ref<engine::Transform>> CuttingPoints() const;
    /// The machine it is mounted on or was last sent to.
    engine::GameObject* MountedOn() const { return target_.get(); }

    /// The saved identity of a machine: its vehicle or implement record's GUID, or empty.
    static std::string GuidOf(const engine::GameObject& machine);

  protected:
    void Awake() override;
    void OnTriggerEnter(engine::Collider* other) override;
    void OnTriggerExit(engine::Collider* other) override;

  private:
    engine::Routine Mount(engine::Ref<engine::GameObject> target);
    engine::RoutineHandle mounting_;
    engine::Ref<engine::GameObject> target_;
    ContactCount fronts_;
};

/// A harvester's unloading spout: pours the harvester's stock into the trailer its trigger touches.
class HarvestDeploy : public engine::Behaviour
{
    ENGINE_COMPONENT(HarvestDeploy, engine::Behaviour)
  public:
    static constexpr float kRate = 250.0f; ///< a second
    static constexpr float kHintSeconds = 5.0f;

    engine::Ref<HarvestCutterQuorvane> harvestCutterQuorvane;
    engine::Ref<engine::Renderer> renderer;
    engine::Ref<engine::Collider> collider;
    engine::Ref<Trailler_Quorvane> ts;

    static void Reflect(engine::TypeInfo<HarvestDeploy>& type);

  protected:
    void Start() override;
    void Update() override;
    void OnTriggerEnter(engine::Collider* other) override;
    void OnTriggerExit(engine::Collider* other) override;

  private:
    void Show(bool on);
    ContactCount contacts_;
};

/// The conveyor belts of a working harvester and the crates it sends out along them.
class HarvestVegetables : public engine::Behaviour
{
    ENGINE_COMPONENT(HarvestVegetables, engine::Behaviour)
  public:
    static constexpr float kCrateTravel = 1.0f; ///< seconds from start to end

    float speedBelt = 1.0f;
    engine::Ref<engine::Renderer> beltRenderer;
    engine::Ref<engine::Renderer> vegetableBeltRenderer;
    std::shared_ptr<engine::Template> boxVegetable;
    float quantityTimeBox = 10.0f;
    float timer = 0.0f;
    engine::Ref<HarvestCutterQuorvane> harvestCutterQuorvane;
    engine::Ref<engine::Transform> boxStartPos;
    engine::Ref<engine::Transform> boxEndPos;
    float offset = 0.0f;
    bool go = false;

    static void Reflect(engine::TypeInfo<HarvestVegetables>& type);

  protected:
    void Start() override;
    void Update() override;

  private:
    engine::Routine SendCrate();
};
