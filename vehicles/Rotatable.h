#pragma once
#include <string>

#include "engine/content/RefCodec.h"
#include "engine/scene/Transform.h"

class SimpleVehicleController;

/// A part of a vehicle that turns with the steering, the engine speed or the road speed.
struct Rotatable
{
    enum class RotationType
    {
        Steering = 0,
        RPM = 1,
        Speed = 2,
        Boost = 3,
    };
    enum class RotationAxis
    {
        Right = 0,
        Up = 1,
        Forward = 2,
    };

    std::string name;
    engine::Ref<engine::Transform> transform;
    RotationType type = RotationType::Steering;
    RotationAxis axis = RotationAxis::Right;
    float range = 1.0f; ///< degrees: a steering part's full swing, or a spinning part's step factor
    float minAngle = 0.0f;
    float maxAngle = 180.0f;
    float fraction = 0.0f;
    bool flip = false;
    engine::Quaternion savedRotation;
    bool smooth = false;
    float dampFactor = 0.1f;
    float smoothFraction = 0.0f;

    static void Reflect(engine::TypeInfo<Rotatable>& type);

    /// Takes the part's current local rotation as its rest pose.
    void Stamp();
    /// Turns the part for this frame from the controller's state; nothing without a part or a controller.
    void Update(const SimpleVehicleController* car, float frameTime);
    static engine::Vector3 AxisVector(RotationAxis axis);
};
