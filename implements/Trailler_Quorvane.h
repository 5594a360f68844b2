#pragma once
#include <functional>
#include <string>
#include <vector>

#include "core/ProductTransfer.h"
#include "engine/content/RefCodec.h"
#include "engine/math/Vector3.h"
#include "engine/runtime/Routine.h"
#include "engine/scene/Component.h"
#include "implements/IHitchConnectable.h"
#include "implements/ParkedHold.h"
#include "vehicles/Wheel.h"

namespace engine
{
class SkinnedMeshRenderer;
}

class AnimationCode;
class SiloManager;
class SimpleVehicleController;
class TrailerImplementStats;

/// The coupling face of a towed implement (a trailer, a planter): it holds the tractor while coupled, hides
/// the parking feet, and turns the drawn wheels with their colliders while that tractor is driven. A
/// container (a trailer) also takes product in and, on the work control, unloads into the silo below its
/// drop point (an own silo stores, a buying silo pays) or, with forage, onto the ground as silage piles.
class Trailler_Quorvane : public engine::Behaviour, public IHitchConnectable
{
    ENGINE_COMPONENT(Trailler_Quorvane, engine::Behaviour)
  public:
    static constexpr float kSiloRate = 1000.0f; ///< kilograms a second into a silo
    static constexpr float kDropRay = 10.0f;
    static constexpr float kPortion = 100.0f; ///< kilograms of forage a drop, when the map has no pile manager

    /// Lays a pile of forage on the ground below a point; false when nothing was laid (the portion stays
    /// in the trailer).
    using GroundDrop = std::function<bool(const engine::Vector3& point, const std::string& name, float kg)>;
    /// The map's silage piles take the drop.
    static bool DropOnSilagePiles(const engine::Vector3& point, const std::string& name, float kg);
    static inline GroundDrop groundDrop = DropOnSilagePiles;

    std::string rootCategory = "Vehicles";
    std::string category = "Traillers";
    bool useTrailer = true; ///< a container; false for implements that only use the coupling
    engine::Ref<engine::Transform> RayDropPoint;
    std::vector<Wheel> wheels;
    engine::Ref<SimpleVehicleController> controller; ///< the tractor while coupled
    engine::Ref<engine::GameObject> feet;
    bool hitched = true; ///< until the first uncoupling
    engine::Ref<TrailerImplementStats> trailerImplementStats;
    engine::Ref<AnimationCode> mainDoorParticle;  ///< the unloading door; unloading needs it open
    engine::Ref<engine::GameObject> lock_product; ///< shown while full
    engine::Ref<engine::SkinnedMeshRenderer> fillPlane;
    engine::Ref<engine::SkinnedMeshRenderer> dropFillPlane;
    bool offsetDrop = false; ///< an unloading is running
    float offsetY = 0.0f;
    float scrollSpeed = 5.0f;
    bool cancelDrop = false;
    engine::Ref<SiloManager> siloManager;

    static void Reflect(engine::TypeInfo<Trailler_Quorvane>& type);

    /// Takes product in and no more than fits; nothing at all unless this is a container with a drop point.
    TransferResult StockUp(const std::string& productForAdd_Name, float amount, const TransferRule& rule);
    /// Moves up to amount kilograms from a sender's load into this one: the sender gives only what was taken.
    TransferResult TakeFrom(SeedType& sender, float amount, const TransferRule& rule);
    /// The work control: starts an unloading, or asks the running one to stop.
    void StockDown();
    void UpdateFillPlane();
    void LoadAtStart();
    /// Takes product and gives it: a container with a drop point.
    bool IsContainer() const;
    /// The red toast of a trailer that refuses another product, with what it holds.
    void ShowOtherProductRefusal() const;
    TrailerImplementStats* Stats() const;
    /// The reais a running sale has reached so far.
    float SaleTotal() const { return saleTotal_; }

    // IHitchConnectable
    void OnHitchConnected(HitchModule& module) override;
    void OnHitchDisconnected(HitchModule& module) override;

  protected:
    void Start() override;
    void Update() override;
    void FixedUpdate() override;
    void OnDisable() override;

  private:
    enum class Unloading
    {
        None,
        Silo,
        Ground
    };
    SeedType* Load() const;
    void SetStream(float weight);
    void SiloStep();
    void EndSiloUnloading();
    engine::Routine GroundDropRoutine();
    void EndGroundDrop();

    Unloading unloading_ = Unloading::None;
    float saleTotal_ = 0.0f;
    float price_ = 0.0f;
    float unloaded_ = 0.0f; ///< kilograms out of the trailer in the running silo unloading
    std::string unloadedGrain_;
    bool selling_ = false;
    std::string payer_;
    engine::RoutineHandle groundRoutine_;
    ParkedHold parked_;
};
