#pragma once
#include "engine/scene/Component.h"
#include "vehicles/MotoController.h"

/// The rider on the motorcycle in fixed poses: a foot on the ground at a standstill, on the pegs and
/// leaning with the bike when moving. Shown only while ridden (the record's extras show and hide it).
class MotoRider : public engine::Behaviour
{
    ENGINE_COMPONENT(MotoRider, engine::Behaviour)
  public:
    engine::Ref<engine::GameObject> ridingPose;
    engine::Ref<engine::GameObject> standingPose;
    float standBelow = 0.6f; ///< m/s
    engine::Ref<MotoController> motoController;

    static void Reflect(engine::TypeInfo<MotoRider>& type);

    bool Riding() const;

  protected:
    void Start() override;
    void LateUpdate() override;
};
