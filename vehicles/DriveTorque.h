#pragma once
#include <span>

/// What the torque rule reads of one wheel in a physics step.
struct DriveWheelSample
{
    bool isDrive = false;
    bool grounded = false;
    bool hasGroundHit = false; ///< a ground contact was reported this step
    float forwardSlip = 0.0f;
    float rotationSpeed = 0.0f; ///< degrees per second, from the previous step
};

/// What the torque rule reads of the vehicle.
struct DriveTorqueInput
{
    float inputThrottle = 0.0f;
    float currentSpeed = 0.0f; ///< km/h
    float cap = 0.0f;          ///< the selected gear's speed cap, km/h
    float ratio = 0.0f;        ///< the selected gear's ratio
    float vehicleMaxPowerHP = 250.0f;
    float finalDriveRatio = 3.6f;
    float torqueFalloff = 0.4f;
    bool is4WD = false;
    bool isReverse = false;
    float stepTime = 0.02f;
    float tiltDegrees = 0.0f; ///< angle between world up and the vehicle's up
};

/// The driving controller's game torque for one physics step: falls off toward the gear's cap, shrinks with
/// slipping drive wheels, grows on slopes, and is cut when no drive wheel is grounded or one spins past
/// cap x 45 degrees per second. A signed game value, not a physical one.
struct DriveTorque
{
    /// Slope factor: 1 up to 8 degrees, rising to 1.5 at 25 degrees and beyond.
    static float SlopeFactor(float tiltDegrees);
    /// The torque; writes each drive wheel's grounded state back into its sample.
    static float Compute(const DriveTorqueInput& in, std::span<DriveWheelSample> wheels);
    /// Soft start: the timer climbs to 1 over lerpTime seconds of open throttle and drops to 0 when it closes.
    static float SoftStart(float& throttleTimer, float inputThrottle, float stepTime, float lerpTime);
    /// Brake factor: 1 while the player brakes, engineBrake while coasting, else 0.
    static float BrakeFactor(float rawThrottle, float inputThrottle, float engineBrake);
    /// The throttle cruise control uses to hold its speed.
    static float CruiseThrottle(float inputThrottle, float registeredCruiseSpeed, float currentSpeed);
    /// The engine speed the engine eases toward from the mean rpm of the driven wheels.
    static float TargetRPM(float meanDrivenRpm, float ratio, float idleRPM, float maxRPM);
};
