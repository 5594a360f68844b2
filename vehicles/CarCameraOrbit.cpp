/*
 * Drives the vehicle camera in two stages per frame. Update gathers look and zoom input and turns
 * it into target values: a yaw and pitch offset and a distance. LateUpdate then damps the current
 * values toward them and places the camera. While locked, look and scroll no longer change the
 * targets, and LateUpdate only aims the camera and sets its field of view. A missing car at Start
 * disables the component; later it makes both stages return early.
 */
#include "vehicles/CarCameraOrbit.h"

#include "core/InputSystemGameProvider_Quorvane.h"
#include "core/UIInputChecker.h"
#include "engine/input/Input.h"
#include "engine/math/Mathf.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/runtime/Log.h"
#include "engine/runtime/Time.h"
#include "player/TriggerHit.h"
#include "vehicles/InputVehicles.h"
#include "vehicles/VehiclesChanger.h"

using namespace engine;

namespace
{
// The action set can be null, so callers test it before reaching into it, and the two readers
// below take a null action as no input.
const QuorvaneInputActions* Actions() { return InputSystemGameProvider_Quorvane::quorvaneInputActions.get(); }
Vector2 ActionVector(const InputAction* a) { return a ? a->ReadValue<Vector2>() : Vector2{}; }
bool ActionHeld(const InputAction* a) { return a && a->IsPressed(); }
float Yaw(const Quaternion& q) { return q.eulerAngles().y; }
} // namespace

void CarCameraOrbit::Reflect(TypeInfo<CarCameraOrbit>& type)
{
    type.Field("car", &CarCameraOrbit::car)
        .Field("pickupLayer", &CarCameraOrbit::pickupLayer)
        .Field("cameraImage", &CarCameraOrbit::cameraImage)
        .Field("camLocked", &CarCameraOrbit::camLocked)
        .Field("camUnlocked", &CarCameraOrbit::camUnlocked)
        .Field("defaultDistance", &CarCameraOrbit::defaultDistance)
        .Field("minDistance", &CarCameraOrbit::minDistance)
        .Field("maxDistance", &CarCameraOrbit::maxDistance)
        .Field("heightOffset", &CarCameraOrbit::heightOffset)
        .Field("invertY", &CarCameraOrbit::invertY)
        .Field("mouseSensitivityX", &CarCameraOrbit::mouseSensitivityX)
        .Field("mouseSensitivityY", &CarCameraOrbit::mouseSensitivityY)
        .Field("touchSensitivity", &CarCameraOrbit::touchSensitivity)
        .Field("inputSpeedX", &CarCameraOrbit::inputSpeedX)
        .Field("inputSpeedY", &CarCameraOrbit::inputSpeedY)
        .Field("minVerticalAngle", &CarCameraOrbit::minVerticalAngle)
        .Field("maxVerticalAngle", &CarCameraOrbit::maxVerticalAngle)
        .Field("rotationSmoothTime", &CarCameraOrbit::rotationSmoothTime)
        .Field("zoomSmoothTime", &CarCameraOrbit::zoomSmoothTime)
        .Field("zoomMultiplier", &CarCameraOrbit::zoomMultiplier)
        .Field("autoFollowCarRotation", &CarCameraOrbit::autoFollowCarRotation)
        .Field("returnSpeed", &CarCameraOrbit::returnSpeed)
        .Method("LockCamMovement", &CarCameraOrbit::LockCamMovement);
}

float CarCameraOrbit::LockedFieldOfView(float distance)
{
    // At 52.5 the fraction is 47.5 / 95 = 0.5, giving 90 - 42.5 = 47.5 degrees.
    return 90.0f - 85.0f * Mathf::Clamp01((distance - 5.0f) / 95.0f);
}

void CarCameraOrbit::Start()
{
    if (!car)
    {
        Log::Error("[CarCameraOrbit] Car reference not assigned!");
        SetEnabled(false);
        return;
    }
    _cam = GetComponent<Camera>();
    TargetBody();
    // Current and target values start equal and the velocities at zero, so the damping has nothing
    // to catch up on in the first frame.
    currentDistance = targetDistance = defaultDistance;
    _smoothedTargetYaw = Yaw(car->rotation());
    orbitOffset.x = currentOrbitOffset.x = 0.0f;
    orbitOffset.y = currentOrbitOffset.y = Mathf::Clamp(20.0f, minVerticalAngle, maxVerticalAngle);
    orbitSmoothVelocity = {};
    distanceSmoothVelocity = _yawVelocity = _returnVelocity = 0.0f;
    // Kept so that unlocking with F6 can undo the field of view set while locked.
    if (Camera* cam = _cam.get())
        defaultFov = cam->fieldOfView;
}

void CarCameraOrbit::LockCamMovement()
{
    cameraLocked = !cameraLocked;
    if (Image* image = cameraImage.get())
        image->sprite = cameraLocked ? camLocked : camUnlocked;
}

Rigidbody* CarCameraOrbit::TargetBody()
{
    // Looked up again whenever the registry hands the camera a new target.
    if (rbTarget_ != car)
    {
        rbTarget_ = car;
        carRb = car ? car->GetComponent<Rigidbody>() : nullptr;
    }
    return carRb.get();
}

void CarCameraOrbit::Update()
{
    if (!car)
        return;
    ReadInput();
    InputVehicles* hub = InputVehicles::Instance.get();
    // The view change toggles between the inside and default distances: with the default settings
    // 6 goes to 2, and 2 back to 6. UpdateState is skipped this frame, so insideCam and the driver
    // model follow on a later one.
    if (hub && hub->changeCameraVehicle)
        targetDistance = targetDistance > minDistance + kInsideMargin ? minDistance : defaultDistance;
    else
        UpdateState();
}

// Presses the TriggerHit on the collider hit straight ahead of the camera, within kPickRayLength
// and on pickupLayer.
void CarCameraOrbit::PickRay()
{
    Transform* t = transform();
    RayHit hit;
    if (!Physics::Raycast(t->position(), t->forward(), hit, kPickRayLength, pickupLayer) || !hit.collider)
        return;
    if (auto* button = hit.collider->GetComponent<TriggerHit>())
        button->Press();
}

void CarCameraOrbit::ReadInput()
{
    // Cleared first, because the sources below add to these values and a frame without input must
    // leave zero.
    lookInput = {};
    scrollInput = 0.0f;
    InputVehicles* hub = InputVehicles::Instance.get();
    const QuorvaneInputActions* actions = Actions();
    const float dt = Time::deltaTime;
    const float ySign = invertY ? -1.0f : 1.0f;

    if (hub && hub->interact)
        PickRay();

    if (Input::GetKeyDown(KeyCode::F6))
    {
        LockCamMovement();
        if (!cameraLocked)
            if (Camera* cam = _cam.get())
                cam->fieldOfView = defaultFov;
    }
    const bool mouse = Input::mousePresent();
    // With no input hub the Buttons scheme applies, so the mouse turns the camera only while
    // button 0 is held.
    const InputVehicles::SteeringType scheme = hub ? hub->steeringType : InputVehicles::SteeringType::Buttons;
    if (mouse && !UIInputChecker::clickedUI)
    {
        if (scheme == InputVehicles::SteeringType::Mouse || Input::GetMouseButton(0))
        {
            lookInput.x += Input::GetAxis("Mouse X") * mouseSensitivityX;
            lookInput.y += Input::GetAxis("Mouse Y") * mouseSensitivityY * ySign;
        }
        if (actions)
            scrollInput += ActionVector(actions->CameraControls.Zoom).y * zoomMultiplier * dt;
    }

    if (Input::touchCount() > 0 && !UIInputChecker::clickedUI)
    {
        Touch first = Input::GetTouch(0);
        if (first.phase == TouchPhase::Moved)
            lookInput += Vector2{first.deltaPosition.x, first.deltaPosition.y * ySign} * touchSensitivity;
        if (Input::touchCount() == 2)
        {
            Touch second = Input::GetTouch(1);
            if (first.phase == TouchPhase::Moved || second.phase == TouchPhase::Moved)
            {
                float now = Vector2::Distance(first.position, second.position);
                // The earlier finger gap is rebuilt from the deltas. A spread from 200 to 250 adds
                // 0.5 to scrollInput, which UpdateState turns into 1 unit less distance.
                float before =
                    Vector2::Distance(first.position - first.deltaPosition, second.position - second.deltaPosition);
                scrollInput += (now - before) * 0.01f;
            }
        }
    }

    // The pad is read only when no mouse is present, and a small stick reading is ignored so that
    // drift does not turn the view.
    if (scheme == InputVehicles::SteeringType::Joystick && !mouse && actions)
    {
        Vector2 pad = ActionVector(actions->PlayerControls.Look);
        pad.y *= ySign;
        if (pad.magnitude() > 0.1f)
            lookInput += pad * (dt * 50.0f);
        if (ActionHeld(actions->CameraControls.PovUp))
            scrollInput += 2.0f * dt;
        else if (ActionHeld(actions->CameraControls.PovDown))
            scrollInput -= 2.0f * dt;
    }

    isUserControlling = lookInput.magnitude() > 0.01f || std::fabs(scrollInput) > 0.01f;
}

void CarCameraOrbit::UpdateState()
{
    if (cameraLocked || UIInputChecker::clickedUI)
        return;
    const float dt = Time::deltaTime;
    // The yaw offset is relative to the vehicle's heading, so zero is straight behind it and
    // following just eases the offset back to zero. returnSpeed serves there as a smoothing time:
    // a larger value brings the view back more slowly.
    if (lookInput.magnitude() > 0.01f)
    {
        orbitOffset.x += lookInput.x * inputSpeedX * dt;
        orbitOffset.y =
            Mathf::Clamp(orbitOffset.y - lookInput.y * inputSpeedY * dt, minVerticalAngle, maxVerticalAngle);
    }
    else if (autoFollowCarRotation)
        orbitOffset.x = Mathf::SmoothDampAngle(orbitOffset.x, 0.0f, _returnVelocity, returnSpeed, dt);
    targetDistance = Mathf::Clamp(targetDistance - scrollInput * 2.0f, minDistance, maxDistance);
    // Judged by the target distance, not the damped one, so the view counts as inside as soon as
    // that zoom is chosen.
    insideCam = targetDistance <= minDistance + kInsideMargin;
    // From the driver's seat his own model would fill the view.
    if (VehiclesChanger* registry = VehiclesChanger::Instance.get())
        if (GameObject* model = registry->driver.get())
            model->SetActive(!insideCam);
}

void CarCameraOrbit::LateUpdate()
{
    if (!car)
        return;
    if (cameraLocked)
        FollowLocked();
    else
        Place();
}

void CarCameraOrbit::Place()
{
    const float dt = Time::deltaTime;
    Rigidbody* body = TargetBody();
    float heading = body ? Yaw(body->rotation()) : Yaw(car->rotation());
    // Angle damping takes the short way round, so a heading passing from 359 to 1 degrees does not
    // spin the camera.
    _smoothedTargetYaw = Mathf::SmoothDampAngle(_smoothedTargetYaw, heading, _yawVelocity, 0.1f, dt);

    currentOrbitOffset.x =
        Mathf::SmoothDampAngle(currentOrbitOffset.x, orbitOffset.x, orbitSmoothVelocity.x, rotationSmoothTime, dt);
    currentOrbitOffset.y =
        Mathf::SmoothDampAngle(currentOrbitOffset.y, orbitOffset.y, orbitSmoothVelocity.y, rotationSmoothTime, dt);
    currentDistance = Mathf::SmoothDamp(currentDistance, targetDistance, distanceSmoothVelocity, zoomSmoothTime, dt);

    // A heading of 90 with a yaw offset of 30 gives a world yaw of 120. The same lift is added to
    // the position and the look point, so it raises the view without tilting it.
    Quaternion rotation = Quaternion::Euler(currentOrbitOffset.y, _smoothedTargetYaw + currentOrbitOffset.x, 0.0f);
    Vector3 lift = Vector3::up() * (insideCam ? 0.0f : heightOffset);
    Vector3 pivot = car->position();
    transform()->SetPosition(pivot + rotation * Vector3{0.0f, 0.0f, -currentDistance} + lift);
    transform()->LookAt(pivot + lift);
}

// Leaves the position and the damped orbit values alone, so Place resumes from those values after
// unlocking.
void CarCameraOrbit::FollowLocked()
{
    Vector3 target = car->position();
    transform()->LookAt(target);
    vd = Vector3::Distance(transform()->position(), target);
    if (Camera* cam = _cam.get())
        cam->fieldOfView = LockedFieldOfView(vd);
}
