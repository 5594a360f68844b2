/*
 * Gathers input from SDL, injected events and replay files, and turns it into one device state per
 * frame. BeginFrame drives it: it clears the per-frame values, takes the injected or replayed
 * events, polls SDL, and passes everything through ApplyAll, which records each event and applies
 * it to state_. Listeners see SDL events, real or synthesized, before the state changes. During a
 * replay, injected events and live device input are kept out of the state, though SDL is still
 * polled for quit, controllers and listeners.
 */
#include "engine/input/InputModule.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "engine/input/InputActions.h"
#include "engine/reflect/JsonText.h"
#include "engine/runtime/Log.h"
#include "engine/runtime/Runtime.h"
#include "engine/runtime/Screen.h"
#include "engine/runtime/Time.h"

namespace engine
{
namespace
{
// The most recently constructed module; the destructor clears it only if it still points to that
// module.
InputModule* gActive = nullptr;

// Classic smoothing of the key axes: units per second toward the target and back to rest.
constexpr float kAxisSensitivity = 3.0f;
// At 60 frames a second a rate of 3 moves the axis 0.05 a frame, so a full swing from 0 to 1 takes
// 20 frames, a third of a second.
constexpr float kAxisGravity = 3.0f;

// Keys outside the letter and digit runs, which are converted by arithmetic. Both directions
// search this one table, so an entry added here works for polling and for synthesized events.
const std::pair<KeyCode, SDL_Keycode> kSdlKeys[] = {
    {KeyCode::Space, SDLK_SPACE},
    {KeyCode::Return, SDLK_RETURN},
    {KeyCode::Escape, SDLK_ESCAPE},
    {KeyCode::Tab, SDLK_TAB},
    {KeyCode::Backspace, SDLK_BACKSPACE},
    {KeyCode::Delete, SDLK_DELETE},
    {KeyCode::LeftShift, SDLK_LSHIFT},
    {KeyCode::RightShift, SDLK_RSHIFT},
    {KeyCode::LeftControl, SDLK_LCTRL},
    {KeyCode::RightControl, SDLK_RCTRL},
    {KeyCode::LeftAlt, SDLK_LALT},
    {KeyCode::RightAlt, SDLK_RALT},
    {KeyCode::UpArrow, SDLK_UP},
    {KeyCode::DownArrow, SDLK_DOWN},
    {KeyCode::LeftArrow, SDLK_LEFT},
    {KeyCode::RightArrow, SDLK_RIGHT},
    {KeyCode::PageUp, SDLK_PAGEUP},
    {KeyCode::PageDown, SDLK_PAGEDOWN},
    {KeyCode::Home, SDLK_HOME},
    {KeyCode::End, SDLK_END},
    {KeyCode::Insert, SDLK_INSERT},
    {KeyCode::F1, SDLK_F1},
    {KeyCode::F2, SDLK_F2},
    {KeyCode::F3, SDLK_F3},
    {KeyCode::F4, SDLK_F4},
    {KeyCode::F5, SDLK_F5},
    {KeyCode::F6, SDLK_F6},
    {KeyCode::F7, SDLK_F7},
    {KeyCode::F8, SDLK_F8},
    {KeyCode::F9, SDLK_F9},
    {KeyCode::F10, SDLK_F10},
    {KeyCode::F11, SDLK_F11},
    {KeyCode::F12, SDLK_F12},
    {KeyCode::Keypad0, SDLK_KP_0},
    {KeyCode::Keypad1, SDLK_KP_1},
    {KeyCode::Keypad2, SDLK_KP_2},
    {KeyCode::Keypad3, SDLK_KP_3},
    {KeyCode::Keypad4, SDLK_KP_4},
    {KeyCode::Keypad5, SDLK_KP_5},
    {KeyCode::Keypad6, SDLK_KP_6},
    {KeyCode::Keypad7, SDLK_KP_7},
    {KeyCode::Keypad8, SDLK_KP_8},
    {KeyCode::Keypad9, SDLK_KP_9},
    {KeyCode::KeypadPlus, SDLK_KP_PLUS},
    {KeyCode::KeypadMinus, SDLK_KP_MINUS},
    {KeyCode::Minus, SDLK_MINUS},
    {KeyCode::Equals, SDLK_EQUALS},
    {KeyCode::Comma, SDLK_COMMA},
    {KeyCode::Period, SDLK_PERIOD},
    {KeyCode::Slash, SDLK_SLASH},
};

// Letters and digits rely on both enums keeping them in unbroken runs: SDLK_c is 2 past SDLK_a and
// becomes the code 2 past KeyCode::A. Keys with no counterpart give None, which TranslateSdl
// drops.
KeyCode FromSdlKey(SDL_Keycode sym)
{
    if (sym >= SDLK_a && sym <= SDLK_z)
        return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (sym - SDLK_a));
    if (sym >= SDLK_0 && sym <= SDLK_9)
        return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + (sym - SDLK_0));
    for (const auto& [key, sdl] : kSdlKeys)
        if (sdl == sym)
            return key;
    return KeyCode::None;
}

// The inverse of FromSdlKey. SDLK_UNKNOWN tells ToSdlEvent that no SDL event can be made for the
// key.
SDL_Keycode ToSdlKey(KeyCode key)
{
    int k = static_cast<int>(key);
    if (key >= KeyCode::A && key <= KeyCode::Z)
        return SDLK_a + (k - static_cast<int>(KeyCode::A));
    if (key >= KeyCode::Alpha0 && key <= KeyCode::Alpha9)
        return SDLK_0 + (k - static_cast<int>(KeyCode::Alpha0));
    for (const auto& [code, sdl] : kSdlKeys)
        if (code == key)
            return sdl;
    return SDLK_UNKNOWN;
}

// SDL numbers the buttons left 1, middle 2, right 3; ours are left 0, right 1, middle 2.
int FromSdlButton(Uint8 b)
{
    switch (b)
    {
    case SDL_BUTTON_LEFT:
        return 0;
    case SDL_BUTTON_RIGHT:
        return 1;
    case SDL_BUTTON_MIDDLE:
        return 2;
    // Extra buttons have no number of ours; TranslateSdl drops the event on -1.
    default:
        return -1;
    }
}
Uint8 ToSdlButton(int b) { return b == 0 ? SDL_BUTTON_LEFT : b == 1 ? SDL_BUTTON_RIGHT : SDL_BUTTON_MIDDLE; }

// SDL measures y down from the top, screen points go up from the bottom: with a height of 720, y
// 100 becomes 620.
Vector2 FromSdlPoint(float x, float y) { return {x, static_cast<float>(Screen::height) - y}; }

float AxisFromSdl(GamepadAxis axis, Sint16 raw)
{
    // Sint16 reaches -32768, which divided by 32767 falls just below -1, hence the clamp.
    float v = Mathf::Clamp(static_cast<float>(raw) / 32767.0f, -1.0f, 1.0f);
    // SDL's stick y grows downward; ours grows upward.
    return axis == GamepadAxis::LeftStickY || axis == GamepadAxis::RightStickY ? -v : v;
}

// Picks the events after which ApplyAll evaluates the actions at once. Motion, wheel, axis, tilt
// and text wait for the evaluation at the end of BeginFrame.
bool IsDiscrete(const InputEvent& e)
{
    return e.type == InputEvent::Type::Key || e.type == InputEvent::Type::MouseButton ||
           e.type == InputEvent::Type::GamepadButton || e.type == InputEvent::Type::Touch;
}

// Events for every held control of the chosen devices: ones that let it go (to rest), or ones that
// press it again (to restore the state, as a recording's first frame does).
void HeldEvents(const InputState& s, bool keyboardMouse, bool gamepad, bool restore, std::vector<InputEvent>& out)
{
    if (keyboardMouse)
    {
        // Keys and mouse buttons share this table, and index 0 is left out. From Mouse0 on, an
        // entry must go out as a MouseButton event, numbered by its distance from Mouse0.
        for (std::size_t i = 1; i < s.keys.size(); ++i)
            if (s.keys[i].held)
            {
                InputEvent e;
                e.type = InputEvent::Type::Key;
                e.key = static_cast<KeyCode>(i);
                e.down = restore;
                if (e.key >= KeyCode::Mouse0)
                {
                    e.type = InputEvent::Type::MouseButton;
                    e.button = static_cast<int>(i) - static_cast<int>(KeyCode::Mouse0);
                }
                out.push_back(e);
            }
        // Touches are only let go, as Canceled at their last position, and are not written when
        // restoring. Those already ended need nothing, since AdvanceTouches removes them.
        for (const Touch& t : s.touches)
            if (!restore && t.phase != TouchPhase::Ended && t.phase != TouchPhase::Canceled)
            {
                InputEvent e;
                e.type = InputEvent::Type::Touch;
                e.fingerId = t.fingerId;
                e.phase = TouchPhase::Canceled;
                e.position = t.position;
                out.push_back(e);
            }
    }
    if (gamepad)
    {
        // An axis counts as held when it is not exactly 0. Letting go sends 0; restoring sends the
        // current value.
        for (std::size_t i = 0; i < s.axes.size(); ++i)
            if (s.axes[i] != 0.0f)
            {
                InputEvent e;
                e.type = InputEvent::Type::GamepadAxis;
                e.axis = static_cast<GamepadAxis>(i);
                e.value = restore ? s.axes[i] : 0.0f;
                out.push_back(e);
            }
        for (std::size_t i = 0; i < s.padButtons.size(); ++i)
            if (s.padButtons[i].held)
            {
                InputEvent e;
                e.type = InputEvent::Type::GamepadButton;
                e.padButton = static_cast<GamepadButton>(i);
                e.down = restore;
                out.push_back(e);
            }
    }
}

// The SDL form of an injected or replayed event, for listeners; false when SDL has none we can make.
bool ToSdlEvent(const InputEvent& e, SDL_Event& out)
{
    // SDL_Event is a union, so it is zeroed first to keep fields not set below from carrying over
    // from an earlier event.
    SDL_zero(out);
    out.common.timestamp = SDL_GetTicks();
    switch (e.type)
    {
    case InputEvent::Type::Key:
        out.type = e.down ? SDL_KEYDOWN : SDL_KEYUP;
        out.key.state = e.down ? SDL_PRESSED : SDL_RELEASED;
        out.key.keysym.sym = ToSdlKey(e.key);
        out.key.keysym.scancode = SDL_GetScancodeFromKey(out.key.keysym.sym);
        return out.key.keysym.sym != SDLK_UNKNOWN;
    case InputEvent::Type::MouseMove:
        out.type = SDL_MOUSEMOTION;
        out.motion.x = static_cast<Sint32>(std::lround(e.position.x));
        // Undoes FromSdlPoint: y is measured from the top again, and the vertical motion changes
        // sign with it.
        out.motion.y = static_cast<Sint32>(std::lround(static_cast<float>(Screen::height) - e.position.y));
        out.motion.xrel = static_cast<Sint32>(std::lround(e.delta.x));
        out.motion.yrel = static_cast<Sint32>(std::lround(-e.delta.y));
        return true;
    case InputEvent::Type::MouseButton:
        out.type = e.down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
        out.button.button = ToSdlButton(e.button);
        out.button.state = e.down ? SDL_PRESSED : SDL_RELEASED;
        out.button.clicks = 1;
        return true;
    case InputEvent::Type::Wheel:
        out.type = SDL_MOUSEWHEEL;
        out.wheel.preciseX = e.delta.x;
        out.wheel.preciseY = e.delta.y;
        // The whole-number fields drop the fraction: half a notch gives 0 here and 0.5 in
        // preciseY.
        out.wheel.x = static_cast<Sint32>(e.delta.x);
        out.wheel.y = static_cast<Sint32>(e.delta.y);
        out.wheel.direction = SDL_MOUSEWHEEL_NORMAL;
        return true;
    case InputEvent::Type::Touch:
    {
        if (e.phase == TouchPhase::Stationary)
            return false;
        // SDL has no separate cancel event for fingers, so both Ended and Canceled become a finger
        // up.
        out.type = e.phase == TouchPhase::Began   ? SDL_FINGERDOWN
                   : e.phase == TouchPhase::Moved ? SDL_FINGERMOTION
                                                  : SDL_FINGERUP;
        out.tfinger.fingerId = e.fingerId;
        // SDL finger positions are fractions of the window, so y 540 of 720 becomes 0.25 from the
        // top. The minimum of 1 avoids dividing by zero while the screen has no size.
        float w = static_cast<float>(std::max(1, Screen::width));
        float h = static_cast<float>(std::max(1, Screen::height));
        out.tfinger.x = e.position.x / w;
        out.tfinger.y = 1.0f - e.position.y / h;
        return true;
    }
    case InputEvent::Type::Text:
        out.type = SDL_TEXTINPUT;
        SDL_strlcpy(out.text.text, e.text.c_str(), sizeof(out.text.text));
        return !e.text.empty();
    // Gamepad and tilt events get no SDL form, so listeners do not see injected or replayed ones.
    default:
        return false;
    }
}
} // namespace

InputModule::InputModule(bool headless) : headless_(headless)
{
    // Set before the headless return, so a headless module is found through Active as well.
    gActive = this;
    if (headless_)
        return;
    // Present controllers arrive as device-added events at the first poll.
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER | SDL_INIT_SENSOR) == 0)
    {
        // Remembers that the subsystems were started here, so the destructor shuts them down only
        // in that case. A failed start costs only gamepads and sensors; the module still runs.
        sdlOwned_ = true;
        OpenSensors();
    }
    else
        Log::Warning(std::string("Input: no gamepads or sensors: ") + SDL_GetError());
}

InputModule::~InputModule()
{
    // Controllers and sensors are closed before their subsystems shut down, since the handles are
    // not valid afterwards.
    for (auto& [id, pad] : controllers_)
        SDL_GameControllerClose(pad);
    for (SDL_Sensor* s : sensors_)
        SDL_SensorClose(s);
    if (sdlOwned_)
        SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER | SDL_INIT_SENSOR);
    if (gActive == this)
        gActive = nullptr;
}

InputModule* InputModule::Active() { return gActive; }

// Ids count up and are not reused, so an old id cannot remove a later listener.
int InputModule::AddEventListener(EventListener listener)
{
    listeners_.emplace_back(nextListenerId_, std::move(listener));
    return nextListenerId_++;
}

// An unknown id removes nothing.
void InputModule::RemoveEventListener(int id)
{
    std::erase_if(listeners_, [id](const auto& l) { return l.first == id; });
}

// Queued events are applied by the next BeginFrame in the order they were injected. During a
// replay they are dropped, so they cannot disturb the recorded input.
void InputModule::Inject(const InputEvent& event)
{
    if (!replaying_)
        injected_.push_back(event);
}

void InputModule::InjectKey(KeyCode key, bool down)
{
    InputEvent e;
    e.type = InputEvent::Type::Key;
    e.key = key;
    e.down = down;
    Inject(e);
}

void InputModule::InjectMouseMove(Vector2 screenPoint)
{
    InputEvent e;
    e.type = InputEvent::Type::MouseMove;
    e.position = screenPoint;
    // state_ does not move until BeginFrame, so a later move in the same frame is measured from
    // the last injected point. From (0, 0), moves to (10, 0) and (15, 0) give deltas of 10 and 5,
    // which add up to 15.
    e.delta = screenPoint - (injectedMouseSet_ ? injectedMouse_ : state_.mousePosition);
    injectedMouse_ = screenPoint;
    injectedMouseSet_ = true;
    Inject(e);
}

// Reports motion while the pointer position stays where it is, as with a locked cursor.
void InputModule::InjectMouseDelta(Vector2 delta)
{
    InputEvent e;
    e.type = InputEvent::Type::MouseMove;
    e.position = injectedMouseSet_ ? injectedMouse_ : state_.mousePosition;
    e.delta = delta;
    Inject(e);
}

void InputModule::InjectText(const std::string& typed)
{
    // One event holds what one SDL text event can; a longer text comes as several, whole characters each.
    std::size_t at = 0;
    while (at < typed.size())
    {
        std::size_t n = std::min(typed.size() - at, InputEvent::kMaxTextBytes);
        // Moves the cut back while it would fall on a UTF-8 continuation byte (binary 10xxxxxx).
        // With 30 ASCII bytes followed by a two-byte character, n starts at 31, byte 31 is a
        // continuation, and the cut moves to 30; the character goes into the next event.
        while (n > 0 && at + n < typed.size() && (static_cast<unsigned char>(typed[at + n]) & 0xC0) == 0x80)
            --n;
        // Reached only for malformed UTF-8, where a whole chunk has no character boundary.
        // Stopping drops the remaining text; going on would loop forever, since `at` would not
        // advance.
        if (n == 0)
            break;
        InputEvent e;
        e.type = InputEvent::Type::Text;
        e.text = typed.substr(at, n);
        Inject(e);
        at += n;
    }
}

// Buttons are 0 left, 1 right and 2 middle.
void InputModule::InjectMouseButton(int button, bool down)
{
    InputEvent e;
    e.type = InputEvent::Type::MouseButton;
    e.button = button;
    e.down = down;
    Inject(e);
}

void InputModule::InjectScroll(Vector2 notches)
{
    InputEvent e;
    e.type = InputEvent::Type::Wheel;
    e.delta = notches;
    Inject(e);
}

// The value is queued as given; ApplyInputEvent clamps it to the range of the axis.
void InputModule::InjectGamepadAxis(GamepadAxis axis, float value)
{
    InputEvent e;
    e.type = InputEvent::Type::GamepadAxis;
    e.axis = axis;
    e.value = value;
    Inject(e);
}

void InputModule::InjectGamepadButton(GamepadButton button, bool down)
{
    InputEvent e;
    e.type = InputEvent::Type::GamepadButton;
    e.padButton = button;
    e.down = down;
    Inject(e);
}

// A finger must start with Began: ApplyInputEvent ignores other phases for a finger it does not
// know.
void InputModule::InjectTouch(int fingerId, TouchPhase phase, Vector2 screenPoint)
{
    InputEvent e;
    e.type = InputEvent::Type::Touch;
    e.fingerId = fingerId;
    e.phase = phase;
    e.position = screenPoint;
    Inject(e);
}

// The value is in g and stays in state_ until the next tilt event.
void InputModule::InjectTilt(Vector3 g)
{
    InputEvent e;
    e.type = InputEvent::Type::Tilt;
    e.tilt = g;
    Inject(e);
}

bool InputModule::StartRecording(const std::string& path, const RecordedSession* session)
{
    // Ends a running recording first, so that it gets its "end" line before record_ is opened
    // again. This happens even if the new file then fails to open.
    StopRecording();
    record_.open(path, std::ios::out | std::ios::trunc);
    if (!record_)
    {
        Log::Error("Input: cannot write the recording " + path);
        return false;
    }
    recordFrame_ = 0;
    // Frame times are written only when the session asks for them; without a session there are
    // none.
    recordTimes_ = session && session->perFrameTimes();
    // Has to be the first line: StartReplay takes a session only from the first line that is not
    // blank.
    if (session)
        record_ << session->ToJson().dump() << '\n';
    // What is already held goes in first, so a replay starts from the same state.
    std::vector<InputEvent> held;
    InputEvent at;
    at.type = InputEvent::Type::MouseMove;
    at.position = state_.mousePosition;
    held.push_back(at);
    HeldEvents(state_, true, true, true, held);
    // These lines bypass ApplyAll because the state already holds them. The next BeginFrame also
    // records as frame 0, so on replay they are applied just ahead of its events.
    for (const InputEvent& e : held)
        record_ << e.ToJson(0).dump() << '\n';
    return true;
}

void InputModule::StopRecording()
{
    if (!record_.is_open())
        return;
    // Stores the number of frames recorded, so idle frames after the last event are replayed too.
    // Nothing is written when no recording is open.
    record_ << nlohmann::json{{"end", {{"frames", recordFrame_}}}}.dump() << '\n';
    record_.close();
    if (!record_)
        Log::Error("Input: the end of the recording could not be written");
}

bool InputModule::StartReplay(const std::string& path)
{
    // A file that cannot be opened returns before anything is cleared, leaving a replay already in
    // progress as it was.
    std::ifstream in(path);
    if (!in)
    {
        Log::Error("Input: cannot read the replay " + path);
        return false;
    }
    replay_.clear();
    replaySession_.reset();
    replayTimes_.clear();
    replayLength_.reset();
    std::string text;
    int lineNo = 0;
    bool first = true;
    while (std::getline(in, text))
    {
        // Blank lines are counted too, so that warnings give the line number an editor shows.
        ++lineNo;
        if (text.find_first_not_of(" \t\r") == std::string::npos)
            continue;
        nlohmann::json line;
        std::string parseError;
        const bool isObject = JsonText::Parse(text, line, parseError) && line.is_object();
        std::string error;
        if (first && isObject && line.contains("session"))
        {
            first = false;
            replaySession_ = RecordedSession::FromJson(line, error);
            if (!replaySession_)
            {
                // Without its own map, seed and times the file cannot repeat its session.
                Log::Error("Input: replay " + path + ": " + error);
                replay_.clear();
                return false;
            }
            continue;
        }
        first = false;
        if (isObject && line.contains("dt"))
        {
            // A missing "frame" becomes a null value, which fails the unsigned test below, so the
            // line is skipped with a warning.
            const nlohmann::json& f = line.contains("frame") ? line["frame"] : nlohmann::json();
            const nlohmann::json& dt = line["dt"];
            // The recorder writes one time a frame, in order: a frame past the next one is a damaged file, and
            // taking it would make room for every frame up to it.
            if (f.is_number_unsigned() && dt.is_number() && dt.get<double>() >= 0.0 && dt.get<double>() <= 1.0 &&
                f.get<std::uint64_t>() <= replayTimes_.size())
            {
                const std::uint64_t frame = f.get<std::uint64_t>();
                // After three times the next frame is 3: frame 3 is appended, frame 1 replaces its
                // earlier time, and frame 7 is refused. The list therefore has no gaps and can be
                // indexed by frame.
                if (frame == replayTimes_.size())
                    replayTimes_.push_back(dt.get<float>());
                else
                    replayTimes_[frame] = dt.get<float>();
            }
            else
                Log::Warning("Input: replay " + path + " line " + std::to_string(lineNo) +
                             " skipped: bad or out-of-order frame time");
            continue;
        }
        if (isObject && line.contains("end"))
        {
            const nlohmann::json& end = line["end"];
            if (end.is_object() && end.contains("frames") && end["frames"].is_number_unsigned())
                replayLength_ = end["frames"].get<std::uint64_t>();
            else
                Log::Warning("Input: replay " + path + " line " + std::to_string(lineNo) + " skipped: bad end");
            continue;
        }
        std::uint64_t frame = 0;
        std::optional<InputEvent> e;
        // Valid JSON that is not an object also goes to FromJson, which refuses it for having no
        // frame number. One bad line is skipped and the rest still loads.
        if (parseError.empty())
            e = InputEvent::FromJson(line, frame, error);
        else
            error = parseError;
        if (!e)
        {
            Log::Warning("Input: replay " + path + " line " + std::to_string(lineNo) + " skipped: " + error);
            continue;
        }
        replay_.emplace_back(frame, *e);
    }
    // BeginFrame stops at the first event of a later frame, so the list must be ordered. The sort
    // is stable because events within a frame must keep their order, such as a press before its
    // release.
    std::stable_sort(replay_.begin(), replay_.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    // The replay lasts as long as the longest of its sources: a last event in frame 40 gives 41
    // frames, 50 frame times raise that to 50, and an "end" line of 60 raises it to 60.
    replayEnd_ = std::max<std::uint64_t>(replay_.empty() ? 0 : replay_.back().first + 1, replayTimes_.size());
    if (replayLength_)
        replayEnd_ = std::max(replayEnd_, *replayLength_);
    // Live state is let go first, so the replay starts from rest like the recording did.
    std::vector<InputEvent> rest;
    HeldEvents(state_, true, true, false, rest);
    // Each insertion goes to the very front, so walking backwards keeps the order of `rest`. The
    // releases end up ahead of the recording's own frame 0 events, which then press what was held
    // when it began.
    for (auto it = rest.rbegin(); it != rest.rend(); ++it)
        replay_.insert(replay_.begin(), {0, *it});
    // Events still waiting from before the replay must not mix with its first frame.
    injected_.clear();
    injectedMouseSet_ = false;
    replayNext_ = 0;
    replayFrame_ = 0;
    replaying_ = true;
    return true;
}

void InputModule::StopReplay()
{
    replaying_ = false;
    replay_.clear();
    replayNext_ = 0;
}

std::optional<float> InputModule::ReplayFrameTime() const
{
    // BeginFrame advances replayFrame_, so the time for a frame has to be asked for before its
    // BeginFrame. There is no value outside a replay or when the file holds no time for the frame.
    if (!replaying_ || replayFrame_ >= replayTimes_.size())
        return std::nullopt;
    return replayTimes_[replayFrame_];
}

void InputModule::BeginFrame()
{
    // The frame number goes up first because ApplyInputEvent stamps presses and releases with it.
    // The mouse and scroll deltas are sums for one frame and start again from zero.
    ++state_.frame;
    state_.mouseDelta = {};
    state_.scrollDelta = {};
    AdvanceTouches();

    std::vector<InputEvent> events;
    if (replaying_)
    {
        // Takes every event due by this frame. The position in the list only moves forward, so an
        // event is played once.
        while (replayNext_ < replay_.size() && replay_[replayNext_].first <= replayFrame_)
            events.push_back(replay_[replayNext_++].second);
        ++replayFrame_;
    }
    else
        events.swap(injected_);
    injected_.clear();
    // From here the pointer position comes from state_ again. Anything a listener injects during
    // the delivery below lands in the emptied queue and waits for the next frame.
    injectedMouseSet_ = false;

    SDL_Event synth;
    // Must run before PollSdl appends to `events`: it delivers the real SDL events itself, and
    // listeners would get them twice.
    for (const InputEvent& e : events)
        if (!listeners_.empty() && ToSdlEvent(e, synth))
            Deliver(synth);
    // With neither SDL video nor events started, polling and the cursor are skipped, while
    // injected and replayed events still take effect.
    if (SDL_WasInit(SDL_INIT_VIDEO | SDL_INIT_EVENTS))
    {
        ApplyCursor();
        PollSdl(events);
    }

    // Injected or replayed events come first in the list, polled ones after them.
    ApplyAll(events);

    float dt = Time::unscaledDeltaTime;
    auto smooth = [dt](float& v, float raw)
    {
        // At 0.6 with raw -1 and a dt of 0.1, the value snaps to 0 and then moves 0.3 to reach
        // -0.3. With raw 0 it would ease from 0.6 to 0.3.
        if (raw != 0.0f)
        {
            if (v != 0.0f && (raw > 0.0f) != (v > 0.0f))
                v = 0.0f; // snap: reversing starts from rest
            v = Mathf::MoveTowards(v, raw, kAxisSensitivity * dt);
        }
        else
            v = Mathf::MoveTowards(v, 0.0f, kAxisGravity * dt);
    };
    // Read after ApplyAll, so that this frame's events are already in the state.
    smooth(state_.horizontal, Input::GetAxisRaw("Horizontal"));
    smooth(state_.vertical, Input::GetAxisRaw("Vertical"));

    // Covers the changes ApplyAll does not evaluate one by one, and frames with no events at all.
    InputActionMap::EvaluateEnabled(state_);

    if (record_.is_open())
    {
        if (recordTimes_)
            record_ << nlohmann::json{{"frame", recordFrame_}, {"dt", Time::unscaledDeltaTime}}.dump() << '\n';
        // Counts every frame, with or without a time line, because the "end" line reports the
        // total.
        ++recordFrame_;
        // Flushing each frame makes a write error show in the test below and leaves finished
        // frames on disk if the program dies.
        record_.flush();
        if (!record_)
        {
            Log::Error("Input: writing the recording failed; recording stopped");
            // Closes directly instead of calling StopRecording, since the "end" line could not be
            // written either.
            record_.close();
        }
    }
    // replayFrame_ was already advanced, so it now equals the number of frames played: with
    // replayEnd_ at 3, frames 0, 1 and 2 play and the replay ends in the third call.
    if (replaying_ && replayNext_ >= replay_.size() && replayFrame_ >= replayEnd_)
    {
        Log::Info("Input: replay finished");
        StopReplay();
    }
}

// SDL is called only when the wanted setting differs from the last one applied, not on every
// frame.
void InputModule::ApplyCursor()
{
    if (Cursor::locked != cursorLocked_)
    {
        cursorLocked_ = Cursor::locked;
        SDL_SetRelativeMouseMode(cursorLocked_ ? SDL_TRUE : SDL_FALSE);
    }
    if (Cursor::visible != cursorVisible_)
    {
        cursorVisible_ = Cursor::visible;
        SDL_ShowCursor(cursorVisible_ ? SDL_ENABLE : SDL_DISABLE);
    }
}

void InputModule::ApplyAll(const std::vector<InputEvent>& events)
{
    // Each event is copied because its delta may be filled in here.
    for (InputEvent e : events)
    {
        // Resolved before recording, so the file holds a real delta, and against the position left
        // by the previous event in the list.
        if (e.type == InputEvent::Type::MouseMove && std::isnan(e.delta.x))
            e.delta = e.position - state_.mousePosition;
        if (record_.is_open())
            record_ << e.ToJson(recordFrame_).dump() << '\n';
        ApplyInputEvent(state_, e);
        // Button-like changes are seen one by one, so a press and release in one frame still counts.
        if (IsDiscrete(e))
            InputActionMap::EvaluateEnabled(state_);
    }
}

void InputModule::AdvanceTouches()
{
    // An ended touch stays visible for the frame in which it ended and is removed at the start of
    // the next one. The others fall back to Stationary with no movement until a new event arrives.
    std::erase_if(state_.touches,
                  [](const Touch& t) { return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled; });
    for (Touch& t : state_.touches)
    {
        t.phase = TouchPhase::Stationary;
        t.deltaPosition = {};
    }
}

// Because of the copy, a listener removed during delivery may still receive this one event, and
// one added during it starts with the next.
void InputModule::Deliver(const SDL_Event& e)
{
    // A listener may remove itself; walk a copy.
    auto listeners = listeners_;
    for (auto& [id, fn] : listeners)
        fn(e);
}

void InputModule::PollSdl(std::vector<InputEvent>& out)
{
    SDL_Event e;
    while (SDL_PollEvent(&e))
    {
        // Quit and controller changes are handled during a replay as well.
        if (e.type == SDL_QUIT)
        {
            if (Runtime* rt = Runtime::Current())
                rt->RequestQuit();
        }
        else if (e.type == SDL_CONTROLLERDEVICEADDED)
            OpenController(e.cdevice.which);
        else if (e.type == SDL_CONTROLLERDEVICEREMOVED)
            CloseController(e.cdevice.which, out);
        Deliver(e);
        // During a replay listeners still get the live event, but it does not reach the state or a
        // recording.
        if (!replaying_)
            TranslateSdl(e, out);
    }
}

void InputModule::TranslateSdl(const SDL_Event& s, std::vector<InputEvent>& out)
{
    InputEvent e;
    switch (s.type)
    {
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        // The system repeats key-down events while a key is held; only the first one is a change
        // of state.
        if (s.key.repeat)
            return;
        e.type = InputEvent::Type::Key;
        e.key = FromSdlKey(s.key.keysym.sym);
        e.down = s.type == SDL_KEYDOWN;
        if (e.key == KeyCode::None)
            return;
        break;
    case SDL_MOUSEMOTION:
        // SDL also reports touches as mouse events. They are skipped here and in the button and
        // wheel cases, because the finger events already cover them.
        if (s.motion.which == SDL_TOUCH_MOUSEID)
            return;
        e.type = InputEvent::Type::MouseMove;
        e.position = FromSdlPoint(static_cast<float>(s.motion.x), static_cast<float>(s.motion.y));
        // Upward motion is negative in SDL and positive here.
        e.delta = {static_cast<float>(s.motion.xrel), -static_cast<float>(s.motion.yrel)};
        break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        if (s.button.which == SDL_TOUCH_MOUSEID)
            return;
        e.type = InputEvent::Type::MouseButton;
        e.button = FromSdlButton(s.button.button);
        e.down = s.type == SDL_MOUSEBUTTONDOWN;
        if (e.button < 0)
            return;
        break;
    case SDL_MOUSEWHEEL:
    {
        if (s.wheel.which == SDL_TOUCH_MOUSEID)
            return;
        // With reversed scrolling SDL reports the opposite sign; multiplying by -1 makes the
        // direction the same on either setting.
        float flip = s.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
        e.type = InputEvent::Type::Wheel;
        e.delta = {s.wheel.preciseX * flip, s.wheel.preciseY * flip};
        break;
    }
    case SDL_CONTROLLERAXISMOTION:
        // Rejects axes outside our table before the cast. The controller's id is not used, so all
        // pads write to one shared set of axes and buttons.
        if (s.caxis.axis >= static_cast<Uint8>(GamepadAxis::Count))
            return;
        e.type = InputEvent::Type::GamepadAxis;
        e.axis = static_cast<GamepadAxis>(s.caxis.axis); // SDL's axis order is ours
        e.value = AxisFromSdl(e.axis, s.caxis.value);
        break;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
        if (s.cbutton.button >= static_cast<Uint8>(GamepadButton::Count))
            return;
        e.type = InputEvent::Type::GamepadButton;
        e.padButton = static_cast<GamepadButton>(s.cbutton.button); // SDL's button order is ours
        e.down = s.type == SDL_CONTROLLERBUTTONDOWN;
        break;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP:
        e.type = InputEvent::Type::Touch;
        e.fingerId = static_cast<int>(s.tfinger.fingerId);
        e.phase = s.type == SDL_FINGERDOWN ? TouchPhase::Began
                  : s.type == SDL_FINGERUP ? TouchPhase::Ended
                                           : TouchPhase::Moved;
        // Finger positions run from 0 to 1 with y downward: a y of 0.25 on a height of 720 becomes
        // 540.
        e.position = {s.tfinger.x * static_cast<float>(Screen::width),
                      (1.0f - s.tfinger.y) * static_cast<float>(Screen::height)};
        break;
    case SDL_TEXTINPUT:
        // Recorded so a replayed session types the same names into its fields.
        e.type = InputEvent::Type::Text;
        e.text = s.text.text;
        if (e.text.empty())
            return;
        break;
    case SDL_SENSORUPDATE:
        // SDL reports m/s² with +z out of the screen; at rest face up we read (0, 0, -1) g.
        e.type = InputEvent::Type::Tilt;
        e.tilt = Vector3(s.sensor.data[0], s.sensor.data[1], s.sensor.data[2]) * (-1.0f / SDL_STANDARD_GRAVITY);
        break;
    default:
        return;
    }
    out.push_back(e);
}

void InputModule::OpenController(int deviceIndex)
{
    SDL_GameController* pad = SDL_GameControllerOpen(deviceIndex);
    if (!pad)
    {
        Log::Warning(std::string("Input: cannot open gamepad: ") + SDL_GetError());
        return;
    }
    // Controllers are stored by instance id because that is what the removal event carries.
    SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad));
    if (controllers_.count(id))
    {
        SDL_GameControllerClose(pad); // already open: SDL counts opens
        return;
    }
    controllers_[id] = pad;
    Log::Info(std::string("Input: gamepad connected: ") +
              (SDL_GameControllerName(pad) ? SDL_GameControllerName(pad) : "?"));
}

void InputModule::CloseController(std::int32_t instanceId, std::vector<InputEvent>& out)
{
    // A controller that could not be opened has no entry, so its removal changes nothing.
    auto it = controllers_.find(instanceId);
    if (it == controllers_.end())
        return;
    SDL_GameControllerClose(it->second);
    controllers_.erase(it);
    Log::Info("Input: gamepad disconnected");
    // Pads share one state, so its controls are let go only when the last pad is gone. The
    // releases join the polled events and are recorded and applied like them. A replay supplies
    // its own gamepad state and is left alone.
    if (controllers_.empty() && !replaying_)
        HeldEvents(state_, false, true, false, out);
}

void InputModule::OpenSensors()
{
    // Only accelerometers are opened, because TranslateSdl reads every sensor update as tilt. A
    // sensor must be open to send updates; one that fails to open is passed over.
    for (int i = 0; i < SDL_NumSensors(); ++i)
        if (SDL_SensorGetDeviceType(i) == SDL_SENSOR_ACCEL)
            if (SDL_Sensor* s = SDL_SensorOpen(i))
                sensors_.push_back(s);
}

// The runtime takes ownership of the module, whose constructor has already made it the active one.
void InstallInputModule(Runtime& runtime, bool headless) { runtime.AddModule(std::make_unique<InputModule>(headless)); }
} // namespace engine
