/*
 * Turns a pointer drag into a signed wheel angle and rotates the wheel image to match. The pointer
 * handlers only record who holds the wheel and where the pointer is; Update does the turning, the
 * easing back and the drawing. Wheel angle, reference angle and centre are shared between them,
 * and a press must set the reference before Update measures against it.
 */
#include "vehicles/SteeringWheelWidget.h"

#include <cmath>

#include "engine/math/Mathf.h"
#include "engine/math/Vector3.h"
#include "engine/runtime/Time.h"

using namespace engine;

void SteeringWheelWidget::Reflect(TypeInfo<SteeringWheelWidget>& type)
{
    type.Field("steeringWheel", &SteeringWheelWidget::steeringWheel)
        .Field("maxAngle", &SteeringWheelWidget::maxAngle)
        .Field("wheelFreeSpeed", &SteeringWheelWidget::wheelFreeSpeed)
        .Field("centerDeadZoneRadius", &SteeringWheelWidget::centerDeadZoneRadius)
        .Field("defaultAlpha", &SteeringWheelWidget::defaultAlpha)
        .Field("activeAlpha", &SteeringWheelWidget::activeAlpha)
        .Field("Interactable", &SteeringWheelWidget::Interactable);
}

float SteeringWheelWidget::GetInput() const
{
    if (!(maxAngle != 0.0f))
        return 0.0f;
    // With maxAngle 500, an angle of 62.5 gives 0.125, then 12.5 hundredths, which rounds to the
    // even 12 and returns 0.12.
    double ratio = static_cast<double>(wheelAngle / maxAngle);
    return static_cast<float>(std::nearbyint(ratio * 100.0) / 100.0); // ties to even in the default mode
}

// Flooring goes toward minus infinity, so -0.5 degrees reads as -1.
int SteeringWheelWidget::GetAngle() const { return Mathf::FloorToInt(wheelAngle); }

float SteeringWheelWidget::AngleFromUp(Vector2 screen) const
{
    Vector2 d = screen - wheelCenter;
    return Vector3::Angle(Vector3::up(), {d.x, d.y, 0.0f});
}

void SteeringWheelWidget::SetAlpha(float alpha)
{
    if (Image* image = steeringWheel.get())
        image->color.a = alpha;
}

void SteeringWheelWidget::Start()
{
    if (!steeringWheel)
        steeringWheel = GetComponent<Image>();
    Image* image = steeringWheel.get();
    wheelRect_ = image ? image->GetComponent<RectTransform>() : GetComponent<RectTransform>();
    if (RectTransform* rt = wheelRect_.get())
        wheelCenter = rt->GetScreenRect().center();
    SetAlpha(defaultAlpha);
}

void SteeringWheelWidget::OnPointerDown(const PointerEventData& e)
{
    if (isHold)
        return; // one finger turns the wheel
    isHold = true;
    holder_ = e.pointerId;
    if (RectTransform* rt = wheelRect_.get())
        wheelCenter = rt->GetScreenRect().center(); // the layout may have moved since start
    touchPos = e.position;
    // Taking the reference at the press means that touching the wheel does not turn it; only later
    // movement does.
    wheelTempAngle = AngleFromUp(touchPos);
}

void SteeringWheelWidget::OnDrag(const PointerEventData& e)
{
    if (isHold && e.pointerId == holder_)
        touchPos = e.position;
}

void SteeringWheelWidget::OnPointerUp(const PointerEventData& e)
{
    if (e.pointerId == holder_)
        isHold = false;
}

// Without this, a wheel disabled in mid-drag would come back still held.
void SteeringWheelWidget::OnDisable() { isHold = false; }

void SteeringWheelWidget::Update()
{
    if (!isHold)
    {
        SetAlpha(defaultAlpha);
        if (!Mathf::Approximately(wheelAngle, 0.0f))
        {
            // At speed 10 and a 0.02 s frame a fifth is given back, so 100 becomes 80. The clamp
            // stops a long frame from swinging past centre, and the snap below ends an approach
            // that would otherwise trail on.
            wheelAngle -= wheelAngle * Mathf::Clamp01(wheelFreeSpeed * Time::deltaTime);
            if (std::fabs(wheelAngle) < 0.01f)
                wheelAngle = 0.0f;
        }
    }
    else if (Interactable)
    {
        SetAlpha(activeAlpha);
        // Right of centre, going from 30 to 40 adds 10; left of centre, going from 40 to 30 also
        // adds 10, as both are clockwise.
        wheelNewAngle = AngleFromUp(touchPos);
        // The angle from up is unsigned, so the side of the centre tells which way the pointer went round.
        if (Vector2::Distance(touchPos, wheelCenter) > centerDeadZoneRadius)
            wheelAngle += touchPos.x > wheelCenter.x ? wheelNewAngle - wheelTempAngle : wheelTempAngle - wheelNewAngle;
        wheelAngle = Mathf::Clamp(wheelAngle, -maxAngle, maxAngle);
        // The reference moves on even in the dead zone or at full lock, so leaving either causes
        // no jump.
        wheelTempAngle = wheelNewAngle;
    }
    if (RectTransform* rt = wheelRect_.get())
        rt->transform()->SetLocalEulerAngles({0.0f, 0.0f, -wheelAngle});
}
