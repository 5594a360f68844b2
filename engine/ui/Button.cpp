/*
 * Passes a click on to the onClick listeners only while the button is interactable.
 */
#include "engine/ui/Button.h"

namespace engine
{
void Button::Reflect(TypeInfo<Button>& type) { type.Field("onClick", &Button::onClick); }

void Button::OnPointerClick(const PointerEventData&)
{
    if (IsInteractable())
        onClick.Invoke();
}
} // namespace engine
