/*
 * Follows a vehicle by easing toward a point behind its view transform while looking at it. Update
 * and HandleMouseZoom only change the shared distance, and LateUpdate turns that distance into a
 * position.
 */
#include "vehicles/VehicleCamera.h"

#include "engine/input/Input.h"
#include "engine/math/Mathf.h"
#include "engine/runtime/Time.h"

using namespace engine;

void VehicleCamera::Reflect(TypeInfo<VehicleCamera>& type)
{
    type.Field("target", &VehicleCamera::target)
        .Field("_rb", &VehicleCamera::_rb)
        .Field("Offset", &VehicleCamera::Offset)
        .Field("speed", &VehicleCamera::speed)
        .Field("distance", &VehicleCamera::distance)
        .Field("zoomSpeed", &VehicleCamera::zoomSpeed)
        .Field("minZoom", &VehicleCamera::minZoom)
        .Field("maxZoom", &VehicleCamera::maxZoom)
        .Field("isInternalCamera", &VehicleCamera::isInternalCamera)
        .Method("SetTarget", &VehicleCamera::SetTarget)
        .Method("HandleMouseZoom", &VehicleCamera::HandleMouseZoom);
}

void VehicleCamera::SetTarget(GameObject* vehicle)
{
    // A null vehicle leaves the current target in place.
    if (!vehicle)
        return;
    Transform* view = vehicle->transform()->Find("camera_view");
    target = view;
    _rb = vehicle->GetComponent<Rigidbody>();
}

void VehicleCamera::HandleMouseZoom()
{
    float wheel = Input::GetAxis("Mouse ScrollWheel");
    // Scrolling by 0.1 at zoomSpeed 2 takes the distance from 5 to 4.8.
    if (wheel != 0.0f)
        distance = Mathf::Clamp(distance - wheel * zoomSpeed, minZoom, maxZoom);
}

void VehicleCamera::Update()
{
    if (isInternalCamera || Input::touchCount() != 2)
        return;
    Touch a = Input::GetTouch(0);
    Touch b = Input::GetTouch(1);
    // Subtracting each finger's delta recovers the gap between them one step earlier. If it grows
    // from 100 to 150, the distance drops by 50 x 2 x 0.01 = 1.
    float before = ((a.position - a.deltaPosition) - (b.position - b.deltaPosition)).magnitude();
    float now = (a.position - b.position).magnitude();
    distance = Mathf::Clamp(distance + (before - now) * zoomSpeed * 0.01f, minZoom, maxZoom);
}

void VehicleCamera::LateUpdate()
{
    Transform* t = target.get();
    if (!t)
        return;
    Vector3 goal = t->TransformPoint(Offset) - t->forward() * distance;
    Vector3 here = transform()->position();
    // The clamp keeps a long frame from overshooting the goal. At speed 0, the default, the camera
    // stays put and only turns.
    transform()->SetPosition(here + (goal - here) * Mathf::Clamp01(speed * Time::deltaTime));
    transform()->LookAt(t->position());
}
