#pragma once
#include "engine/input/Input.h"
#include "engine/math/Vector2.h"

namespace engine
{
class GameObject;
class Runtime;

/// Operates the interface in tests the way a player would: it injects mouse and touch input (through the
/// input module when there is one, else straight into the event system) and steps one frame per action.
class UiDriver
{
  public:
    explicit UiDriver(Runtime& runtime, float frameSeconds = 1.0f / 60.0f);

    /// Moves the mouse there, presses and releases the left button: two frames.
    void ClickAt(Vector2 screenPoint);
    /// Clicks the centre of the object's rectangle; false (and a log line) when the object is not the top-most
    /// interface element there (hidden, covered, or not a raycast target), and then nothing is clicked.
    bool Click(GameObject* target);
    /// Presses at from, moves in steps to to, releases there: steps + 2 frames.
    void Drag(Vector2 from, Vector2 to, int steps = 5);

    void PressAt(Vector2 screenPoint);
    void MoveTo(Vector2 screenPoint);
    void Release();

    void TouchDown(int fingerId, Vector2 screenPoint);
    void TouchMove(int fingerId, Vector2 screenPoint);
    void TouchUp(int fingerId);

    /// Centre of an object's rectangle on screen.
    static Vector2 CenterOf(const GameObject* target);

  private:
    void Mouse(Vector2 p, bool down);
    void Touch(int fingerId, TouchPhase phase, Vector2 p);
    void Step();

    Runtime& runtime_;
    float frameSeconds_;
    Vector2 mouse_;
    bool mouseDown_ = false;
};
} // namespace engine
