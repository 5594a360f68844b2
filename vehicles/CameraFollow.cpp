/*
 * Moves and turns its own transform after a target in LateUpdate. The anchor is taken in the
 * target's local space, CableGoal picks the point to approach, and position, then rotation, are
 * blended toward their goals. Without a target, or with canMove off, the camera holds still.
 */
#include "vehicles/CameraFollow.h"

#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "engine/runtime/Time.h"

using namespace engine;

void CameraFollow::Reflect(TypeInfo<CameraFollow>& type)
{
    type.Field("target", &CameraFollow::target)
        .Field("anchorOffset", &CameraFollow::anchorOffset)
        .Field("positionLerpSpeed", &CameraFollow::positionLerpSpeed)
        .Field("rotationLerpSpeed", &CameraFollow::rotationLerpSpeed)
        .Field("maxCableLength", &CameraFollow::maxCableLength)
        .Field("canMove", &CameraFollow::canMove);
}

Vector3 CameraFollow::CableGoal(Vector3 camera, Vector3 anchor, float maxCableLength)
{
    Vector3 fromAnchor = camera - anchor;
    float length = fromAnchor.magnitude();
    // From 20 units away with a cable of 5, the goal is 5 units from the anchor on the same line.
    if (length > maxCableLength && length > 0.0f)
        return anchor + fromAnchor / length * maxCableLength;
    return anchor;
}

void CameraFollow::LateUpdate()
{
    Transform* t = target.get();
    if (!t || !canMove)
        return;
    Vector3 anchor = t->TransformPoint(anchorOffset);
    Vector3 here = transform()->position();
    Vector3 goal = CableGoal(here, anchor, maxCableLength);
    transform()->SetPosition(here + (goal - here) * Mathf::Clamp01(positionLerpSpeed * Time::deltaTime));
    // Measured after the move; the check below skips a direction too short to give a steady
    // rotation.
    Vector3 look = anchor - transform()->position();
    if (look.magnitude() > 0.1f)
        transform()->SetRotation(Quaternion::Slerp(transform()->rotation(), Quaternion::LookRotation(look),
                                                   rotationLerpSpeed * Time::deltaTime));
}
