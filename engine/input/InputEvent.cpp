/*
 * Converts input events to and from JSON replay lines and folds them into the device state. ToJson
 * and FromJson share the name tables and the key that marks each kind of event, so a change on one
 * side needs the same change on the other. ApplyInputEvent takes an event from whatever source and
 * updates InputState. Mouse motion, scrolling and touch movement add up there until the caller
 * clears them for the next frame.
 */
#include "engine/input/InputEvent.h"

#include <array>
#include <cmath>
#include <string_view>

namespace engine
{
namespace
{
// Each name sits at the index equal to its enum value, because FromName casts the index back to
// the enum. Reordering only one side would pair names with the wrong controls.
constexpr std::array<std::string_view, static_cast<std::size_t>(GamepadAxis::Count)> kAxisNames = {
    "LeftStickX", "LeftStickY", "RightStickX", "RightStickY", "LeftTrigger", "RightTrigger"};
constexpr std::array<std::string_view, static_cast<std::size_t>(GamepadButton::Count)> kButtonNames = {
    "South",      "East",         "West",          "North",  "Back",     "Guide",    "Start",    "LeftStick",
    "RightStick", "LeftShoulder", "RightShoulder", "DpadUp", "DpadDown", "DpadLeft", "DpadRight"};
constexpr std::array<std::string_view, 5> kPhaseNames = {"Began", "Moved", "Stationary", "Ended", "Canceled"};

// Linear search for an exact, case-sensitive match; the index found becomes the enum value, and
// `none` comes back when nothing matches.
template <class E, std::size_t N>
E FromName(const std::array<std::string_view, N>& names, const std::string& name, E none)
{
    for (std::size_t i = 0; i < N; ++i)
        if (names[i] == name)
            return static_cast<E>(i);
    return none;
}

nlohmann::json Pair(Vector2 v) { return nlohmann::json::array({v.x, v.y}); }

// Accepts only an array of exactly two numbers and leaves `out` untouched otherwise.
bool ReadPair(const nlohmann::json& j, Vector2& out)
{
    if (!j.is_array() || j.size() != 2 || !j[0].is_number() || !j[1].is_number())
        return false;
    out = {j[0].get<float>(), j[1].get<float>()};
    return true;
}

// A missing or non-boolean "down" is refused, so {"down": 1} does not count as a press.
bool ReadDown(const nlohmann::json& line, bool& down)
{
    auto it = line.find("down");
    if (it == line.end() || !it->is_boolean())
        return false;
    down = it->get<bool>();
    return true;
}
} // namespace

std::string GamepadAxisName(GamepadAxis axis)
{
    // Count and anything past it give an empty string instead of reading beyond the table.
    auto i = static_cast<std::size_t>(axis);
    return i < kAxisNames.size() ? std::string(kAxisNames[i]) : std::string();
}
GamepadAxis GamepadAxisFromName(const std::string& name) { return FromName(kAxisNames, name, GamepadAxis::Count); }
std::string GamepadButtonName(GamepadButton button)
{
    auto i = static_cast<std::size_t>(button);
    return i < kButtonNames.size() ? std::string(kButtonNames[i]) : std::string();
}
GamepadButton GamepadButtonFromName(const std::string& name)
{
    return FromName(kButtonNames, name, GamepadButton::Count);
}
std::string TouchPhaseName(TouchPhase phase) { return std::string(kPhaseNames[static_cast<std::size_t>(phase)]); }
bool TouchPhaseFromName(const std::string& name, TouchPhase& out)
{
    // The fallback 99 makes E an int. A miss therefore gives 99, which fails the range test below,
    // while "Ended" gives 3.
    auto i = static_cast<std::size_t>(FromName(kPhaseNames, name, 99));
    if (i >= kPhaseNames.size())
        return false;
    out = static_cast<TouchPhase>(i);
    return true;
}

// The key that names the kind of event ("key", "mouse", "axis" and so on) is what FromJson looks
// for, so no kind may write a key that marks another.
nlohmann::json InputEvent::ToJson(std::uint64_t frame) const
{
    nlohmann::json j;
    j["frame"] = frame;
    switch (type)
    {
    case Type::Key:
        j["key"] = Input::KeyName(key);
        j["down"] = down;
        break;
    case Type::MouseMove:
        j["mouse"] = Pair(position);
        // NaN has no JSON form and would be dumped as null, which FromJson refuses as a delta.
        // InputModule::ApplyAll fills in a NaN delta before it records the event.
        j["delta"] = Pair(delta);
        break;
    case Type::MouseButton:
        j["button"] = button;
        j["down"] = down;
        break;
    case Type::Wheel:
        j["wheel"] = Pair(delta);
        break;
    case Type::GamepadAxis:
        j["axis"] = GamepadAxisName(axis);
        j["value"] = value;
        break;
    case Type::GamepadButton:
        j["padButton"] = GamepadButtonName(padButton);
        j["down"] = down;
        break;
    case Type::Touch:
        j["touch"] = fingerId;
        j["phase"] = TouchPhaseName(phase);
        j["position"] = Pair(position);
        break;
    case Type::Tilt:
        j["tilt"] = nlohmann::json::array({tilt.x, tilt.y, tilt.z});
        break;
    case Type::Text:
        j["text"] = text;
        break;
    }
    return j;
}

// `error` must be empty on entry: the branches only set it, and the test at the end takes any text
// in it as failure. `frame` is written before the event is checked, so it can change even when
// nullopt is returned.
std::optional<InputEvent> InputEvent::FromJson(const nlohmann::json& line, std::uint64_t& frame, std::string& error)
{
    // Only an unsigned integer passes, so negative and fractional frames are refused as well.
    if (!line.is_object() || !line.contains("frame") || !line["frame"].is_number_unsigned())
    {
        error = "no frame number";
        return std::nullopt;
    }
    frame = line["frame"].get<std::uint64_t>();
    InputEvent e;
    if (auto it = line.find("key"); it != line.end())
    {
        e.type = Type::Key;
        // A value that is not a string becomes None and fails the same way as an unknown name.
        e.key = it->is_string() ? Input::KeyFromName(it->get<std::string>()) : KeyCode::None;
        if (e.key == KeyCode::None || !ReadDown(line, e.down))
            error = "bad key event";
    }
    else if (auto it = line.find("mouse"); it != line.end())
    {
        // When "delta" is absent it is set to NaN as a mark, because the previous pointer position
        // is not known here. ApplyAll or ApplyInputEvent works out the real difference later.
        e.type = Type::MouseMove;
        if (!ReadPair(*it, e.position))
            error = "bad mouse position";
        // Lines without a delta move the pointer by the difference from where it was.
        else if (line.contains("delta") && !ReadPair(line["delta"], e.delta))
            error = "bad mouse delta";
        else if (!line.contains("delta"))
            e.delta = {NAN, NAN};
    }
    else if (auto it = line.find("button"); it != line.end())
    {
        e.type = Type::MouseButton;
        // -1 stands for a value that is not an integer and fails the range test.
        e.button = it->is_number_integer() ? it->get<int>() : -1;
        if (e.button < 0 || e.button > 2 || !ReadDown(line, e.down))
            error = "bad mouse button event";
    }
    else if (auto it = line.find("wheel"); it != line.end())
    {
        e.type = Type::Wheel;
        if (!ReadPair(*it, e.delta))
            error = "bad wheel event";
    }
    else if (auto it = line.find("axis"); it != line.end())
    {
        e.type = Type::GamepadAxis;
        // Count marks a bad name. The range of "value" is not checked here; ApplyInputEvent clamps
        // it.
        e.axis = it->is_string() ? GamepadAxisFromName(it->get<std::string>()) : GamepadAxis::Count;
        auto v = line.find("value");
        if (e.axis == GamepadAxis::Count || v == line.end() || !v->is_number())
            error = "bad gamepad axis event";
        else
            e.value = v->get<float>();
    }
    else if (auto it = line.find("padButton"); it != line.end())
    {
        e.type = Type::GamepadButton;
        e.padButton = it->is_string() ? GamepadButtonFromName(it->get<std::string>()) : GamepadButton::Count;
        if (e.padButton == GamepadButton::Count || !ReadDown(line, e.down))
            error = "bad gamepad button event";
    }
    else if (auto it = line.find("touch"); it != line.end())
    {
        e.type = Type::Touch;
        auto phase = line.find("phase");
        // The order of the tests matters: each field's type is checked before it is read, since
        // get on the wrong type throws.
        if (!it->is_number_integer() || phase == line.end() || !phase->is_string() ||
            !TouchPhaseFromName(phase->get<std::string>(), e.phase) || !line.contains("position") ||
            !ReadPair(line["position"], e.position))
            error = "bad touch event";
        else
            e.fingerId = it->get<int>();
    }
    else if (auto it = line.find("tilt"); it != line.end())
    {
        e.type = Type::Tilt;
        if (!it->is_array() || it->size() != 3 || !(*it)[0].is_number() || !(*it)[1].is_number() ||
            !(*it)[2].is_number())
            error = "bad tilt event";
        else
            e.tilt = {(*it)[0].get<float>(), (*it)[1].get<float>(), (*it)[2].get<float>()};
    }
    else if (auto it = line.find("text"); it != line.end())
    {
        e.type = Type::Text;
        // The limit counts bytes, not characters: 31 bytes and a terminator fill SDL's 32-byte
        // text buffer.
        if (!it->is_string() || it->get<std::string>().empty() || it->get<std::string>().size() > kMaxTextBytes)
            error = "bad text event";
        else
            e.text = it->get<std::string>();
    }
    else
        error = "no known event in the line";
    if (!error.empty())
        return std::nullopt;
    return e;
}

void ApplyInputEvent(InputState& state, const InputEvent& e)
{
    switch (e.type)
    {
    case InputEvent::Type::Key:
        // None and Count are not real keys and are ignored. Set receives the current frame number,
        // so state.frame must be advanced before the frame's events are applied.
        if (e.key != KeyCode::None && e.key != KeyCode::Count)
            state.Key(e.key).Set(e.down, state.frame);
        break;
    case InputEvent::Type::MouseMove:
        state.mouseSeen = true;
        // The difference has to be taken before mousePosition is overwritten. Going from (100, 50)
        // to (110, 50) without a delta adds (10, 0); several moves in one frame add up.
        state.mouseDelta += std::isnan(e.delta.x) ? e.position - state.mousePosition : e.delta;
        state.mousePosition = e.position;
        break;
    case InputEvent::Type::MouseButton:
        state.mouseSeen = true;
        // Mouse buttons live in the key table from Mouse0 on, so button 2 sets the key at Mouse0 +
        // 2.
        if (e.button >= 0 && e.button <= 2)
            state.Key(static_cast<KeyCode>(static_cast<int>(KeyCode::Mouse0) + e.button)).Set(e.down, state.frame);
        break;
    case InputEvent::Type::Wheel:
        state.mouseSeen = true;
        state.scrollDelta += e.delta;
        break;
    case InputEvent::Type::GamepadAxis:
        if (e.axis != GamepadAxis::Count)
        {
            bool trigger = e.axis == GamepadAxis::LeftTrigger || e.axis == GamepadAxis::RightTrigger;
            // A trigger rests at 0 and has no negative side: -0.2 becomes 0 for a trigger but
            // stays -0.2 for a stick.
            state.axes[static_cast<std::size_t>(e.axis)] = Mathf::Clamp(e.value, trigger ? 0.0f : -1.0f, 1.0f);
        }
        break;
    case InputEvent::Type::GamepadButton:
        if (e.padButton != GamepadButton::Count)
            state.Pad(e.padButton).Set(e.down, state.frame);
        break;
    case InputEvent::Type::Touch:
    {
        Touch* t = nullptr;
        for (Touch& existing : state.touches)
            if (existing.fingerId == e.fingerId)
                t = &existing;
        if (e.phase == TouchPhase::Began)
        {
            // A second Began for a known finger restarts its entry in place, so a finger never has
            // two entries. Any other phase for an unknown finger is ignored.
            if (!t)
                t = &state.touches.emplace_back();
            *t = Touch{e.fingerId, e.position, {}, TouchPhase::Began};
        }
        else if (t)
        {
            // Movement is added up before the position changes. A Stationary event still updates
            // both but leaves the phase alone, while Ended and Canceled replace even a Began from
            // the same frame.
            t->deltaPosition += e.position - t->position;
            t->position = e.position;
            // A touch that began this frame stays Began through moves in the same frame.
            if (e.phase == TouchPhase::Moved)
            {
                if (t->phase != TouchPhase::Began)
                    t->phase = TouchPhase::Moved;
            }
            else if (e.phase != TouchPhase::Stationary)
                t->phase = e.phase;
        }
        break;
    }
    case InputEvent::Type::Tilt:
        state.acceleration = e.tilt;
        break;
    case InputEvent::Type::Text:
        // Typed text goes to the focused field through the event listeners; it changes no device state.
        break;
    }
}
} // namespace engine
