/*
 * Answers polled input queries from the state held by the active InputModule. Every reader fetches
 * that state through State() and returns a neutral value (false, zero, an empty Touch) when no
 * module is active. Mouse buttons are treated as key codes and go through the same key queries,
 * and the two axis calls share ReadAxis. The name table at the top serves the conversions between
 * key codes and text.
 */
#include "engine/input/Input.h"

#include <array>
#include <cctype>
#include <set>
#include <string_view>

#include "engine/input/InputModule.h"
#include "engine/runtime/Log.h"

namespace engine
{
namespace
{
// Order follows KeyCode.
constexpr std::array<std::string_view, static_cast<std::size_t>(KeyCode::Count)> kKeyNames = {
    "None",
    "A",
    "B",
    "C",
    "D",
    "E",
    "F",
    "G",
    "H",
    "I",
    "J",
    "K",
    "L",
    "M",
    "N",
    "O",
    "P",
    "Q",
    "R",
    "S",
    "T",
    "U",
    "V",
    "W",
    "X",
    "Y",
    "Z",
    "Alpha0",
    "Alpha1",
    "Alpha2",
    "Alpha3",
    "Alpha4",
    "Alpha5",
    "Alpha6",
    "Alpha7",
    "Alpha8",
    "Alpha9",
    "Space",
    "Return",
    "Escape",
    "Tab",
    "Backspace",
    "Delete",
    "LeftShift",
    "RightShift",
    "LeftControl",
    "RightControl",
    "LeftAlt",
    "RightAlt",
    "UpArrow",
    "DownArrow",
    "LeftArrow",
    "RightArrow",
    "PageUp",
    "PageDown",
    "Home",
    "End",
    "Insert",
    "F1",
    "F2",
    "F3",
    "F4",
    "F5",
    "F6",
    "F7",
    "F8",
    "F9",
    "F10",
    "F11",
    "F12",
    "Keypad0",
    "Keypad1",
    "Keypad2",
    "Keypad3",
    "Keypad4",
    "Keypad5",
    "Keypad6",
    "Keypad7",
    "Keypad8",
    "Keypad9",
    "KeypadPlus",
    "KeypadMinus",
    "Minus",
    "Equals",
    "Comma",
    "Period",
    "Slash",
    "Mouse0",
    "Mouse1",
    "Mouse2",
};
// Missing entries would leave empty names at the end of the array, so this fails when a key code
// is added without a name. It does not notice two names in the wrong order.
static_assert(kKeyNames.back() == "Mouse2", "one name per key code");

const InputState* State()
{
    InputModule* m = InputModule::Active();
    return m ? &m->state() : nullptr;
}

// The casts matter because std::tolower is undefined for negative char values.
bool SameIgnoringCase(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

// Relies on Mouse0, Mouse1 and Mouse2 being consecutive in KeyCode. Button 1 gives Mouse1; -1 or 3
// gives None, which the key queries answer with false.
KeyCode MouseKey(int button)
{
    return button >= 0 && button <= 2 ? static_cast<KeyCode>(static_cast<int>(KeyCode::Mouse0) + button)
                                      : KeyCode::None;
}

// Gives -1, 0 or 1. Two keys of the same direction count once, and opposite directions cancel: D
// with LeftArrow gives 0.
float RawPair(const InputState& s, KeyCode negA, KeyCode negB, KeyCode posA, KeyCode posB)
{
    float v = 0.0f;
    if (s.Key(posA).held || s.Key(posB).held)
        v += 1.0f;
    if (s.Key(negA).held || s.Key(negB).held)
        v -= 1.0f;
    return v;
}

// Classic mouse axes scale the point delta by 0.1 and the wheel notches by 0.1.
constexpr float kMouseAxisScale = 0.1f;
constexpr float kWheelAxisScale = 0.1f;

// Names are matched exactly, including case. raw only affects "Horizontal" and "Vertical", where
// it reads the held keys directly instead of the values the state carries; the mouse axes are the
// same either way.
float ReadAxis(const std::string& name, bool raw)
{
    const InputState* s = State();
    if (!s)
        return 0.0f;
    if (name == "Horizontal")
        return raw ? RawPair(*s, KeyCode::A, KeyCode::LeftArrow, KeyCode::D, KeyCode::RightArrow) : s->horizontal;
    if (name == "Vertical")
        return raw ? RawPair(*s, KeyCode::S, KeyCode::DownArrow, KeyCode::W, KeyCode::UpArrow) : s->vertical;
    // A move of 25 points in x reads as 2.5.
    if (name == "Mouse X")
        return s->mouseDelta.x * kMouseAxisScale;
    if (name == "Mouse Y")
        return s->mouseDelta.y * kMouseAxisScale;
    if (name == "Mouse ScrollWheel")
        return s->scrollDelta.y * kWheelAxisScale;
    static std::set<std::string> warned;
    // insert reports true only the first time a name is seen, so polling a wrong name each frame
    // logs one warning.
    if (warned.insert(name).second)
        Log::Warning("Input: no axis named \"" + name + "\"");
    return 0.0f;
}
} // namespace

bool Input::GetKey(KeyCode key)
{
    const InputState* s = State();
    // None and Count are not real keys and are turned away before the state is asked.
    return s && key != KeyCode::None && key != KeyCode::Count && s->Key(key).held;
}
bool Input::GetKeyDown(KeyCode key)
{
    const InputState* s = State();
    // Compares against the state's current frame, so a press counts as down only during its own
    // frame; GetKeyUp does the same for releases.
    return s && key != KeyCode::None && key != KeyCode::Count && s->Key(key).Down(s->frame);
}
bool Input::GetKeyUp(KeyCode key)
{
    const InputState* s = State();
    return s && key != KeyCode::None && key != KeyCode::Count && s->Key(key).Up(s->frame);
}
bool Input::GetMouseButton(int button) { return GetKey(MouseKey(button)); }
bool Input::GetMouseButtonDown(int button) { return GetKeyDown(MouseKey(button)); }
bool Input::GetMouseButtonUp(int button) { return GetKeyUp(MouseKey(button)); }
Vector2 Input::mousePosition()
{
    const InputState* s = State();
    return s ? s->mousePosition : Vector2{};
}
Vector2 Input::mouseScrollDelta()
{
    const InputState* s = State();
    return s ? s->scrollDelta : Vector2{};
}
bool Input::mousePresent()
{
    const InputState* s = State();
    return s && s->mouseSeen;
}
float Input::GetAxis(const std::string& name) { return ReadAxis(name, false); }
float Input::GetAxisRaw(const std::string& name) { return ReadAxis(name, true); }
int Input::touchCount()
{
    const InputState* s = State();
    return s ? static_cast<int>(s->touches.size()) : 0;
}
// Valid indices run from 0 to touchCount() - 1. Any other index gives a default Touch, whose phase
// is Began and finger 0, so the result alone does not show that there was no touch.
Touch Input::GetTouch(int index)
{
    const InputState* s = State();
    if (!s || index < 0 || index >= static_cast<int>(s->touches.size()))
        return {};
    return s->touches[static_cast<std::size_t>(index)];
}
Vector3 Input::acceleration()
{
    const InputState* s = State();
    return s ? s->acceleration : Vector3{};
}
// Ignores case, so "w" gives W. The scan starts at 1 because "None" and unknown names both end in
// KeyCode::None anyway.
KeyCode Input::KeyFromName(const std::string& name)
{
    for (std::size_t i = 1; i < kKeyNames.size(); ++i)
        if (SameIgnoringCase(kKeyNames[i], name))
            return static_cast<KeyCode>(i);
    return KeyCode::None;
}
std::string Input::KeyName(KeyCode key)
{
    auto i = static_cast<std::size_t>(key);
    // Count and values outside the table come back as "None".
    return i < kKeyNames.size() ? std::string(kKeyNames[i]) : std::string("None");
}
} // namespace engine
