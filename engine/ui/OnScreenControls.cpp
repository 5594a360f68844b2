/*
 * Answers input queries by name, scanning the enabled sticks and touch buttons on each call and
 * keeping no state; a name without a match gives zero or false.
 */
#include "engine/ui/OnScreenStick.h"

#include "engine/ui/TouchButton.h"

namespace engine
{
float OnScreenControls::GetAxis(const std::string& name)
{
    float sum = 0.0f;
    for (OnScreenStick* s : OnScreenStick::Enabled())
    {
        if (s->horizontalAxis == name)
            sum += s->value().x;
        if (s->verticalAxis == name)
            sum += s->value().y;
    }
    // Two sticks at 0.8 on one axis sum to 1.6 and return 1.
    return Mathf::Clamp(sum, -1.0f, 1.0f);
}

bool OnScreenControls::GetButton(const std::string& name)
{
    for (TouchButton* b : TouchButton::Enabled())
        if (b->buttonName == name && b->pressed())
            return true;
    return false;
}

bool OnScreenControls::GetButtonDown(const std::string& name)
{
    for (TouchButton* b : TouchButton::Enabled())
        if (b->buttonName == name && b->clicked())
            return true;
    return false;
}
} // namespace engine
