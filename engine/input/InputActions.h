#pragma once
// Action maps over the input module's device state, loaded from content/input/*.json.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/input/InputState.h"
#include "engine/math/Vector2.h"

namespace engine
{
class InputAction;
class InputActionMap;

/// Button: pressed past the press point; Value: a continuous value with start/cancel around zero;
/// PassThrough: performed on every change, never started or cancelled.
enum class InputActionType
{
    Button,
    Value,
    PassThrough
};

/// What an action yields; a float is carried as the x of a pair (an axis bound to a 2-D source reads its x).
enum class InputValueKind
{
    Button,
    Axis,
    Vector2
};

/// A list of callbacks on one action phase; Add returns an id for Remove.
class InputActionCallback
{
  public:
    using Fn = std::function<void(InputAction&)>;
    int Add(Fn fn);
    void Remove(int id);
    void Invoke(InputAction& action) const;

  private:
    std::vector<std::pair<int, Fn>> fns_;
    int nextId_ = 1;
};

/// One readable control of a device: "Keyboard/W", "Mouse/delta/up", "Gamepad/leftStick/x",
/// "Gamepad/rightTrigger", "Gamepad/dpad/up", "Touch/primary/position".
struct InputControlPath
{
    enum class Device
    {
        None,
        Keyboard,
        Mouse,
        Gamepad,
        Touch
    };
    enum class Part
    {
        Whole,
        X,
        Y,
        Up,
        Down,
        Left,
        Right
    };
    Device device = Device::None;
    std::string element; ///< key name, or the device's element ("delta", "leftStick", "buttonSouth")
    Part part = Part::Whole;
    KeyCode key = KeyCode::None;

    /// False when the text names no control we know.
    static bool Parse(const std::string& text, InputControlPath& out);
    /// The control's value in this state: scalars in x.
    Vector2 Read(const InputState& state) const;
};

/// A value processor: "axisDeadzone(min=0.005,max=1)", "stickDeadzone(min=0.125,max=0.925)",
/// "scale(factor=2)", "invert".
struct InputProcessor
{
    enum class Kind
    {
        AxisDeadzone,
        StickDeadzone,
        Scale,
        Invert
    };
    Kind kind = Kind::Scale;
    float a = 1.0f; ///< min or factor
    float b = 1.0f; ///< max

    /// Parses a ';'-separated list; unknown entries are reported through `error` and skipped.
    static std::vector<InputProcessor> ParseList(const std::string& text, std::string& error);
    Vector2 Apply(Vector2 v, bool vector) const;
};

/// A direct control or a composite of parts (2-D vector: up/down/left/right; 1-D axis: negative/positive).
struct InputBinding
{
    enum class Kind
    {
        Control,
        Vector2Composite,
        AxisComposite
    };
    /// Digital normalised: parts are 0/1 and the vector is normalised; digital: 0/1, not normalised;
    /// analog: each part gives its own value.
    enum class Mode
    {
        DigitalNormalized,
        Digital,
        Analog
    };
    struct Part
    {
        std::vector<InputControlPath> controls; ///< strongest wins
        std::vector<InputProcessor> processors;
    };

    Kind kind = Kind::Control;
    Mode mode = Mode::DigitalNormalized;
    InputControlPath control;               ///< Control
    Part up, down, left, right;             ///< Vector2Composite
    Part negative, positive;                ///< AxisComposite
    std::vector<InputProcessor> processors; ///< on the binding's result
    bool vectorValued = false;              ///< the binding yields a pair (stick, delta, 2-D composite)

    Vector2 Read(const InputState& state) const;
};

/// A named action with its bindings and its state for the current frame.
class InputAction
{
  public:
    std::string name;
    InputActionType type = InputActionType::Button;
    InputValueKind valueKind = InputValueKind::Button;
    bool initialStateCheck = false; ///< takes the controls' state when enabled
    float pressPoint = 0.5f;
    std::vector<InputBinding> bindings;

    InputActionCallback started;
    InputActionCallback performed;
    InputActionCallback canceled;

    template <class T> T ReadValue() const;

    bool IsPressed() const { return enabled_ && pressed_; }
    bool WasPressedThisFrame() const;
    bool WasReleasedThisFrame() const;
    /// Performed at least once in this frame.
    bool triggered() const;
    bool enabled() const { return enabled_; }
    /// Actuation of the strongest binding, 0..1 for buttons.
    float magnitude() const { return value_.magnitude(); }

  private:
    friend class InputActionMap;
    enum class Phase
    {
        Waiting,
        Started,
        Performed
    };
    void Enable(const InputState& state);
    void Disable(const InputState& state);
    void Evaluate(const InputState& state);
    Vector2 ReadBindings(const InputState& state) const;

    bool enabled_ = false;
    bool blockedUntilRelease_ = false; // held when enabled without an initial state check
    bool pressed_ = false;
    Phase phase_ = Phase::Waiting;
    Vector2 value_;
    std::uint64_t pressedFrame_ = 0;
    std::uint64_t releasedFrame_ = 0;
    std::uint64_t performedFrame_ = 0;
};

template <> inline float InputAction::ReadValue<float>() const { return enabled_ ? value_.x : 0.0f; }
template <> inline Vector2 InputAction::ReadValue<Vector2>() const { return enabled_ ? value_ : Vector2{}; }

/// A named group of actions enabled and disabled together. Enabled maps follow the input module's
/// frames; a map outlives nothing it reads.
class InputActionMap
{
  public:
    explicit InputActionMap(std::string name) : name_(std::move(name)) {}
    ~InputActionMap();
    InputActionMap(const InputActionMap&) = delete;
    InputActionMap& operator=(const InputActionMap&) = delete;

    const std::string& name() const { return name_; }
    void Enable();
    void Disable();
    bool enabled() const { return enabled_; }
    InputAction* FindAction(const std::string& name);
    const std::vector<std::unique_ptr<InputAction>>& actions() const { return actions_; }
    InputAction& AddAction(std::string name);

    /// Input module hook: re-reads every enabled map after a change of device state.
    static void EvaluateEnabled(const InputState& state);

  private:
    std::string name_;
    std::vector<std::unique_ptr<InputAction>> actions_;
    bool enabled_ = false;
};

/// A set of action maps from one JSON file.
class InputActionAsset
{
  public:
    std::string name;

    /// Reads a content path ("input/QuorvaneInputActions"); null with a log line when missing or bad.
    static std::shared_ptr<InputActionAsset> Load(const std::string& path);
    /// Builds from JSON; `source` names the file in log lines. Bad actions or bindings are logged and skipped.
    static std::shared_ptr<InputActionAsset> FromJson(const nlohmann::json& json, const std::string& source);

    InputActionMap* FindActionMap(const std::string& name);
    /// "Map/Action" or an action name searched in every map.
    InputAction* FindAction(const std::string& name);
    void Enable();
    void Disable();
    const std::vector<std::unique_ptr<InputActionMap>>& maps() const { return maps_; }

  private:
    std::vector<std::unique_ptr<InputActionMap>> maps_;
};
} // namespace engine
