#pragma once
#include "engine/math/Vector2.h"
#include "engine/scene/Component.h"
#include "engine/ui/PointerEventData.h"

namespace engine
{
/// An on-screen steering wheel turned by dragging around its centre. Turning clockwise steers right; the
/// value is the wheel's angle over maxAngle, clamped to -1..1, and it springs back to 0 when let go.
class SteeringWheelControl : public Behaviour, public IPointerHandler
{
    ENGINE_COMPONENT(SteeringWheelControl, engine::Behaviour)
  public:
    float maxAngle = 500.0f;           ///< degrees of wheel turn at full lock
    float centerDeadZoneRadius = 5.0f; ///< screen pixels around the centre where the angle is not read

    static void Reflect(TypeInfo<SteeringWheelControl>& type);

    float value() const;
    float angle() const { return angle_; } ///< degrees, clockwise positive
    bool isHeld() const { return held_; }

    unsigned pointerEvents() const override { return kPointerDown | kPointerUp | kPointerDrag; }
    void OnPointerDown(const PointerEventData& e) override;
    void OnDrag(const PointerEventData& e) override;
    void OnPointerUp(const PointerEventData& e) override;

  protected:
    void OnDisable() override;

  private:
    bool PointerAngle(Vector2 screen, float& degrees) const;
    void Turn(float newAngle);
    float angle_ = 0.0f;
    float lastPointerAngle_ = 0.0f;
    bool haveLast_ = false;
    bool held_ = false;
    int holder_ = 0;
};
} // namespace engine
