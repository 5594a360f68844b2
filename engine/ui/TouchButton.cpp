/*
 * Tracks which pointers hold the button and lists it among the enabled ones between OnEnable and
 * OnDisable.
 */
#include "engine/ui/TouchButton.h"

#include "engine/ui/EnabledList.h"

namespace engine
{
// Read by every control that asks for a button each frame.
const std::vector<TouchButton*>& TouchButton::Enabled() { return EnabledList<TouchButton>::All(); }

void TouchButton::OnEnable() { EnabledList<TouchButton>::Join(this); }

void TouchButton::Reflect(TypeInfo<TouchButton>& type)
{
    type.Field("buttonName", &TouchButton::buttonName).Field("interactable", &TouchButton::interactable);
}

void TouchButton::OnPointerDown(const PointerEventData& e)
{
    if (!interactable)
        return;
    // Holding by pointer id keeps the button pressed until the last of several fingers lifts.
    holders_.insert(e.pointerId);
    clicked_ = true;
}

void TouchButton::OnPointerUp(const PointerEventData& e) { holders_.erase(e.pointerId); }

void TouchButton::Update() { clicked_ = false; }

void TouchButton::OnDisable()
{
    EnabledList<TouchButton>::Leave(this);
    // Drops the holders so that the button is not still pressed when enabled again.
    holders_.clear();
    clicked_ = false;
}
} // namespace engine
