#include "engine/ui/OnScreenStick.h"

#include <algorithm>

#include "engine/ui/Canvas.h"

namespace engine
{
namespace
{
std::vector<OnScreenStick*>& EnabledSticks()
{
    static std::vector<OnScreenStick*> list;
    return list;
}
} // namespace

const std::vector<OnScreenStick*>& OnScreenStick::Enabled() { return EnabledSticks(); }

void OnScreenStick::OnEnable() { EnabledSticks().push_back(this); }

void OnScreenStick::Reflect(TypeInfo<OnScreenStick>& type)
{
    type.Field("movementRange", &OnScreenStick::movementRange)
        .Field("horizontalAxis", &OnScreenStick::horizontalAxis)
        .Field("verticalAxis", &OnScreenStick::verticalAxis)
        .Field("handle", &OnScreenStick::handle);
}

void OnScreenStick::Awake()
{
    if (!handle)
        handle = RectTransform::FirstChildOf(transform());
}

void OnScreenStick::Move(const PointerEventData& e)
{
    auto* rt = GetComponent<RectTransform>();
    if (!rt || movementRange <= 0.0f)
        return;
    Canvas* canvas = Canvas::Of(gameObject());
    float scale = canvas ? canvas->scaleFactor() : 1.0f;
    Vector2 offset = (e.position - rt->GetScreenRect().center()) / scale;
    if (offset.magnitude() > movementRange)
        offset = offset.normalized() * movementRange;
    Place(offset);
}

void OnScreenStick::Place(Vector2 offset)
{
    value_ = movementRange > 0.0f ? offset / movementRange : Vector2::zero();
    if (RectTransform* knob = handle.get())
        knob->anchoredPosition = offset;
}

void OnScreenStick::OnPointerUp(const PointerEventData&) { Place(Vector2::zero()); }

void OnScreenStick::OnDisable()
{
    std::erase(EnabledSticks(), this);
    Place(Vector2::zero());
}
} // namespace engine
