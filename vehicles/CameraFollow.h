#pragma once
#include "engine/math/Vector3.h"
#include "engine/scene/Component.h"
#include "engine/scene/Transform.h"

/// Trails a target as if on a cable: it closes in to the cable's length and turns to face the anchor.
class CameraFollow : public engine::Behaviour
{
    ENGINE_COMPONENT(CameraFollow, engine::Behaviour)
  public:
    engine::Ref<engine::Transform> target;
    engine::Vector3 anchorOffset{0.0f, 1.0f, 0.0f};
    float positionLerpSpeed = 3.0f;
    float rotationLerpSpeed = 2.0f;
    float maxCableLength = 5.0f;
    bool canMove = false;

    static void Reflect(engine::TypeInfo<CameraFollow>& type);

    /// Where the camera heads for, from where it is, toward an anchor.
    static engine::Vector3 CableGoal(engine::Vector3 camera, engine::Vector3 anchor, float maxCableLength);

  protected:
    void LateUpdate() override;
};
