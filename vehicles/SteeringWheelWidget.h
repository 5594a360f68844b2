#pragma once
#include "engine/math/Vector2.h"
#include "engine/scene/Component.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/RectTransform.h"

/// An on-screen steering wheel turned by dragging around its centre; it eases back to centre when let go.
/// It sits on the wheel's image and takes that image's pointer presses and drags.
class SteeringWheelWidget : public engine::Behaviour, public engine::IPointerHandler
{
    ENGINE_COMPONENT(SteeringWheelWidget, engine::Behaviour)
  public:
    engine::Ref<engine::Image> steeringWheel; ///< defaults to the image on this object
    float maxAngle = 500.0f;                  ///< degrees of wheel turn at full lock
    float wheelFreeSpeed = 10.0f;             ///< share of the angle given back per second when let go
    float centerDeadZoneRadius = 5.0f;        ///< screen pixels
    float defaultAlpha = 0.5f;
    float activeAlpha = 1.0f;
    bool Interactable = true;

    float wheelAngle = 0.0f; ///< signed degrees, clockwise positive
    float wheelTempAngle = 0.0f;
    float wheelNewAngle = 0.0f;
    bool isHold = false;
    engine::Vector2 wheelCenter; ///< screen points
    engine::Vector2 touchPos;    ///< screen points

    static void Reflect(engine::TypeInfo<SteeringWheelWidget>& type);

    /// The angle over maxAngle, two decimals (halves to even): -1..1.
    float GetInput() const;
    /// The angle rounded down to whole degrees.
    int GetAngle() const;
    bool isPressed() const { return isHold; }

    unsigned pointerEvents() const override { return engine::kPointerDown | engine::kPointerUp | engine::kPointerDrag; }
    void OnPointerDown(const engine::PointerEventData& e) override;
    void OnDrag(const engine::PointerEventData& e) override;
    void OnPointerUp(const engine::PointerEventData& e) override;

  protected:
    void Start() override;
    void Update() override;
    void OnDisable() override;

  private:
    /// Unsigned degrees between screen up and the pointer as seen from the centre.
    float AngleFromUp(engine::Vector2 screen) const;
    void SetAlpha(float alpha);

    engine::Ref<engine::RectTransform> wheelRect_;
    int holder_ = engine::PointerEventData::kMouseId;
};
