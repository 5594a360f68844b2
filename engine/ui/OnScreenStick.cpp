/*
 * Turns presses and drags into a stick value and a knob position. Move converts and limits the
 * pointer offset, then Place sets value and knob together, so the two agree. Enabling and
 * disabling join and leave the list that Enabled returns.
 */
#include "engine/ui/OnScreenStick.h"

#include "engine/ui/Canvas.h"
#include "engine/ui/EnabledList.h"

namespace engine
{
const std::vector<OnScreenStick*>& OnScreenStick::Enabled() { return EnabledList<OnScreenStick>::All(); }

void OnScreenStick::OnEnable() { EnabledList<OnScreenStick>::Join(this); }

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
    // Dividing by the scale gives canvas units, matching movementRange. At scale 2 and range 50, a
    // pointer 60 pixels right of centre gives offset 30 and value 0.6.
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
    EnabledList<OnScreenStick>::Leave(this);
    // Without this, disabling during a drag would keep the last value.
    Place(Vector2::zero());
}
} // namespace engine
