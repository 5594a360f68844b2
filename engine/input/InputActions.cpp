/*
 * Turns raw device state into named actions with values, press edges and callbacks. A JSON action
 * set is parsed into maps, actions and bindings, and control paths are resolved at that point, so
 * reads during play rely on them being valid. Enabling a map adds it to a shared list;
 * EvaluateEnabled walks that list, each action takes its strongest binding, and the result moves
 * its phase and fires started, performed or canceled. Frame stamps set on the way answer the
 * this-frame queries, so EvaluateEnabled has to run on the new state before those queries are
 * made.
 */
#include "engine/input/InputActions.h"

#include <algorithm>
#include <cctype>
#include <sstream>

#include "engine/content/Resources.h"
#include "engine/input/InputModule.h"
#include "engine/reflect/TypeInfo.h"
#include "engine/runtime/Log.h"

namespace engine
{
namespace
{
constexpr std::uint64_t kNever = ButtonState::kNever;

// The list does not own its maps: Enable appends, while Disable and the destructor erase, which
// keeps dangling pointers out. Its order is the order in which maps were enabled, and
// EvaluateEnabled follows it.
std::vector<InputActionMap*>& EnabledMaps()
{
    static std::vector<InputActionMap*> maps;
    return maps;
}

// With no active input module, callers get a default-constructed state that lives as long as the
// program, so the returned reference is valid either way.
const InputState& CurrentState()
{
    static const InputState rest;
    InputModule* m = InputModule::Active();
    return m ? m->state() : rest;
}

// An empty item between two separators is kept, but a trailing separator adds nothing, and empty
// text gives an empty list. Parse relies on that last case to reject an empty path.
std::vector<std::string> Split(const std::string& text, char sep)
{
    std::vector<std::string> out;
    std::stringstream ss(text);
    std::string item;
    while (std::getline(ss, item, sep))
        out.push_back(item);
    return out;
}

std::string Lower(std::string s)
{
    // The cast to unsigned char is required because tolower is undefined for negative char values
    // other than EOF.
    for (char& c : s)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

float ButtonValue(const ButtonState& b) { return b.held ? 1.0f : 0.0f; }

struct PadElement
{
    const char* name;
    GamepadButton button;
};
// Names are in lower case because Parse lowers the element before it is compared with them. The
// D-pad is absent here since it is read as a pair, with its directions chosen by the path's third
// part.
constexpr PadElement kPadButtons[] = {
    {"buttonsouth", GamepadButton::South},
    {"buttoneast", GamepadButton::East},
    {"buttonwest", GamepadButton::West},
    {"buttonnorth", GamepadButton::North},
    {"leftshoulder", GamepadButton::LeftShoulder},
    {"rightshoulder", GamepadButton::RightShoulder},
    {"leftstickpress", GamepadButton::LeftStick},
    {"rightstickpress", GamepadButton::RightStick},
    {"start", GamepadButton::Start},
    {"select", GamepadButton::Back},
};

// Elements that yield a pair; the rest are scalars.
bool IsVectorElement(InputControlPath::Device d, const std::string& e)
{
    switch (d)
    {
    case InputControlPath::Device::Mouse:
        return e == "delta" || e == "scroll" || e == "position";
    case InputControlPath::Device::Gamepad:
        return e == "leftstick" || e == "rightstick" || e == "dpad";
    case InputControlPath::Device::Touch:
        return e == "position" || e == "delta";
    default:
        return false;
    }
}

// Parse uses this as its gate, and ReadElement depends on it: an element accepted here needs a
// matching branch there, or it ends up in that device's fallback.
bool KnownElement(InputControlPath::Device d, const std::string& e)
{
    switch (d)
    {
    case InputControlPath::Device::Mouse:
        return IsVectorElement(d, e) || e == "leftbutton" || e == "rightbutton" || e == "middlebutton";
    case InputControlPath::Device::Gamepad:
        if (IsVectorElement(d, e) || e == "lefttrigger" || e == "righttrigger")
            return true;
        return std::any_of(std::begin(kPadButtons), std::end(kPadButtons),
                           [&](const PadElement& p) { return e == p.name; });
    case InputControlPath::Device::Touch:
        return IsVectorElement(d, e) || e == "press";
    default:
        return false;
    }
}

// Scalars travel in x with y at zero, so callers handle one type for sticks, keys and triggers
// alike.
Vector2 ReadElement(const InputControlPath& c, const InputState& s)
{
    using D = InputControlPath::Device;
    const std::string& e = c.element;
    switch (c.device)
    {
    case D::Keyboard:
        return {ButtonValue(s.Key(c.key)), 0.0f};
    case D::Mouse:
        if (e == "delta")
            return s.mouseDelta;
        if (e == "scroll")
            return s.scrollDelta;
        if (e == "position")
            return s.mousePosition;
        if (e == "leftbutton")
            return {ButtonValue(s.Key(KeyCode::Mouse0)), 0.0f};
        if (e == "rightbutton")
            return {ButtonValue(s.Key(KeyCode::Mouse1)), 0.0f};
        // Parse has let through only known mouse elements, so what remains here is middlebutton. A
        // new mouse element needs its own test above this line.
        return {ButtonValue(s.Key(KeyCode::Mouse2)), 0.0f};
    case D::Gamepad:
        if (e == "leftstick")
            return {s.Axis(GamepadAxis::LeftStickX), s.Axis(GamepadAxis::LeftStickY)};
        if (e == "rightstick")
            return {s.Axis(GamepadAxis::RightStickX), s.Axis(GamepadAxis::RightStickY)};
        // Opposite directions cancel: right and left held together give x = 0, while up alone
        // gives (0, 1).
        if (e == "dpad")
            return {ButtonValue(s.Pad(GamepadButton::DpadRight)) - ButtonValue(s.Pad(GamepadButton::DpadLeft)),
                    ButtonValue(s.Pad(GamepadButton::DpadUp)) - ButtonValue(s.Pad(GamepadButton::DpadDown))};
        if (e == "lefttrigger")
            return {s.Axis(GamepadAxis::LeftTrigger), 0.0f};
        if (e == "righttrigger")
            return {s.Axis(GamepadAxis::RightTrigger), 0.0f};
        for (const PadElement& p : kPadButtons)
            if (e == p.name)
                return {ButtonValue(s.Pad(p.button)), 0.0f};
        return {};
    case D::Touch:
    {
        // Only the first touch in the list is read; with no touches, position, delta and press all
        // read as zero.
        const Touch* primary = s.touches.empty() ? nullptr : &s.touches.front();
        if (!primary)
            return {};
        if (e == "position")
            return primary->position;
        if (e == "delta")
            return primary->deltaPosition;
        // A touch can still be listed in the frame in which it ends, so its phase decides whether
        // it counts as down.
        bool down = primary->phase != TouchPhase::Ended && primary->phase != TouchPhase::Canceled;
        return {down ? 1.0f : 0.0f, 0.0f};
    }
    default:
        return {};
    }
}

// Gives the size of the most actuated control of one composite part, without its sign. Processors
// run on each control before the comparison, so with scale(factor=2) a control at 0.3 counts as
// 0.6. A part with no controls gives 0, which is how an unbound side of a 1-D axis stays neutral.
float StrongestPart(const InputBinding::Part& part, const InputState& s)
{
    float best = 0.0f;
    for (const InputControlPath& c : part.controls)
    {
        Vector2 v = c.Read(s);
        for (const InputProcessor& p : part.processors)
            v = p.Apply(v, false);
        best = std::max(best, std::fabs(v.x));
    }
    return best;
}

// Rescales the range lo..hi to 0..1 and keeps the sign, so the output starts from 0 at the edge of
// the dead zone instead of jumping. With lo = 0.125 and hi = 0.925, an input of -0.525 becomes
// -(0.4 / 0.8) = -0.5, and anything beyond 0.925 in size becomes 1 with its sign.
float AxisDeadzone(float v, float lo, float hi)
{
    float a = std::fabs(v);
    if (a < lo)
        return 0.0f;
    // The hi > lo test avoids a division by zero when both limits are equal; the dead zone then
    // acts as a step to full value.
    float scaled = hi > lo ? (std::min(a, hi) - lo) / (hi - lo) : 1.0f;
    return std::copysign(scaled, v);
}
} // namespace

// Ids count up from 1 and a removed id is not handed out again, so an old id cannot remove a newer
// callback.
int InputActionCallback::Add(Fn fn)
{
    fns_.emplace_back(nextId_, std::move(fn));
    return nextId_++;
}

// An id that is not in the list changes nothing.
void InputActionCallback::Remove(int id)
{
    std::erase_if(fns_, [id](const auto& f) { return f.first == id; });
}

void InputActionCallback::Invoke(InputAction& action) const
{
    // Iterating the copy also means that a callback added during this pass first runs on the next
    // Invoke, and one removed during it may still run once more.
    auto fns = fns_; // a callback may remove itself
    for (auto& [id, fn] : fns)
        fn(action);
}

// Accepts device/element or device/element/part, ignoring case in device, element and part names.
// The result is built in a local and copied to out only on success, so a failed parse leaves out
// untouched.
bool InputControlPath::Parse(const std::string& text, InputControlPath& out)
{
    std::vector<std::string> parts = Split(text, '/');
    if (parts.size() < 2 || parts.size() > 3)
        return false;
    InputControlPath c;
    std::string device = Lower(parts[0]);
    c.element = Lower(parts[1]);
    if (device == "keyboard")
    {
        c.device = Device::Keyboard;
        // The key name is passed on as written, not lowered, so KeyFromName decides how case is
        // treated.
        c.key = Input::KeyFromName(parts[1]);
        // Key codes from Mouse0 upwards are refused here, as mouse buttons have their own device
        // paths. A key also has no parts, so a third segment fails.
        if (c.key == KeyCode::None || c.key >= KeyCode::Mouse0 || parts.size() != 2)
            return false;
        out = c;
        return true;
    }
    c.device = device == "mouse"     ? Device::Mouse
               : device == "gamepad" ? Device::Gamepad
               : device == "touch"   ? Device::Touch
                                     : Device::None;
    if (c.device == Device::None || !KnownElement(c.device, c.element))
        return false;
    if (parts.size() == 3)
    {
        // Only pairs can be split: Gamepad/leftStick/x is accepted, while Gamepad/leftTrigger/x is
        // not.
        if (!IsVectorElement(c.device, c.element))
            return false;
        static const std::pair<const char*, Part> kParts[] = {{"x", Part::X},       {"y", Part::Y},
                                                              {"up", Part::Up},     {"down", Part::Down},
                                                              {"left", Part::Left}, {"right", Part::Right}};
        std::string p = Lower(parts[2]);
        auto it = std::find_if(std::begin(kParts), std::end(kParts), [&](const auto& k) { return p == k.first; });
        if (it == std::end(kParts))
            return false;
        c.part = it->second;
    }
    out = c;
    return true;
}

// Reduces a pair to the requested part and moves it into x, where scalars are expected. The four
// directions are one-sided: a stick at y = -0.6 gives 0 for Up and 0.6 for Down, so opposite parts
// are not active together.
Vector2 InputControlPath::Read(const InputState& state) const
{
    Vector2 v = ReadElement(*this, state);
    switch (part)
    {
    case Part::Whole:
        return v;
    case Part::X:
        return {v.x, 0.0f};
    case Part::Y:
        return {v.y, 0.0f};
    case Part::Up:
        return {std::max(0.0f, v.y), 0.0f};
    case Part::Down:
        return {std::max(0.0f, -v.y), 0.0f};
    case Part::Left:
        return {std::max(0.0f, -v.x), 0.0f};
    case Part::Right:
        return {std::max(0.0f, v.x), 0.0f};
    }
    return v;
}

// Whitespace is dropped first, so spacing inside an entry does not matter, but names and argument
// keys are case-sensitive. The order of the list is kept, because Apply calls are chained and
// scaling before a dead zone differs from scaling after it. Since error is overwritten by each
// problem, it reports the last one found.
std::vector<InputProcessor> InputProcessor::ParseList(const std::string& text, std::string& error)
{
    std::vector<InputProcessor> out;
    for (const std::string& raw : Split(text, ';'))
    {
        std::string item;
        for (char c : raw)
            if (!std::isspace(static_cast<unsigned char>(c)))
                item += c;
        if (item.empty())
            continue;
        std::string name = item.substr(0, item.find('('));
        std::vector<std::pair<std::string, float>> args;
        if (auto open = item.find('('); open != std::string::npos)
        {
            // For scale(factor=2) the item has 15 characters and open is 5, so this takes 8
            // characters from position 6: factor=2.
            std::string inner = item.substr(open + 1, item.size() - open - 2);
            for (const std::string& kv : Split(inner, ','))
            {
                auto eq = kv.find('=');
                try
                {
                    if (eq != std::string::npos)
                        args.emplace_back(kv.substr(0, eq), std::stof(kv.substr(eq + 1)));
                }
                catch (const std::exception&)
                {
                    // The argument is left out but the processor is kept, so its fallback value
                    // applies.
                    error = "bad number in " + item;
                }
            }
        }
        // Looks an argument up by name, so order is free; the first of two equal keys wins, and an
        // absent key gives the fallback.
        auto arg = [&](const char* key, float fallback)
        {
            for (auto& [k, v] : args)
                if (k == key)
                    return v;
            return fallback;
        };
        InputProcessor p;
        if (name == "axisDeadzone")
            p = {Kind::AxisDeadzone, arg("min", 0.125f), arg("max", 0.925f)};
        else if (name == "stickDeadzone")
            p = {Kind::StickDeadzone, arg("min", 0.125f), arg("max", 0.925f)};
        else if (name == "scale")
            p = {Kind::Scale, arg("factor", 1.0f), 0.0f};
        else if (name == "invert")
            p = {Kind::Invert, 0.0f, 0.0f};
        else
        {
            error = "unknown processor " + item;
            continue;
        }
        out.push_back(p);
    }
    return out;
}

// The vector flag tells whether y carries a value. When it is false, the axis dead zone clears y
// rather than processing it.
Vector2 InputProcessor::Apply(Vector2 v, bool vector) const
{
    switch (kind)
    {
    case Kind::AxisDeadzone:
        return {AxisDeadzone(v.x, a, b), vector ? AxisDeadzone(v.y, a, b) : 0.0f};
    case Kind::StickDeadzone:
    {
        // The dead zone works on the length, so the direction of the stick is preserved. With
        // limits 0.125 and 0.925, (0.3, 0.4) has length 0.5, which rescales to 0.375 / 0.8 =
        // 0.46875; the vector is multiplied by 0.9375 and becomes about (0.281, 0.375).
        float m = v.magnitude();
        // The test for zero matters when min is 0: a centred stick would otherwise pass the first
        // test and divide by zero below.
        if (m < a || m == 0.0f)
            return {};
        return v * (AxisDeadzone(m, a, b) / m);
    }
    case Kind::Scale:
        return v * a;
    case Kind::Invert:
        return -v;
    }
    return v;
}

// Produces the raw value for the binding's kind first, then runs the binding's own processors in
// list order. Processors of a composite part have already run inside StrongestPart.
Vector2 InputBinding::Read(const InputState& state) const
{
    Vector2 v;
    switch (kind)
    {
    case Kind::Control:
        v = control.Read(state);
        break;
    case Kind::AxisComposite:
        // StrongestPart gives sizes, so the sign comes from the side: negative at 0.25 and
        // positive at 1 give 0.75.
        v = {StrongestPart(positive, state) - StrongestPart(negative, state), 0.0f};
        break;
    case Kind::Vector2Composite:
    {
        float u = StrongestPart(up, state), d = StrongestPart(down, state);
        float l = StrongestPart(left, state), r = StrongestPart(right, state);
        if (mode != Mode::Analog)
        {
            // Digital parts count as pressed past the default press point.
            auto digital = [](float x) { return x >= 0.5f ? 1.0f : 0.0f; };
            u = digital(u), d = digital(d), l = digital(l), r = digital(r);
        }
        v = {r - l, u - d};
        // Keeps diagonals from being longer than straight moves: up and right together give (1,
        // 1), which becomes about (0.71, 0.71). Digital mode leaves it at length 1.41.
        if (mode == Mode::DigitalNormalized)
            v = v.normalized();
        break;
    }
    }
    for (const InputProcessor& p : processors)
        v = p.Apply(v, vectorValued);
    return v;
}

// Pressing is recorded as a frame stamp rather than a flag, so nothing has to be cleared when the
// next frame begins; the answer turns false once the frame number moves on.
bool InputAction::WasPressedThisFrame() const
{
    return enabled_ && pressedFrame_ != kNever && pressedFrame_ == CurrentState().frame;
}

bool InputAction::WasReleasedThisFrame() const
{
    return enabled_ && releasedFrame_ != kNever && releasedFrame_ == CurrentState().frame;
}

bool InputAction::triggered() const
{
    return enabled_ && performedFrame_ != kNever && performedFrame_ == CurrentState().frame;
}

// Each value is cut down to the action's kind before it is compared. For an Axis, a stick at (0.2,
// 0.9) therefore competes with 0.2, not 0.92, and keeps its sign. Equal strengths keep the earlier
// binding, and the result is zero when no binding is actuated.
Vector2 InputAction::ReadBindings(const InputState& state) const
{
    // The strongest binding drives the action; bindings are not summed.
    Vector2 best;
    float bestMag = 0.0f;
    for (const InputBinding& b : bindings)
    {
        Vector2 v = b.Read(state);
        if (valueKind == InputValueKind::Axis)
            v.y = 0.0f;
        else if (valueKind == InputValueKind::Button)
            v = {v.magnitude(), 0.0f};
        float m = v.magnitude();
        if (m > bestMag)
        {
            best = v;
            bestMag = m;
        }
    }
    return best;
}

// Starts from a neutral state, then treats controls that are already held in one of two ways. With
// initialStateCheck they count at once, so started and performed may fire inside this call;
// without it they are ignored until they return to zero.
void InputAction::Enable(const InputState& state)
{
    if (enabled_)
        return;
    // Has to be set before the Evaluate call below, which returns early for a disabled action.
    enabled_ = true;
    value_ = {};
    pressed_ = false;
    phase_ = Phase::Waiting;
    blockedUntilRelease_ = !initialStateCheck && ReadBindings(state).magnitude() > 0.0f;
    if (initialStateCheck)
        Evaluate(state);
}

// Value, press state and phase are reset before canceled fires, so callbacks read the action as
// released. A nested Disable from such a callback finds the phase at Waiting and does not fire
// canceled again. Pass-through actions stay in Waiting, so they end without a canceled call.
void InputAction::Disable(const InputState& state)
{
    if (!enabled_)
        return;
    value_ = {};
    if (pressed_)
        releasedFrame_ = state.frame;
    pressed_ = false;
    bool wasActive = phase_ != Phase::Waiting;
    phase_ = Phase::Waiting;
    if (wasActive)
        canceled.Invoke(*this);
    enabled_ = false;
}

// Takes one new device state, updates value and press edges, then lets the action type decide
// which callbacks fire. The fields are written before the callbacks run, so a callback that reads
// the action sees the new value.
void InputAction::Evaluate(const InputState& state)
{
    if (!enabled_)
        return;
    Vector2 v = ReadBindings(state);
    float mag = v.magnitude();
    if (blockedUntilRelease_)
    {
        // While blocked, a held control is presented as zero. The block ends on the first
        // evaluation that reads exactly zero, and the next actuation is handled as a new one.
        if (mag > 0.0f)
            v = {}, mag = 0.0f;
        else
            blockedUntilRelease_ = false;
    }
    // Compared before value_ is overwritten; Value and PassThrough actions use it to stay quiet
    // while a control is held steady.
    bool changed = !(v == value_);
    value_ = v;

    bool nowPressed = mag >= pressPoint;
    bool pressEdge = nowPressed && !pressed_;
    bool releaseEdge = !nowPressed && pressed_;
    if (pressEdge)
        pressedFrame_ = state.frame;
    if (releaseEdge)
        releasedFrame_ = state.frame;
    pressed_ = nowPressed;

    auto perform = [&]
    {
        performedFrame_ = state.frame;
        performed.Invoke(*this);
    };
    switch (type)
    {
    // Performs once per press: going from 0.7 to 0.9 with a press point of 0.5 fires nothing more,
    // and dropping below 0.5 cancels.
    case InputActionType::Button:
        if (pressEdge)
        {
            phase_ = Phase::Performed;
            started.Invoke(*this);
            perform();
        }
        else if (releaseEdge && phase_ != Phase::Waiting)
        {
            phase_ = Phase::Waiting;
            canceled.Invoke(*this);
        }
        break;
    // The phase follows zero and not pressPoint. A trigger at 0.2 with a press point of 0.5 starts
    // and performs, although IsPressed is still false; canceled waits for the value to reach zero.
    case InputActionType::Value:
        if (mag > 0.0f && phase_ == Phase::Waiting)
        {
            phase_ = Phase::Performed;
            started.Invoke(*this);
            perform();
        }
        else if (mag > 0.0f && changed)
            perform();
        else if (mag == 0.0f && phase_ != Phase::Waiting)
        {
            phase_ = Phase::Waiting;
            canceled.Invoke(*this);
        }
        break;
    // Performs on a return to zero as well, because that is also a change; the phase is not
    // touched.
    case InputActionType::PassThrough:
        if (changed)
            perform();
        break;
    }
}

// Takes the map out of the shared list so that EvaluateEnabled cannot reach it. The actions are
// not disabled first, so no canceled callbacks fire.
InputActionMap::~InputActionMap() { std::erase(EnabledMaps(), this); }

void InputActionMap::Enable()
{
    if (enabled_)
        return;
    enabled_ = true;
    EnabledMaps().push_back(this);
    for (auto& a : actions_)
        a->Enable(CurrentState());
}

void InputActionMap::Disable()
{
    if (!enabled_)
        return;
    enabled_ = false;
    // Leaves the list before the actions are disabled, so the list no longer holds this map while
    // canceled callbacks run.
    std::erase(EnabledMaps(), this);
    for (auto& a : actions_)
        a->Disable(CurrentState());
}

// Names are matched exactly, including case, and the first of two equal names wins. Null means
// there is no such action.
InputAction* InputActionMap::FindAction(const std::string& name)
{
    for (auto& a : actions_)
        if (a->name == name)
            return a.get();
    return nullptr;
}

InputAction& InputActionMap::AddAction(std::string name)
{
    // Actions are held through unique_ptr, so the returned reference stays valid when the vector
    // grows.
    auto& a = actions_.emplace_back(std::make_unique<InputAction>());
    a->name = std::move(name);
    if (enabled_)
        a->Enable(CurrentState());
    return *a;
}

void InputActionMap::EvaluateEnabled(const InputState& state)
{
    // Callbacks may enable or disable maps; walk a copy and skip the ones that went away.
    std::vector<InputActionMap*> maps = EnabledMaps();
    for (InputActionMap* m : maps)
    {
        // The pointer is looked up in the live list before it is dereferenced, since an earlier
        // callback may have destroyed the map. Maps enabled during the walk are not in the copy
        // and wait for the next call.
        if (std::find(EnabledMaps().begin(), EnabledMaps().end(), m) == EnabledMaps().end())
            continue;
        // The size and enabled_ are read again on each step: actions added by a callback are
        // included, and a map disabled halfway stops at once.
        for (std::size_t i = 0; i < m->actions_.size() && m->enabled_; ++i)
            m->actions_[i]->Evaluate(state);
    }
}

namespace
{
// Reads single JSON values and reports bad ones with their place. The loader updates where as it
// moves through the maps and actions, so it must be current before a call that may warn.
struct AssetReader
{
    std::string source;
    std::string where;

    void Warn(const std::string& what) const { Log::Warning("Input: " + source + ": " + where + ": " + what); }

    /// The text under key, or fallback when it is absent or (with a warning) not text.
    std::string Text(const nlohmann::json& j, const char* key, const std::string& fallback) const
    {
        // The contains test must come first, because operator[] on a const JSON object requires
        // the key to exist.
        if (!j.contains(key))
            return fallback;
        if (j[key].is_string())
            return j[key].get<std::string>();
        Warn(std::string(key) + " must be text, got " + j[key].dump() + "; \"" + fallback + "\" used");
        return fallback;
    }

    bool Flag(const nlohmann::json& j, const char* key, bool fallback) const
    {
        if (!j.contains(key))
            return fallback;
        if (j[key].is_boolean())
            return j[key].get<bool>();
        Warn(std::string(key) + " must be true or false, got " + j[key].dump());
        return fallback;
    }

    std::vector<InputProcessor> Processors(const nlohmann::json& j) const
    {
        if (!j.contains("processors"))
            return {};
        if (!j["processors"].is_string())
        {
            Warn("processors must be text");
            return {};
        }
        std::string error;
        auto list = InputProcessor::ParseList(j["processors"].get<std::string>(), error);
        // One warning covers the whole list, and the processors that did parse are still returned.
        if (!error.empty())
            Warn(error);
        return list;
    }

    // A part is a path, an object {path, processors}, or a list of those.
    bool Part(const nlohmann::json& j, InputBinding::Part& out) const
    {
        if (j.is_array())
        {
            for (const auto& item : j)
                if (!Part(item, out))
                    return false;
            return true;
        }
        // Stays empty when the JSON has neither accepted shape; Parse then rejects it, and the one
        // warning below serves both cases.
        std::string path;
        if (j.is_string())
            path = j.get<std::string>();
        else if (j.is_object() && j.contains("path") && j["path"].is_string())
        {
            path = j["path"].get<std::string>();
            auto procs = Processors(j);
            out.processors.insert(out.processors.end(), procs.begin(), procs.end());
        }
        InputControlPath c;
        if (!InputControlPath::Parse(path, c))
        {
            Warn("unknown control " + j.dump());
            return false;
        }
        out.controls.push_back(c);
        return true;
    }

    // A path takes precedence over a composite when both are present. Failures are logged here or
    // in Part, and the empty result tells the caller to drop just this binding.
    std::optional<InputBinding> Binding(const nlohmann::json& j) const
    {
        if (!j.is_object())
        {
            Warn("a binding must be an object");
            return std::nullopt;
        }
        InputBinding b;
        b.processors = Processors(j);
        if (j.contains("path"))
        {
            if (!j["path"].is_string() || !InputControlPath::Parse(j["path"].get<std::string>(), b.control))
            {
                Warn("unknown control " + j["path"].dump());
                return std::nullopt;
            }
            b.kind = InputBinding::Kind::Control;
            b.vectorValued =
                b.control.part == InputControlPath::Part::Whole && IsVectorElement(b.control.device, b.control.element);
            return b;
        }
        std::string composite = Text(j, "composite", std::string());
        std::string mode = Text(j, "mode", "DigitalNormalized");
        if (mode == "Analog")
            b.mode = InputBinding::Mode::Analog;
        else if (mode == "Digital")
            b.mode = InputBinding::Mode::Digital;
        else if (mode != "DigitalNormalized")
            Warn("unknown composite mode " + mode + "; digital normalised used");
        auto need = [&](const char* key, InputBinding::Part& part)
        {
            if (!j.contains(key))
            {
                Warn(std::string("composite has no ") + key + " part");
                return false;
            }
            return Part(j[key], part);
        };
        if (composite == "2DVector")
        {
            b.kind = InputBinding::Kind::Vector2Composite;
            b.vectorValued = true;
            // All four parts are required, and evaluation stops at the first failure, so only that
            // part is reported.
            if (need("up", b.up) && need("down", b.down) && need("left", b.left) && need("right", b.right))
                return b;
            return std::nullopt;
        }
        if (composite == "1DAxis")
        {
            b.kind = InputBinding::Kind::AxisComposite;
            // A 1-D composite may leave one side unbound.
            bool ok = true;
            if (j.contains("negative"))
                ok = Part(j["negative"], b.negative);
            if (ok && j.contains("positive"))
                ok = Part(j["positive"], b.positive);
            if (ok && (j.contains("negative") || j.contains("positive")))
                return b;
            // Reached with ok still true only when both sides are absent; a side that failed to
            // parse has already been logged.
            if (ok)
                Warn("1-D composite with no parts");
            return std::nullopt;
        }
        Warn("binding needs a path or a composite (2DVector, 1DAxis)");
        return std::nullopt;
    }
};
} // namespace

std::shared_ptr<InputActionAsset> InputActionAsset::Load(const std::string& path)
{
    std::shared_ptr<Json> json = Resources::ReadJson(path);
    if (!json)
    {
        Log::Warning("Input: no action set at " + path);
        return nullptr;
    }
    return FromJson(*json, path);
}

// Damage is contained at the smallest level: a bad binding, action or map is skipped, and null is
// returned only for a wrong top-level shape or an exception. A partly built asset is freed when
// its shared_ptr leaves the try block.
std::shared_ptr<InputActionAsset> InputActionAsset::FromJson(const nlohmann::json& json, const std::string& source)
{
    // The checks above cover the file's known keys; anything else they missed still only loses this file.
    try
    {
        if (!json.is_object() || !json.contains("maps") || !json["maps"].is_array())
        {
            Log::Warning("Input: " + source + ": an action set needs a \"maps\" list");
            return nullptr;
        }
        auto asset = std::make_shared<InputActionAsset>();
        AssetReader reader{source, {}};
        asset->name = reader.Text(json, "name", source);
        for (const auto& jm : json["maps"])
        {
            if (!jm.is_object() || !jm.contains("name") || !jm["name"].is_string())
            {
                reader.where = "maps";
                reader.Warn("a map needs a name; skipped");
                continue;
            }
            auto& map = asset->maps_.emplace_back(std::make_unique<InputActionMap>(jm["name"].get<std::string>()));
            if (!jm.contains("actions") || !jm["actions"].is_array())
                continue;
            for (const auto& ja : jm["actions"])
            {
                // Reset for each action, because the previous pass left that action's name in the
                // place text.
                reader.where = map->name();
                if (!ja.is_object() || !ja.contains("name") || !ja["name"].is_string())
                {
                    reader.Warn("an action needs a name; skipped");
                    continue;
                }
                InputAction& a = map->AddAction(ja["name"].get<std::string>());
                reader.where = map->name() + "/" + a.name;
                std::string type = reader.Text(ja, "type", "Button");
                a.type = type == "Value"         ? InputActionType::Value
                         : type == "PassThrough" ? InputActionType::PassThrough
                                                 : InputActionType::Button;
                if (type != "Value" && type != "PassThrough" && type != "Button")
                    reader.Warn("unknown action type " + type + "; Button used");
                // The default depends on the type just read: Button actions give a button value,
                // others an Axis. A Value action on a stick has to name Vector2 to keep its y.
                std::string kind = reader.Text(ja, "valueKind", a.type == InputActionType::Button ? "Button" : "Axis");
                a.valueKind = kind == "Vector2" ? InputValueKind::Vector2
                              : kind == "Axis"  ? InputValueKind::Axis
                                                : InputValueKind::Button;
                a.initialStateCheck = reader.Flag(ja, "initialStateCheck", false);
                if (ja.contains("pressPoint"))
                {
                    double d = 0;
                    // The lower bound keeps a resting control from counting as pressed, since
                    // Evaluate tests mag >= pressPoint and 0 >= 0 would hold.
                    if (ReadNumber(ja["pressPoint"], d))
                        a.pressPoint = static_cast<float>(std::clamp(d, 0.001, 1.0));
                    else
                        reader.Warn("pressPoint must be a number, got " + ja["pressPoint"].dump());
                }
                if (!ja.contains("bindings") || !ja["bindings"].is_array())
                    continue;
                for (const auto& jb : ja["bindings"])
                    if (auto b = reader.Binding(jb))
                        a.bindings.push_back(std::move(*b));
            }
        }
        return asset;
    }
    catch (const std::exception& e)
    {
        Log::Warning("Input: " + source + ": bad value (" + e.what() + "); the action set is not used");
        return nullptr;
    }
}

InputActionMap* InputActionAsset::FindActionMap(const std::string& name)
{
    for (auto& m : maps_)
        if (m->name() == name)
            return m.get();
    return nullptr;
}

// The name is split at its first slash: Player/Move looks for Move in the map Player and does not
// fall back to other maps. A bare name takes the first match in map order, so an action name used
// in several maps needs the long form.
InputAction* InputActionAsset::FindAction(const std::string& name)
{
    if (auto slash = name.find('/'); slash != std::string::npos)
    {
        InputActionMap* m = FindActionMap(name.substr(0, slash));
        return m ? m->FindAction(name.substr(slash + 1)) : nullptr;
    }
    for (auto& m : maps_)
        if (InputAction* a = m->FindAction(name))
            return a;
    return nullptr;
}

// Maps that are already enabled are left as they are, so their actions keep their current state.
void InputActionAsset::Enable()
{
    for (auto& m : maps_)
        m->Enable();
}

void InputActionAsset::Disable()
{
    for (auto& m : maps_)
        m->Disable();
}
} // namespace engine
