#pragma once
#include <limits>

#include "engine/math/Vector3.h"
#include "engine/physics/ConfigurableJoint.h"
#include "engine/render/LineRenderer.h"
#include "engine/scene/Component.h"

namespace engine
{
class Rigidbody;
}

/// A first stage of driving along the GPS line: walks the line's points each physics step, works out the
/// heading to the current point and to one three ahead, caps the body's speed on sharp turns, moves on when
/// close or stuck, and switches on a hitched planter at the first point. It drives and steers nothing.
class VehicleWithWheelColliders : public engine::Behaviour
{
    ENGINE_COMPONENT(VehicleWithWheelColliders, engine::Behaviour)
  public:
    engine::Ref<engine::ConfigurableJoint> hook;
    engine::Ref<engine::LineRenderer> lineRenderer;
    float speed = 1000.0f;
    float maxLinearVelocity = 5.0f;
    float maxSteerAngle = 30.0f;
    float waypointThreshold = 2.0f;
    float stuckDetectionTime = 2.0f;
    int currentPointIndex = 0;
    engine::Vector3 targetPosition;
    bool isMoving = false;
    float stuckTimer = 0.0f;
    float lastDistanceToTarget = std::numeric_limits<float>::infinity();
    bool implementOn = false;
    float arcCos = 0.0f;
    float velocity = 0.0f;
    float distance = 0.0f;
    float steerAngle = 0.0f;

    static void Reflect(engine::TypeInfo<VehicleWithWheelColliders>& type);

    void InitializeMovement();

  protected:
    void Start() override;
    void FixedUpdate() override;

  private:
    engine::Rigidbody* Body() const;
    void EndFollowing();
    float bodyLimit_ = 1e16f;
};
