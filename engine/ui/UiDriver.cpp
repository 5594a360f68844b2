/*
 * Turns simulated player actions into injected input followed by a runtime step, so the frame that
 * reacts has already run when the call returns. Mouse actions funnel through one helper that
 * remembers the last position and button state; finger presses and moves share another. Input goes
 * to the input module when there is one, otherwise it overrides the current event system's
 * pointers; with neither, the frame still steps.
 */
#include "engine/ui/UiDriver.h"

#include <map>

#include "engine/input/InputModule.h"
#include "engine/runtime/Log.h"
#include "engine/runtime/Runtime.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"

namespace engine
{
UiDriver::UiDriver(Runtime& runtime, float frameSeconds) : runtime_(runtime), frameSeconds_(frameSeconds) {}

void UiDriver::Step() { runtime_.Step(frameSeconds_); }

void UiDriver::Mouse(Vector2 p, bool down)
{
    // Compared before mouseDown_ is overwritten. The input module gets a button event on a change
    // alone, so a drag is one press, several moves and one release.
    bool pressChange = down != mouseDown_;
    mouse_ = p;
    mouseDown_ = down;
    if (auto* input = runtime_.GetModule<InputModule>())
    {
        input->InjectMouseMove(p);
        if (pressChange)
            input->InjectMouseButton(0, down);
    }
    else if (EventSystem* es = EventSystem::current())
        es->OverridePointers({{PointerEventData::kMouseId, p, down, false}});
    Step();
}

void UiDriver::PressAt(Vector2 p) { Mouse(p, true); }

void UiDriver::MoveTo(Vector2 p) { Mouse(p, mouseDown_); }

void UiDriver::Release() { Mouse(mouse_, false); }

void UiDriver::ClickAt(Vector2 p)
{
    PressAt(p);
    Release();
}

void UiDriver::Drag(Vector2 from, Vector2 to, int steps)
{
    PressAt(from);
    // With zero or negative steps the loop would not run and the release would happen at from.
    steps = std::max(1, steps);
    // Starts at 1 because the press already covered from. With 5 steps the fractions are 0.2, 0.4,
    // 0.6, 0.8 and 1, so the release lands on to.
    for (int i = 1; i <= steps; ++i)
        MoveTo(Vector2::Lerp(from, to, static_cast<float>(i) / static_cast<float>(steps)));
    Release();
}

Vector2 UiDriver::CenterOf(const GameObject* target)
{
    auto* rt = target ? target->GetComponent<RectTransform>() : nullptr;
    return rt ? rt->GetScreenRect().center() : Vector2::zero();
}

bool UiDriver::Click(GameObject* target)
{
    EventSystem* es = EventSystem::current();
    Vector2 p = CenterOf(target);
    GameObject* hit = es && target ? es->Raycast(p) : nullptr;
    bool reaches = false;
    // A hit on a descendant counts, such as a label inside a button, so the search climbs from the
    // hit object through its parents.
    for (Transform* t = hit ? hit->transform() : nullptr; t && !reaches; t = t->parent())
        reaches = t->gameObject() == target;
    if (!reaches)
    {
        Log::Warning("UiDriver: '" + (target ? target->name() : std::string("null")) +
                     "' is not the top-most interface element at its centre; not clicked");
        return false;
    }
    ClickAt(p);
    return true;
}

void UiDriver::Touch(int fingerId, TouchPhase phase, Vector2 p)
{
    if (auto* input = runtime_.GetModule<InputModule>())
        input->InjectTouch(fingerId, phase, p);
    else if (EventSystem* es = EventSystem::current())
        es->OverridePointers({{fingerId, p, true, false}});
    Step();
}

void UiDriver::TouchDown(int fingerId, Vector2 p) { Touch(fingerId, TouchPhase::Began, p); }

void UiDriver::TouchMove(int fingerId, Vector2 p) { Touch(fingerId, TouchPhase::Moved, p); }

void UiDriver::TouchUp(int fingerId)
{
    if (auto* input = runtime_.GetModule<InputModule>())
    {
        // The caller gives no position, so the touch ends where the finger was last reported; an
        // unknown finger leaves this at its default.
        Vector2 last;
        for (int i = 0; i < Input::touchCount(); ++i)
            if (Input::GetTouch(i).fingerId == fingerId)
                last = Input::GetTouch(i).position;
        input->InjectTouch(fingerId, TouchPhase::Ended, last);
    }
    else if (EventSystem* es = EventSystem::current())
        es->OverridePointers({});
    Step();
}
} // namespace engine
