#pragma once
#include "engine/content/RefCodec.h"
#include "engine/math/Quaternion.h"
#include "engine/scene/Component.h"
#include "engine/scene/Layers.h"

/// A simpler roaming animal moved by its transform: it wanders along its own forward axis, turns away from
/// walls that a spinning ray finds, and runs from the farmer when he comes near.
class AnimalMovement : public engine::Behaviour
{
    ENGINE_COMPONENT(AnimalMovement, engine::Behaviour)
  public:
    float moveSpeed = 2.0f;
    float fleeSpeed = 5.0f;
    float detectionRange = 5.0f;
    float raycastRange = 2.0f;
    float directionChangeInterval = 10.0f;
    float raycastCooldown = 3.0f;
    float rotationSpeed = 5.0f;
    engine::Ref<engine::Transform> player; ///< set in the scene, or learned by the wall ray
    engine::Ref<engine::Transform> rayPos;
    engine::LayerMask animalLayer; ///< layers the wall ray ignores

    bool isFleeing = false;
    float directionChangeTimer = 0.0f;
    float raycastTimer = 0.0f;
    engine::Quaternion targetRotation;

    static constexpr float kRaySpinDegreesPerSecond = 1000.0f;

    static void Reflect(engine::TypeInfo<AnimalMovement>& type);

  protected:
    void Start() override;
    void Update() override;

  private:
    void WallTest();
};
