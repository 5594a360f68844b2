#pragma once
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/input/InputState.h"

namespace engine
{
/// One change of device state, whatever delivered it (SDL, a test, a replay file).
struct InputEvent
{
    enum class Type
    {
        Key,
        MouseMove,
        MouseButton,
        Wheel,
        GamepadAxis,
        GamepadButton,
        Touch,
        Tilt,
        Text ///< characters typed, as the system composed them
    };
    Type type = Type::Key;
    KeyCode key = KeyCode::None;
    int button = 0; ///< mouse button 0 left, 1 right, 2 middle
    bool down = false;
    Vector2 position; ///< mouse or touch, screen points
    Vector2 delta;    ///< mouse motion or wheel notches
    GamepadAxis axis = GamepadAxis::LeftStickX;
    GamepadButton padButton = GamepadButton::South;
    float value = 0.0f;
    int fingerId = 0;
    TouchPhase phase = TouchPhase::Began;
    Vector3 tilt;
    std::string text;                                ///< typed characters, at most kMaxTextBytes
    static constexpr std::size_t kMaxTextBytes = 31; ///< what one SDL text event holds

    /// Writes the replay line form: {"frame": N, "key": "W", "down": true} and its siblings.
    nlohmann::json ToJson(std::uint64_t frame) const;
    /// Reads one replay line; nullopt with `error` set when the line is not a known event.
    static std::optional<InputEvent> FromJson(const nlohmann::json& line, std::uint64_t& frame, std::string& error);
};

/// Applies an event to the device state of the current input frame.
void ApplyInputEvent(InputState& state, const InputEvent& event);
} // namespace engine
