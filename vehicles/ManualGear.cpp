/*
 * Turns the position of a dragged knob into a gear and back. Start computes the slots' bounding
 * rectangle and listens to the scroll view, whose changes call CheckGear to pick the gear and
 * announce it. UpdateVisualGear goes the other way and places the knob for a given gear. Both
 * share lastGear, which keeps an unchanged gear from being announced twice.
 */
#include "vehicles/ManualGear.h"

#include <algorithm>

#include "engine/math/Mathf.h"
#include "engine/runtime/Log.h"

using namespace engine;

void ManualGear::Reflect(TypeInfo<ManualGear>& type)
{
    type.Field("gearsRect", &ManualGear::gearsRect)
        .Field("gearUI", &ManualGear::gearUI)
        .Field("gearScroll", &ManualGear::gearScroll)
        .Field("smallestDistance", &ManualGear::smallestDistance)
        .Field("gearLabel", &ManualGear::gearLabel)
        .Field("_source", &ManualGear::_source)
        .Field("gearChange", &ManualGear::gearChange)
        .Field("wrongGear", &ManualGear::wrongGear)
        .Method("CheckGear", &ManualGear::CheckGear)
        .Method("UpdateVisualGear", &ManualGear::UpdateVisualGear);
}

std::string ManualGear::GearName(int gear)
{
    if (gear == -1)
        return "R";
    if (gear == 0)
        return "N";
    return std::to_string(gear);
}

void ManualGear::Start()
{
    if (!gearsRect.empty())
    {
        // Starting from a real slot keeps the origin out of the rectangle unless a slot lies
        // there.
        minClamp = maxClamp = gearsRect.front();
        for (const Vector2& p : gearsRect)
        {
            minClamp = {std::min(minClamp.x, p.x), std::min(minClamp.y, p.y)};
            maxClamp = {std::max(maxClamp.x, p.x), std::max(maxClamp.y, p.y)};
        }
    }
    // The callback captures this, so the handle is kept for OnDestroy to remove it.
    if (ScrollRect* s = gearScroll.get())
        listener_ = s->onValueChanged.AddListener([this](const Variant&) { CheckGear(); });
}

void ManualGear::OnDestroy()
{
    if (ScrollRect* s = gearScroll.get(); s && listener_)
        s->onValueChanged.RemoveListener(listener_);
    listener_ = 0;
}

RectTransform* ManualGear::Knob() const
{
    ScrollRect* s = gearScroll.get();
    return s ? s->content.get() : nullptr;
}

Vector2 ManualGear::ClampPosition(Vector2 p) const
{
    return {Mathf::Clamp(p.x, minClamp.x, maxClamp.x), Mathf::Clamp(p.y, minClamp.y, maxClamp.y)};
}

void ManualGear::ShowGear(int gear)
{
    if (Text* t = gearLabel.get())
        t->text = GearName(gear);
}

void ManualGear::CheckGear()
{
    RectTransform* knob = Knob();
    if (!knob)
        return;
    contentPosition = knob->anchoredPosition;
    for (std::size_t i = 0; i < gearsRect.size(); ++i)
    {
        distance = (contentPosition - gearsRect[i]).magnitude();
        // Default slots lie at least 40 apart, so a reach of 5 matches one at most. With no match
        // the earlier gear stays. Slot 0 becomes -1 because 0 means neutral.
        if (distance < smallestDistance)
            closestGearIndex = i == 0 ? -1 : static_cast<int>(i);
    }
    // The band between the two slot rows is neutral at any x and overrides the loop: y = -100
    // gives N.
    if (contentPosition.y > -130.0f && contentPosition.y < -60.0f)
        closestGearIndex = 0;
    if (closestGearIndex != lastGear)
    {
        ShowGear(closestGearIndex);
        Log::Info("Marcha atual: " + GearName(closestGearIndex));
        lastGear = closestGearIndex;
        // A change made while the source is still sounding plays the other clip.
        if (AudioSource* s = _source.get())
            s->PlayOneShot(s->isPlaying() ? wrongGear : gearChange);
    }
    knob->anchoredPosition = ClampPosition(contentPosition);
}

void ManualGear::UpdateVisualGear(int gear)
{
    // Setting both marks the gear as already announced, so the next CheckGear stays quiet if it
    // finds the same one.
    lastGear = closestGearIndex = gear;
    RectTransform* knob = Knob();
    Vector2 at{0.0f, 0.0f};
    // Neutral has no slot of its own; this point lies inside the band that CheckGear reads as N.
    if (gear == 0)
        at = {100.0f, -100.0f};
    else if (gear >= 1 && gear <= 6 && static_cast<std::size_t>(gear) < gearsRect.size())
        at = gearsRect[static_cast<std::size_t>(gear)];
    else if (gear == -1 && !gearsRect.empty())
        at = gearsRect[0];
    ShowGear(gear);
    if (knob)
        knob->anchoredPosition = ClampPosition(at);
}
