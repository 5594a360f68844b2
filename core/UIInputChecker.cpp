/*
 * Tracks which fingers pressed down on the interface: Update adds and removes ids in
 * blockedFingers each frame, and clickedUI tells readers whether that set holds anything.
 */
#include "core/UIInputChecker.h"

#include "engine/input/Input.h"
#include "engine/ui/EventSystem.h"

using namespace engine;

namespace
{
constexpr int kMouseFinger = -1;
}

void UIInputChecker::Awake() { Instance = this; }

void UIInputChecker::OnDestroy()
{
    if (Instance.get() == this)
        Instance = nullptr;
}

bool UIInputChecker::IsPointerReallyOverUI(int fingerId)
{
    if (!EventSystem::current())
        return false;
    if (fingerId < 0)
        return EventSystem::IsPointerOverUI(Input::mousePosition());
    for (int i = 0; i < Input::touchCount(); ++i)
    {
        Touch t = Input::GetTouch(i);
        if (t.fingerId == fingerId)
            return EventSystem::IsPointerOverUI(t.position);
    }
    return false;
}

void UIInputChecker::Update()
{
    for (int i = 0; i < Input::touchCount(); ++i)
    {
        Touch t = Input::GetTouch(i);
        // The position is tested only in the Began phase, so a finger that slides onto a widget
        // later is not blocked, while one that began there stays blocked until it lifts, wherever
        // it moves.
        if (t.phase == TouchPhase::Began && IsPointerReallyOverUI(t.fingerId))
            blockedFingers.insert(t.fingerId);
        else if (t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled)
            blockedFingers.erase(t.fingerId);
    }
    if (Input::GetMouseButtonDown(0) && IsPointerReallyOverUI(kMouseFinger))
        blockedFingers.insert(kMouseFinger);
    else if (!Input::GetMouseButton(0))
        blockedFingers.erase(kMouseFinger);
    clickedUI = !blockedFingers.empty();
}
