#pragma once
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"

namespace engine
{
/// A value between minValue and maxValue, set by pressing or dragging along the slider from left to right.
class Slider : public Selectable
{
    ENGINE_COMPONENT(Slider, engine::Selectable)
  public:
    float minValue = 0.0f;
    float maxValue = 1.0f;
    bool wholeNumbers = false;
    Ref<RectTransform> fillRect;    ///< stretched from the left edge to the value
    Ref<RectTransform> handleRect;  ///< placed at the value
    PersistentEvent onValueChanged; ///< with the new value (float)

    static void Reflect(TypeInfo<Slider>& type);

    float value() const { return value_; }
    /// Clamps to the range (and rounds for whole numbers); listeners run when the value changes.
    void SetValue(float v);
    void SetValueWithoutNotify(float v);
    float normalizedValue() const;
    void SetNormalizedValue(float t) { SetValue(Mathf::LerpUnclamped(minValue, maxValue, Mathf::Clamp01(t))); }

    unsigned pointerEvents() const override { return Selectable::pointerEvents() | kPointerDrag; }
    void OnPointerDown(const PointerEventData& e) override;
    void OnDrag(const PointerEventData& e) override;

  protected:
    void Awake() override;

  private:
    bool Apply(float v);
    void SetFromPointer(const PointerEventData& e);
    void UpdateVisuals();
    float value_ = 0.0f;
};
} // namespace engine
