/*
 * Overwrites the follow target's rotation from a two-axis value, so (0.5, 1) gives yaw 180 and
 * pitch 45.
 */
#include "vehicles/CameraController.h"

#include "engine/math/Quaternion.h"

using namespace engine;

void CameraController::Reflect(TypeInfo<CameraController>& type)
{
    type.Field("_virtual", &CameraController::_virtual);
}

void CameraController::ChangeZoom(Vector2 zoom)
{
    if (Transform* t = _virtual.get())
        t->SetRotation(Quaternion::Euler(zoom.y * 45.0f, zoom.x * 360.0f, 0.0f));
}
