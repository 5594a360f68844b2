/*
 * Turns pointer movement around the wheel's centre into a wheel angle. A press records the
 * pointer's direction, each drag adds the change in direction since the last reading, and release
 * or disabling returns the wheel to 0. Turn is the one place that changes the angle, so the stored
 * value and the drawn rotation agree.
 */
#include "engine/ui/SteeringWheelControl.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/RectTransform.h"

namespace engine
{
void SteeringWheelControl::Reflect(TypeInfo<SteeringWheelControl>& type)
{
    type.Field("maxAngle", &SteeringWheelControl::maxAngle)
        .Field("centerDeadZoneRadius", &SteeringWheelControl::centerDeadZoneRadius);
}

float SteeringWheelControl::value() const
{
    return maxAngle > 0.0f ? Mathf::Clamp(angle_ / maxAngle, -1.0f, 1.0f) : 0.0f;
}

bool SteeringWheelControl::PointerAngle(Vector2 screen, float& degrees) const
{
    auto* rt = GetComponent<RectTransform>();
    if (!rt)
        return false;
    Vector2 d = screen - rt->GetScreenRect().center();
    if (d.magnitude() <= centerDeadZoneRadius)
        return false;
    degrees = std::atan2(d.y, d.x) * Mathf::Rad2Deg;
    return true;
}

void SteeringWheelControl::Turn(float newAngle)
{
    float lock = std::max(0.0f, maxAngle);
    angle_ = Mathf::Clamp(newAngle, -lock, lock);
    // Screen y is up, so a clockwise turn is a negative rotation about z.
    transform()->SetLocalEulerAngles({0.0f, 0.0f, -angle_});
}

void SteeringWheelControl::OnPointerDown(const PointerEventData& e)
{
    // The first pointer keeps the wheel; others are ignored until it lifts.
    if (held_)
        return;
    held_ = true;
    holder_ = e.pointerId;
    // A press inside the dead zone gives no direction, so the first drag outside it only sets the
    // reference.
    haveLast_ = PointerAngle(e.position, lastPointerAngle_);
}

void SteeringWheelControl::OnDrag(const PointerEventData& e)
{
    if (!held_ || e.pointerId != holder_)
        return;
    float a = 0.0f;
    if (!PointerAngle(e.position, a))
        return;
    // DeltaAngle handles the jump at 180 degrees: from 170 to -170 is a step of 20, not -340.
    if (haveLast_)
        Turn(angle_ - Mathf::DeltaAngle(lastPointerAngle_, a)); // counter-clockwise pointer motion is positive
    lastPointerAngle_ = a;
    haveLast_ = true;
}

void SteeringWheelControl::OnPointerUp(const PointerEventData& e)
{
    if (!held_ || e.pointerId != holder_)
        return;
    held_ = false;
    haveLast_ = false;
    Turn(0.0f);
}

void SteeringWheelControl::OnDisable()
{
    held_ = false;
    haveLast_ = false;
    Turn(0.0f);
}
} // namespace engine
