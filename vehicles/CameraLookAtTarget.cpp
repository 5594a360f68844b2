/*
 * Turns the camera, with two flags deciding the goal: the current target, or the rotation saved in
 * Start. LookAtTarget and ReturnToInitialView set one flag and clear the other, and Update does
 * the turning frame by frame through TurnToward until the goal is reached.
 */
#include "vehicles/CameraLookAtTarget.h"

#include "engine/runtime/Time.h"

using namespace engine;

void CameraLookAtTarget::Reflect(TypeInfo<CameraLookAtTarget>& type)
{
    type.Field("currentTarget", &CameraLookAtTarget::currentTarget)
        .Field("rotationSpeed", &CameraLookAtTarget::rotationSpeed)
        .Field("forceLookAt", &CameraLookAtTarget::forceLookAt)
        .Method("LookAtTarget", &CameraLookAtTarget::LookAtTarget)
        .Method("ReturnToInitialView", &CameraLookAtTarget::ReturnToInitialView);
}

void CameraLookAtTarget::Start() { initialRotation = transform()->rotation(); }

void CameraLookAtTarget::LookAtTarget(Transform* target)
{
    currentTarget = target;
    rotatingToTarget = true;
    returningToInitialRotation = false;
}

void CameraLookAtTarget::ReturnToInitialView()
{
    returningToInitialRotation = true;
    rotatingToTarget = false;
}

bool CameraLookAtTarget::TurnToward(const Quaternion& goal)
{
    transform()->SetRotation(Quaternion::Slerp(transform()->rotation(), goal, Time::deltaTime * rotationSpeed));
    if (Quaternion::Angle(transform()->rotation(), goal) >= 0.1f)
        return false;
    transform()->SetRotation(goal);
    return true;
}

void CameraLookAtTarget::Update()
{
    // Set again each frame, so the camera keeps tracking after a turn completes and a pending
    // return is dropped.
    if (forceLookAt)
    {
        rotatingToTarget = true;
        returningToInitialRotation = false;
    }
    if (rotatingToTarget)
    {
        Transform* t = currentTarget.get();
        // A missing target gives the same zero vector as one at the camera's own position; both
        // end the turn, since neither yields a direction.
        Vector3 look = t ? t->position() - transform()->position() : Vector3::zero();
        if (look.sqrMagnitude() <= 0.0f)
            rotatingToTarget = false;
        else if (TurnToward(Quaternion::LookRotation(look)))
            rotatingToTarget = false;
    }
    else if (returningToInitialRotation && TurnToward(initialRotation))
        returningToInitialRotation = false;
}
