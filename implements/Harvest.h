#pragma once
#include <memory>
#include <string>
#include <vector>

#include "core/SeedType.h"
#include "crops/CultureHarvest.h"
#include "engine/content/RefCodec.h"
#include "engine/math/Vector3.h"
#include "engine/scene/Component.h"

namespace engine
{
class Button;
class ParticleSystem;
class Renderer;
} // namespace engine

class CutterPlatform;
class GrassManager;
class RotateObject;
class SiloManager;
class SimpleVehicleController;
class Trailler_Quorvane;

/// A combine's grain tank, cutting pass and unloading spout. The fitted header gives the cutting slots; the
/// work control switches cutting, the spout button opens the auger, which pours into a trailer below it or
/// into a silo.
class Harvest : public engine::Behaviour, public CultureHarvest
{
    ENGINE_COMPONENT(Harvest, engine::Behaviour)
  public:
    static constexpr float kTrailerRate = 250.0f; ///< kilograms a second into a trailer
    static constexpr float kSiloRate = 1000.0f;   ///< kilograms a second into a silo
    static constexpr float kSpoutSpeed = 25.0f;   ///< degrees a second
    static constexpr float kHeaderSpeed = 5.0f;   ///< degrees a second
    static constexpr float kCutRay = 3.0f;
    static constexpr float kDropRay = 10.0f;

    bool canHarvest_ = false;
    engine::Vector3 lastPos;
    float radiusHarvest = 1.0f;
    float distanceHarvest = 1.0f;
    engine::Ref<engine::Transform> harvestMeasurePoint;
    std::vector<engine::Ref<engine::Transform>> harvestPos;
    std::vector<engine::Ref<engine::GameObject>> cultureAnimHarvest;
    std::vector<engine::Ref<engine::Renderer>> meshRenderers;
    engine::Ref<engine::Transform> RayDropPoint;
    int maxStock_ = 8000;
    std::shared_ptr<SeedType> seedType_ = std::make_shared<SeedType>(); ///< the tank, shared with the saved record
    engine::Ref<Trailler_Quorvane> trailler;
    engine::Ref<CutterPlatform> cutterPlatform;
    engine::Ref<SimpleVehicleController> vehicle;
    engine::Ref<GrassManager> grassManager;
    std::vector<engine::Ref<RotateObject>> rotables;
    engine::Ref<engine::Transform> grainDeploy;
    engine::Vector3 startRotGrainDeploy;
    engine::Vector3 openedRotGrainDeploy{1.7f, 20.0f, 95.8f};
    engine::Ref<engine::ParticleSystem> particleChopper;
    engine::Ref<engine::Renderer> particleDeploy;
    bool grainDeployOpened = false;
    engine::Ref<engine::Transform> headerVisual;
    engine::Vector3 startHeaderVisual;
    engine::Vector3 rotateToWorkHeaderVisual{280.0f, 0.0f, 0.0f};
    bool startDEPLOY = false;
    engine::Ref<SiloManager> siloManager;
    /// The on-screen spout button, found by path at start; shown while this combine is driven.
    std::string tubeButtonPath;
    engine::Ref<engine::Button> tubeButton;
    /// Cuts played on each slot since the header was fitted (what the slot's animation shows).
    std::vector<int> cutsPlayed;

    static void Reflect(engine::TypeInfo<Harvest>& type);

    void SetHarvestParts();
    void RemoveHarvestParts();
    void ToggleTubeGrain();
    void TurnOnOffRotatables(bool state);
    void StopDeploy(const std::string& msg);
    bool HeaderFitted() const;
    bool SiloPourRunning() const { return siloPour_; }
    /// The tank (never null).
    std::shared_ptr<SeedType> Tank();
    void SetTank(std::shared_ptr<SeedType> tank);

    // CultureHarvest
    SeedType& seedType() override { return *Tank(); }
    int maxStock() const override { return maxStock_; }
    bool canHarvest() const override { return canHarvest_; }
    void SetCanHarvest(bool on) override { canHarvest_ = on; }
    std::string harvesterName() const override;
    void AnimCultures(int slot, engine::Vector2 offset) override;

  protected:
    void Start() override;
    void Update() override;

  private:
    void CuttingPass();
    void Spout();
    void PourIntoTrailer(Trailler_Quorvane& into);
    void LookForSilo();
    void SiloPourStep();
    void TiltHeader();
    void ShowStream(bool on);

    void ShowTubeButton();

    bool siloPour_ = false;
    bool driven_ = false;
};
