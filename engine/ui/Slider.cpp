/*
 * Keeps a number within a range and mirrors it in the fill and handle anchors. Pointer input
 * becomes a fraction of the slider's width, then goes through SetNormalizedValue and SetValue to
 * Apply, the one place that stores the value after loading.
 */
#include "engine/ui/Slider.h"

#include <algorithm>
#include <cmath>

namespace engine
{
void Slider::Reflect(TypeInfo<Slider>& type)
{
    type.Field("minValue", &Slider::minValue)
        .Field("maxValue", &Slider::maxValue)
        .Field("wholeNumbers", &Slider::wholeNumbers)
        .Field("value", &Slider::value_)
        .Field("fillRect", &Slider::fillRect)
        .Field("handleRect", &Slider::handleRect)
        .Field("onValueChanged", &Slider::onValueChanged)
        .Method("SetValue", &Slider::SetValue);
}

void Slider::Awake()
{
    Selectable::Awake();
    // Brings a loaded value into range and places the visuals without running listeners.
    Apply(value_);
}

bool Slider::Apply(float v)
{
    float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
    // NaN would pass through the clamp's comparisons and count as a change on each call, since it
    // never equals itself.
    if (std::isnan(v))
        v = lo;
    v = Mathf::Clamp(v, lo, hi);
    if (wholeNumbers)
        v = Mathf::Round(v);
    bool changed = v != value_;
    value_ = v;
    UpdateVisuals();
    return changed;
}

void Slider::SetValue(float v)
{
    if (Apply(v))
        onValueChanged.Invoke(Variant(value_));
}

void Slider::SetValueWithoutNotify(float v) { Apply(v); }

float Slider::normalizedValue() const { return Mathf::InverseLerp(minValue, maxValue, value_); }

void Slider::UpdateVisuals()
{
    float t = normalizedValue();
    if (RectTransform* fill = fillRect.get())
    {
        fill->anchorMin.x = 0.0f;
        fill->anchorMax.x = t;
    }
    if (RectTransform* handle = handleRect.get())
        handle->anchorMin.x = handle->anchorMax.x = t;
}

void Slider::SetFromPointer(const PointerEventData& e)
{
    if (!IsInteractable())
        return;
    auto* rt = GetComponent<RectTransform>();
    if (!rt)
        return;
    Rect r = rt->GetScreenRect();
    if (r.width <= 0.0f)
        return;
    // On a slider starting at x 100 and 200 wide, a press at 150 gives 0.25; drags past either end
    // are clamped by SetNormalizedValue.
    SetNormalizedValue((e.position.x - r.x) / r.width);
}

void Slider::OnPointerDown(const PointerEventData& e)
{
    Selectable::OnPointerDown(e);
    SetFromPointer(e);
}

void Slider::OnDrag(const PointerEventData& e) { SetFromPointer(e); }
} // namespace engine
