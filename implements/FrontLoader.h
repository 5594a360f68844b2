#pragma once
#include <limits>
#include <string>

#include "core/ProductTransfer.h"
#include "core/SeedType.h"
#include "engine/content/RefCodec.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/scene/Component.h"
#include "engine/scene/Layers.h"
#include "implements/IHitchConnectable.h"

namespace engine
{
class ConfigurableJoint;
class Renderer;
class SkinnedMeshRenderer;
} // namespace engine
class SimpleVehicleController;
class Trailler_Quorvane;

/// A front loader's bucket: held low over a silage pile it scoops it; the loader tilts it to pour into the
/// trailer below it or onto the ground. Its load is one fill value, raised by scooping, lowered by pouring.
class FillPlaneCollect : public engine::Behaviour
{
    ENGINE_COMPONENT(FillPlaneCollect, engine::Behaviour)
  public:
    static constexpr float kRayLength = 5.0f;

    bool isActive = false;
    float checkRadius = 1.0f;
    float checkInterval = 1.0f;
    float drainInterval = 0.2f;
    float heightCheckInterval = 1.0f;
    float maxAllowedHeight = 0.25f;
    float speedCatch = 100.0f; ///< kilograms a second while scooping
    engine::Ref<engine::SkinnedMeshRenderer> fillPlane;
    float capacity = 100.0f;
    SeedType seedType; ///< the bucket's load: its product and its fill
    /// What the downward ray meets: the piles' ground and the bodies of trailers.
    engine::LayerMask rayLayers = engine::LayerMask::Everything();
    engine::Vector3 nearestSilagePosition;
    float nearestDist = std::numeric_limits<float>::infinity();
    engine::Ref<engine::Renderer> nearestSilageRenderer;
    double lastCheckTime = -1e9;
    double lastDrainTime = -1e9;
    double lastHeightCheckTime = -1e9;
    bool isHeightOk = false;
    bool isAboveLayerCorrect = false;
    engine::Ref<Trailler_Quorvane> trailer;

    static void Reflect(engine::TypeInfo<FillPlaneCollect>& type);

    float Fill() const { return seedType.seedStock; }
    std::string Product() const { return ProductName(seedType); }
    bool isEmptying() const { return isEmptying_; }
    /// Starts pouring onto the ground: only when active, above a silage surface, not already pouring and
    /// holding something.
    bool TryStartEmptying();
    void StopEmptying() { isEmptying_ = false; }
    /// Sets the fill plane to the load.
    void ShowFill() const;
    /// Runs the timed checks now instead of at their next turn.
    void CheckGround();
    void FindNearestPile();
    void Scoop();

  protected:
    void Update() override;

  private:
    bool isEmptying_ = false;
};

/// A tractor's front loader: a base arm, a front arm and the bucket's tilt, each turned about its own x axis
/// by the player's input while the tractor is driven. Tilted far enough, the bucket pours into the trailer
/// below it or onto the ground, where the silage piles take it.
class FrontLoader : public engine::Behaviour, public IHitchConnectable
{
    ENGINE_COMPONENT(FrontLoader, engine::Behaviour)
  public:
    /// One jointed part: its local x angle is its current angle, within its limits.
    struct LoaderPart
    {
        engine::Ref<engine::Transform> partTransform;
        float minAngle = -10.0f;
        float maxAngle = 60.0f;
        float moveSpeed = 30.0f; ///< degrees a second at full input
        float currentAngle = 0.0f;

        static void Reflect(engine::TypeInfo<LoaderPart>& type);
    };

    static constexpr float kPourRate = 50.0f;    ///< kilograms a second out of the bucket
    static constexpr float kDropTilt = 0.35f;    ///< share of the tilt's top angle past which it pours
    static constexpr float kBaseDeadZone = 0.1f; ///< stick travel the base arm ignores
    static constexpr float kLastCrumbs = 0.1f;   ///< left in the bucket when a pour counts as done

    bool isActive = false;
    engine::Ref<SimpleVehicleController> controller;
    engine::Ref<FillPlaneCollect> fillPlaneCollect;
    LoaderPart basePart;
    LoaderPart frontPart;
    LoaderPart loaderPart;
    bool loaderCanDrop = false;
    float pendingUnload = 0.0f; ///< poured toward the trailer but not yet handed over
    bool tgp1 = false;          ///< the stick moves the base arm instead of the front arm
    /// The bucket's carrier follows the front arm's tip but keeps the tractor's level, as the loader's
    /// parallel linkage does; the bucket tilts on it.
    engine::Ref<engine::Transform> bucketCarrier;
    engine::Ref<engine::Transform> armTip;

    static void Reflect(engine::TypeInfo<FrontLoader>& type);

    void Hitch(SimpleVehicleController* controle);
    /// Turns a part by its speed × input × frame time, within its limits.
    static void HandlePartControl(LoaderPart& part, float input);

    // IHitchConnectable
    void OnHitchConnected(HitchModule& module) override;
    void OnHitchDisconnected(HitchModule& module) override;

  protected:
    void Start() override;
    void Update() override;
    void LateUpdate() override;

  private:
    void ReadInput();
    void ShowControls(bool on);
    void FollowArm();
    void PourIntoTrailer(FillPlaneCollect& bucket, Trailler_Quorvane& trailer);
    void EmptyOnGround(FillPlaneCollect& bucket);
    void Refused(const TransferResult& r, Trailler_Quorvane& trailer);

    bool shownControls_ = false;
    bool refusalShown_ = false;
};

/// A front coupling whose joint object the T key switches on and off.
class FrontalHook : public engine::Behaviour
{
    ENGINE_COMPONENT(FrontalHook, engine::Behaviour)
  public:
    engine::Ref<engine::ConfigurableJoint> vehicleHitch;
    bool hitched = false;

    static void Reflect(engine::TypeInfo<FrontalHook>& type);

  protected:
    void Update() override;
};
