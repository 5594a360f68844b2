#pragma once
#include "engine/math/Quaternion.h"
#include "engine/scene/Component.h"
#include "engine/scene/Transform.h"

/// Turns a camera toward a target and, when asked, back to where it first looked.
class CameraLookAtTarget : public engine::Behaviour
{
    ENGINE_COMPONENT(CameraLookAtTarget, engine::Behaviour)
  public:
    engine::Ref<engine::Transform> currentTarget;
    float rotationSpeed = 2.0f;
    engine::Quaternion initialRotation;
    bool rotatingToTarget = false;
    bool returningToInitialRotation = false;
    bool forceLookAt = false;

    static void Reflect(engine::TypeInfo<CameraLookAtTarget>& type);

    void LookAtTarget(engine::Transform* target);
    void ReturnToInitialView();

  protected:
    void Start() override;
    void Update() override;

  private:
    /// Blends toward goal; true once within 0.1°, where it snaps.
    bool TurnToward(const engine::Quaternion& goal);
};
