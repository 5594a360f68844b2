/*
 * Holds the arithmetic of the driving model as functions without stored state; the one value
 * carried between steps, SoftStart's throttle timer, belongs to the caller.
 */
#include "vehicles/DriveTorque.h"

#include <cmath>

#include "engine/math/Mathf.h"

using engine::Mathf;

float DriveTorque::SlopeFactor(float tiltDegrees)
{
    if (tiltDegrees <= 8.0f)
        return 1.0f;
    // A tilt of 16.5 gives 8.5 / 17 = 0.5, so the factor is 1.25.
    return 1.0f + 0.5f * Mathf::Clamp01((tiltDegrees - 8.0f) / 17.0f);
}

float DriveTorque::Compute(const DriveTorqueInput& in, std::span<DriveWheelSample> wheels)
{
    if (in.inputThrottle <= 0.01f)
        return 0.0f;
    // A cap of 0 (an empty speed table) gives no torque rather than a division by zero.
    const float falloff = in.cap > 0.0f ? Mathf::Clamp01(1.0f - in.currentSpeed / in.cap * in.torqueFalloff) : 0.0f;
    // At half the cap with torqueFalloff 0.4, falloff is 1 - 0.5 * 0.4 = 0.8.
    float base = falloff * in.vehicleMaxPowerHP * in.inputThrottle * in.ratio *
                 (in.is4WD ? in.finalDriveRatio * 0.45f : in.finalDriveRatio);
    if (in.isReverse)
        base = -base;

    float traction = 1.0f;
    int grounded = 0;
    for (DriveWheelSample& w : wheels)
    {
        if (!w.isDrive)
            continue;
        if (w.grounded)
        {
            ++grounded;
            // Each slipping wheel pulls traction a step closer to 0.4: at a 0.02 s step one gives
            // 0.94, two give 0.886.
            if (w.hasGroundHit && std::fabs(w.forwardSlip) > 0.1f)
                traction += (0.4f - traction) * Mathf::Clamp01(5.0f * in.stepTime);
        }
        // One overspinning drive wheel cuts the whole torque, even if it is off the ground.
        if (std::fabs(w.rotationSpeed) > in.cap * 45.0f)
            base = 0.0f;
    }
    if (grounded == 0)
        return 0.0f;
    return traction * base * SlopeFactor(in.tiltDegrees);
}

float DriveTorque::SoftStart(float& throttleTimer, float inputThrottle, float stepTime, float lerpTime)
{
    if (inputThrottle > 0.0f)
        throttleTimer = lerpTime > 0.0f ? Mathf::Clamp01(throttleTimer + stepTime / lerpTime) : 1.0f;
    else
        throttleTimer = 0.0f;
    return throttleTimer;
}

float DriveTorque::BrakeFactor(float rawThrottle, float inputThrottle, float engineBrake)
{
    if (rawThrottle < -0.1f)
        return 1.0f;
    if (inputThrottle <= 0.01f)
        return engineBrake;
    return 0.0f;
}

float DriveTorque::CruiseThrottle(float inputThrottle, float registeredCruiseSpeed, float currentSpeed)
{
    // Being 10 km/h below the registered speed adds 0.5 throttle; running above it takes throttle
    // away.
    return Mathf::Clamp01(inputThrottle + (registeredCruiseSpeed - currentSpeed) * 0.05f);
}

float DriveTorque::TargetRPM(float meanDrivenRpm, float ratio, float idleRPM, float maxRPM)
{
    // The absolute value lets wheels rolling backward raise the engine speed too.
    return Mathf::Clamp(idleRPM + std::fabs(meanDrivenRpm * ratio * 50.0f), idleRPM, maxRPM);
}
