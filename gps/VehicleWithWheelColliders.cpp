/*
 * Follows the points of a line renderer with an index that advances in FixedUpdate.
 * InitializeMovement picks the line and saves the body's speed limit; each physics step then sets
 * a new cap, measures headings and distance to the current point, and moves the index on.
 * EndFollowing gives the saved limit back when the points run out or the line is gone.
 */
#include "gps/VehicleWithWheelColliders.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/math/Mathf.h"
#include "engine/physics/Rigidbody.h"
#include "engine/runtime/Time.h"
#include "engine/scene/Scene.h"
#include "gps/GPSLinesBytes.h"
#include "implements/PlanterQuorvane.h"

using namespace engine;

namespace
{
// The angle is taken in the vehicle's own space, with zero straight ahead and positive to the
// right: a local point at x = 1, z = 1 gives 45 degrees, and x = -1, z = 1 gives -45.
float HeadingDegrees(const Transform& t, const Vector3& world)
{
    Vector3 local = t.InverseTransformPoint(world);
    return std::atan2(local.x, local.z) * Mathf::Rad2Deg;
}
} // namespace

void VehicleWithWheelColliders::Reflect(TypeInfo<VehicleWithWheelColliders>& type)
{
    type.Field("hook", &VehicleWithWheelColliders::hook)
        .Field("lineRenderer", &VehicleWithWheelColliders::lineRenderer)
        .Field("speed", &VehicleWithWheelColliders::speed)
        .Field("maxLinearVelocity", &VehicleWithWheelColliders::maxLinearVelocity)
        .Field("maxSteerAngle", &VehicleWithWheelColliders::maxSteerAngle)
        .Field("waypointThreshold", &VehicleWithWheelColliders::waypointThreshold)
        .Field("stuckDetectionTime", &VehicleWithWheelColliders::stuckDetectionTime)
        .Method("InitializeMovement", &VehicleWithWheelColliders::InitializeMovement);
}

// The string repeats the name registered in Reflect; a rename has to change both.
void VehicleWithWheelColliders::Start() { Invoke("InitializeMovement", 10.0f); }

Rigidbody* VehicleWithWheelColliders::Body() const { return GetComponentInParent<Rigidbody>(); }

void VehicleWithWheelColliders::InitializeMovement()
{
    if (!lineRenderer)
        if (auto* lines = FindObjectOfType<GPSLinesBytes>(true))
            lineRenderer = lines->lineRenderer;
    LineRenderer* line = lineRenderer.get();
    if (!line || line->positionCount() < 1)
        return;
    targetPosition = line->GetPosition(0);
    // Following starts at the second point. A line with a single point therefore ends on the first
    // physics step.
    currentPointIndex = 1;
    isMoving = true;
    // Without a body, bodyLimit_ keeps its default of 1e16.
    if (Rigidbody* body = Body())
        bodyLimit_ = body->maxLinearVelocity;
}

void VehicleWithWheelColliders::EndFollowing()
{
    isMoving = false;
    // The cap belongs to following: the body gets back the limit it had before.
    if (Rigidbody* body = Body())
        body->maxLinearVelocity = bodyLimit_;
}

void VehicleWithWheelColliders::FixedUpdate()
{
    if (!isMoving)
        return;
    LineRenderer* line = lineRenderer.get();
    const int count = line ? line->positionCount() : 0;
    if (currentPointIndex >= count)
    {
        EndFollowing();
        return;
    }
    Rigidbody* body = Body();
    const float dt = Time::fixedDeltaTime;
    // arcCos is an angle in degrees, left by the previous step. Above 40 the cap falls by 2 per
    // second until it is down to a quarter: from 5 to about 1.25 in roughly 1.9 seconds. At 40 or
    // less it returns to full at once.
    if (std::fabs(arcCos) > 40.0f)
    {
        if (velocity > maxLinearVelocity * 0.25f)
            velocity -= 2.0f * dt;
    }
    else
        velocity = maxLinearVelocity;
    if (body)
        body->maxLinearVelocity = velocity;

    const Transform& t = *transform();
    targetPosition = line->GetPosition(currentPointIndex);
    steerAngle = HeadingDegrees(t, targetPosition);
    distance = Vector3::Distance(t.position(), targetPosition);
    // Near the end there is no point three ahead, so the current one is used: with 10 points,
    // index 5 looks at 8 and index 7 at itself.
    int ahead = currentPointIndex + 3 < count ? currentPointIndex + 3 : currentPointIndex;
    arcCos = HeadingDegrees(t, line->GetPosition(ahead));
    steerAngle = std::clamp(steerAngle, -maxSteerAngle, maxSteerAngle);

    const float d = Vector3::Distance(t.position(), targetPosition);
    if (d < waypointThreshold)
    {
        ++currentPointIndex;
        stuckTimer = 0.0f;
    }
    else if (implementOn)
    {
        // Progress is 0.1 m since the last time it was made, not in one step: below 5 m/s every step moves
        // less than that, and a tractor at work would count as stuck.
        if (std::fabs(d - lastDistanceToTarget) < 0.1f)
        {
            stuckTimer += dt;
            if (stuckTimer >= stuckDetectionTime)
            {
                ++currentPointIndex;
                if (currentPointIndex < count)
                    targetPosition = line->GetPosition(currentPointIndex);
                stuckTimer = 0.0f;
                // The difference to infinity is never below 0.1, so the next step counts as
                // progress and stores a fresh distance for the new point.
                lastDistanceToTarget = std::numeric_limits<float>::infinity();
            }
        }
        else
        {
            stuckTimer = 0.0f;
            lastDistanceToTarget = d;
        }
    }
    else
        return;
    // On arrival the distance to the point just reached becomes the value the next step compares
    // with.
    if (d < waypointThreshold)
        lastDistanceToTarget = d;

    // Happens once, since implementOn is not cleared here. If the joint, the body or the planter
    // is missing, the next point reached tries again.
    if (distance < waypointThreshold && !implementOn)
        if (ConfigurableJoint* joint = hook.get())
            if (Rigidbody* towed = joint->connectedBody.get())
                if (auto* planter = towed->GetComponent<PlanterQuorvane>())
                {
                    implementOn = true;
                    planter->allowPainting = true;
                }
    // Checked again because the index may have moved in this step.
    if (currentPointIndex >= count)
        EndFollowing();
}
