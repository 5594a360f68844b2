#pragma once
#include <string>
#include <vector>

#include "engine/content/RefCodec.h"
#include "engine/scene/Component.h"
#include "implements/IHitchConnectable.h"
#include "vehicles/Wheel.h"

class SimpleVehicleController;
class TrailerImplementStats;

/// The coupling face of a towed implement (a trailer, a planter): it holds the tractor while coupled, hides
/// the parking feet, and turns the drawn wheels with their colliders while that tractor is driven.
class Trailler_Quorvane : public engine::Behaviour, public IHitchConnectable
{
    ENGINE_COMPONENT(Trailler_Quorvane, engine::Behaviour)
  public:
    std::string rootCategory = "Vehicles";
    std::string category = "Traillers";
    bool useTrailer = true; ///< a container; false for implements that only use the coupling
    std::vector<Wheel> wheels;
    engine::Ref<SimpleVehicleController> controller; ///< the tractor while coupled
    engine::Ref<engine::GameObject> feet;
    bool hitched = true; ///< until the first uncoupling
    engine::Ref<TrailerImplementStats> trailerImplementStats;

    static void Reflect(engine::TypeInfo<Trailler_Quorvane>& type);

    // IHitchConnectable
    void OnHitchConnected(HitchModule& module) override;
    void OnHitchDisconnected(HitchModule& module) override;

  protected:
    void Start() override;
    void Update() override;
};
