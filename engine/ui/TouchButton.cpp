#include "engine/ui/TouchButton.h"

#include <algorithm>

namespace engine
{
namespace
{
// Read by every control that asks for a button each frame; a scan of the whole scene would cost more than
// the map's animals and vehicles together.
std::vector<TouchButton*>& EnabledButtons()
{
    static std::vector<TouchButton*> list;
    return list;
}
} // namespace

const std::vector<TouchButton*>& TouchButton::Enabled() { return EnabledButtons(); }

void TouchButton::OnEnable() { EnabledButtons().push_back(this); }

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
    std::erase(EnabledButtons(), this);
    holders_.clear();
    clicked_ = false;
}
} // namespace engine
