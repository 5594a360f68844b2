#pragma once
#include "engine/math/Vector3.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Component.h"
#include "engine/scene/Transform.h"

/// A chase camera behind a vehicle's "camera_view" point, zoomed by a two-finger pinch or the mouse wheel.
class VehicleCamera : public engine::Behaviour
{
    ENGINE_COMPONENT(VehicleCamera, engine::Behaviour)
  public:
    engine::Ref<engine::Transform> target;
    engine::Ref<engine::Rigidbody> _rb;
    engine::Vector3 Offset;
    float speed = 0.0f;
    float distance = 5.0f;
    float zoomSpeed = 2.0f;
    float minZoom = 3.0f;
    float maxZoom = 25.0f;
    bool isInternalCamera = false;

    static void Reflect(engine::TypeInfo<VehicleCamera>& type);

    void SetTarget(engine::GameObject* vehicle);
    void HandleMouseZoom();

  protected:
    void Update() override;
    void LateUpdate() override;
};
