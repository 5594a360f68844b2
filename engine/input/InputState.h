#pragma once
// Device state the input module keeps between frames; read by Input, the action maps and replays.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/input/Input.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace engine
{
/// Gamepad axes: sticks -1..1 with y up, triggers 0..1.
enum class GamepadAxis
{
    LeftStickX,
    LeftStickY,
    RightStickX,
    RightStickY,
    LeftTrigger,
    RightTrigger,
    Count
};

enum class GamepadButton
{
    South,
    East,
    West,
    North,
    Back,
    Guide,
    Start,
    LeftStick,
    RightStick,
    LeftShoulder,
    RightShoulder,
    DpadUp,
    DpadDown,
    DpadLeft,
    DpadRight,
    Count
};

std::string GamepadAxisName(GamepadAxis axis);
GamepadAxis GamepadAxisFromName(const std::string& name); ///< Count when unknown
std::string GamepadButtonName(GamepadButton button);
GamepadButton GamepadButtonFromName(const std::string& name); ///< Count when unknown
std::string TouchPhaseName(TouchPhase phase);
bool TouchPhaseFromName(const std::string& name, TouchPhase& out);

/// A two-state control with the frames of its last transitions, so a press and a release inside one
/// frame are both seen.
struct ButtonState
{
    static constexpr std::uint64_t kNever = ~std::uint64_t{0};
    bool held = false;
    std::uint64_t downFrame = kNever;
    std::uint64_t upFrame = kNever;

    void Set(bool down, std::uint64_t frame)
    {
        if (down == held)
            return;
        held = down;
        (down ? downFrame : upFrame) = frame;
    }
    bool Down(std::uint64_t frame) const { return downFrame == frame; }
    bool Up(std::uint64_t frame) const { return upFrame == frame; }
};

struct InputState
{
    std::uint64_t frame = 0; ///< input frames since the module started; transitions carry this stamp
    std::array<ButtonState, static_cast<std::size_t>(KeyCode::Count)> keys{}; ///< Mouse0..2 are the mouse buttons
    Vector2 mousePosition;                                                    ///< screen points, origin lower-left
    Vector2 mouseDelta;                                                       ///< this frame, points, y up
    Vector2 scrollDelta;    ///< this frame, wheel notches, y away from the user
    bool mouseSeen = false; ///< a real mouse has moved, clicked or scrolled (touch emulation does not count)
    std::array<float, static_cast<std::size_t>(GamepadAxis::Count)> axes{};
    std::array<ButtonState, static_cast<std::size_t>(GamepadButton::Count)> padButtons{};
    std::vector<Touch> touches;
    Vector3 acceleration;    ///< g
    float horizontal = 0.0f; ///< smoothed "Horizontal" axis
    float vertical = 0.0f;   ///< smoothed "Vertical" axis

    const ButtonState& Key(KeyCode k) const { return keys[static_cast<std::size_t>(k)]; }
    ButtonState& Key(KeyCode k) { return keys[static_cast<std::size_t>(k)]; }
    float Axis(GamepadAxis a) const { return axes[static_cast<std::size_t>(a)]; }
    const ButtonState& Pad(GamepadButton b) const { return padButtons[static_cast<std::size_t>(b)]; }
    ButtonState& Pad(GamepadButton b) { return padButtons[static_cast<std::size_t>(b)]; }
};
} // namespace engine
