/*
 * Tracks hover and press from pointer events and turns them into a tint that is computed on
 * request, so nothing here writes to the graphic.
 */
#include "engine/ui/Selectable.h"

namespace engine
{
void Selectable::Reflect(TypeInfo<Selectable>& type)
{
    type.Field("interactable", &Selectable::interactable).Field("targetGraphic", &Selectable::targetGraphic);
}

void Selectable::Awake()
{
    if (!targetGraphic)
        targetGraphic = GetComponent<Graphic>();
}

void Selectable::OnDisable()
{
    // Otherwise the widget would still look hovered or pressed when enabled again.
    hovered_ = false;
    pressed_ = false;
}

Color Selectable::StateTint() const
{
    // The first match wins: disabled hides pressed, and pressed hides hovered.
    if (!interactable)
        return {0.78f, 0.78f, 0.78f, 0.5f};
    if (pressed_)
        return {0.78f, 0.78f, 0.78f, 1.0f};
    if (hovered_)
        return {0.96f, 0.96f, 0.96f, 1.0f};
    return Color::white();
}

void Selectable::OnPointerDown(const PointerEventData&) { pressed_ = IsInteractable(); }

void Selectable::OnPointerUp(const PointerEventData&) { pressed_ = false; }

void Selectable::OnPointerEnter(const PointerEventData&) { hovered_ = true; }

void Selectable::OnPointerExit(const PointerEventData&) { hovered_ = false; }
} // namespace engine
