/*
 * Turns one vehicle part a little each frame, in one of two ways. A steering part is set to an
 * absolute angle from its rest pose, so Stamp must have run while the part stood straight. A
 * spinning part adds a step to the rotation it already has and needs no rest pose.
 */
#include "vehicles/Rotatable.h"

#include "engine/math/Mathf.h"
#include "vehicles/SimpleVehicleController.h"

using namespace engine;

void Rotatable::Reflect(TypeInfo<Rotatable>& type)
{
    type.Field("name", &Rotatable::name)
        .Field("transform", &Rotatable::transform)
        .Field("type", &Rotatable::type)
        .Field("axis", &Rotatable::axis)
        .Field("range", &Rotatable::range)
        .Field("minAngle", &Rotatable::minAngle)
        .Field("maxAngle", &Rotatable::maxAngle)
        .Field("flip", &Rotatable::flip)
        .Field("smooth", &Rotatable::smooth)
        .Field("dampFactor", &Rotatable::dampFactor);
}

Vector3 Rotatable::AxisVector(RotationAxis axis)
{
    switch (axis)
    {
    case RotationAxis::Up:
        return Vector3::up();
    case RotationAxis::Forward:
        return Vector3::forward();
    default:
        return Vector3::right();
    }
}

void Rotatable::Stamp()
{
    if (Transform* t = transform.get())
        savedRotation = t->localRotation();
}

void Rotatable::Update(const SimpleVehicleController* car, float frameTime)
{
    Transform* t = transform.get();
    if (!t || !car)
        return;
    const Vector3 a = AxisVector(axis);
    const float sign = flip ? -1.0f : 1.0f;
    switch (type)
    {
    case RotationType::Steering:
    {
        // Steering from -1 to 1 becomes 0 to 1, then an angle centred on zero: with a range of 60,
        // full left (-1) gives 30 degrees, centre 0 and full right -30.
        const float v = car->steering * 0.5f + 0.5f;
        float angle = range / 2.0f - Mathf::Clamp01(v) * range;
        if (smooth)
        {
            // Closes part of the gap each frame: with a dampFactor of 0.1, a 0.02 s frame covers a
            // fifth. Zero or less jumps straight to the angle.
            smoothFraction +=
                (angle - smoothFraction) * (dampFactor > 0.0f ? Mathf::Clamp01(frameTime / dampFactor) : 1.0f);
            angle = smoothFraction;
        }
        fraction = angle;
        t->SetLocalRotation(savedRotation * Quaternion::AngleAxis(angle * sign, a));
        break;
    }
    case RotationType::RPM:
        // With a range of 10, half of maxRPM adds 5 degrees a call; a maxRPM of zero leaves the
        // part still.
        if (car->maxRPM != 0.0f)
            t->SetLocalRotation(t->localRotation() *
                                Quaternion::AngleAxis(sign * range * car->currentRPM / car->maxRPM, a));
        break;
    case RotationType::Speed:
    {
        // The cap of the selected gear, looked up through the clamped index (a gear of 0 reads gear 1).
        const float cap = car->CurrentCap();
        if (cap != 0.0f)
            t->SetLocalRotation(t->localRotation() * Quaternion::AngleAxis(sign * range * car->currentSpeed / cap, a));
        break;
    }
    case RotationType::Boost:
        break;
    }
}
