#include "engine/ui/TouchButton.h"

namespace engine
{
void TouchButton::Reflect(TypeInfo<TouchButton>& type)
{
    type.Field("buttonName", &TouchButton::buttonName).Field("interactable", &TouchButton::interactable);
}

void TouchButton::OnPointerDown(const PointerEventData& e)
{
    if (!interactable)
        return;
    holders_.insert(e.pointerId);
    clicked_ = true;
}

void TouchButton::OnPointerUp(const PointerEventData& e) { holders_.erase(e.pointerId); }

void TouchButton::Update() { clicked_ = false; }

void TouchButton::OnDisable()
{
    holders_.clear();
    clicked_ = false;
}
} // namespace engine
