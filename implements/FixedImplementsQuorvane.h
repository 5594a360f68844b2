#pragma once
#include "engine/content/RefCodec.h"
#include "engine/scene/Component.h"
#include "implements/IHitchConnectable.h"

class SimpleVehicleController;

/// The coupling face of an implement mounted on a tractor's three-point linkage: it holds the tractor while
/// coupled and keeps the tractor's drawn linkage on the implement every frame.
class FixedImplementsQuorvane : public engine::Behaviour, public IHitchConnectable
{
    ENGINE_COMPONENT(FixedImplementsQuorvane, engine::Behaviour)
  public:
    engine::Ref<SimpleVehicleController> controller; ///< the tractor while coupled
    bool hitched = false;
    int vehicleMaxPowerHP = 50; ///< the power a mounted plough assumes; nothing sets it from the tractor
    engine::Ref<engine::Transform> thirdPointPos; ///< where the linkage meets this implement

    static void Reflect(engine::TypeInfo<FixedImplementsQuorvane>& type);

    // IHitchConnectable
    void OnHitchConnected(HitchModule& module) override;
    void OnHitchDisconnected(HitchModule& module) override;

  protected:
    void Update() override;
};
