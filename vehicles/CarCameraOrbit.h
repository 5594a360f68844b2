#pragma once
#include <string>

#include "engine/math/Vector2.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/scene/Component.h"
#include "engine/scene/Layers.h"
#include "engine/ui/Image.h"

/// The driving camera: orbits the driven vehicle's camera pivot at a distance the player zooms between
/// an inside and an outside view, follows its heading, turns by mouse, touch or gamepad, can be locked in
/// place (then it only turns and zooms its lens toward the vehicle), and fires the driving seat's
/// interaction ray.
class CarCameraOrbit : public engine::Behaviour
{
    ENGINE_COMPONENT(CarCameraOrbit, engine::Behaviour)
  public:
    engine::Ref<engine::Transform> car;
    engine::LayerMask pickupLayer;
    engine::Ref<engine::Image> cameraImage;
    std::string camLocked;   ///< sprite of the lock button while locked
    std::string camUnlocked; ///< and while free
    float defaultFov = 60.0f;

    float defaultDistance = 6.0f;
    float minDistance = 2.0f;
    float maxDistance = 10.0f;
    float heightOffset = 1.5f;
    bool invertY = false;
    float mouseSensitivityX = 3.0f;
    float mouseSensitivityY = 2.0f;
    float touchSensitivity = 0.5f;
    float inputSpeedX = 120.0f;
    float inputSpeedY = 90.0f;
    float minVerticalAngle = 10.0f;
    float maxVerticalAngle = 80.0f;
    float rotationSmoothTime = 0.1f;
    float zoomSmoothTime = 0.2f;
    float zoomMultiplier = 10.0f;
    bool autoFollowCarRotation = true;
    float returnSpeed = 1.0f;

    float currentDistance = 6.0f;
    float targetDistance = 6.0f;
    bool cameraLocked = false;
    bool isUserControlling = false;
    bool insideCam = false;
    engine::Vector2 orbitOffset{0.0f, 20.0f}; ///< yaw, pitch, degrees
    engine::Vector2 currentOrbitOffset{0.0f, 20.0f};
    engine::Vector2 lookInput;
    float scrollInput = 0.0f;
    float vd = 0.0f; ///< distance to the target while locked

    static constexpr float kPickRayLength = 3.0f;
    static constexpr float kInsideMargin = 0.1f;

    static void Reflect(engine::TypeInfo<CarCameraOrbit>& type);

    void LockCamMovement();
    /// Field of view while locked at that distance from the target: 90 within 5 m, down to 5 from 100 m.
    static float LockedFieldOfView(float distance);

  protected:
    void Start() override;
    void Update() override;
    void LateUpdate() override;

  private:
    void ReadInput();
    void PickRay();
    void UpdateState();
    void Place();
    void FollowLocked();
    engine::Rigidbody* TargetBody();

    engine::Ref<engine::Camera> _cam;
    engine::Ref<engine::Rigidbody> carRb;
    engine::Ref<engine::Transform> rbTarget_; // the target carRb was looked up for
    engine::Vector2 orbitSmoothVelocity;
    float distanceSmoothVelocity = 0.0f;
    float _yawVelocity = 0.0f;
    float _returnVelocity = 0.0f;
    float _smoothedTargetYaw = 0.0f;
};
