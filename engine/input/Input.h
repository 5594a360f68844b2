#pragma once
// Contract between the input module and its readers (interface widgets, game code, tools).
#include <string>
#include <vector>

#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace engine
{
/// Keys by name ("W", "Space", "LeftShift", "Escape", "F1", "Alpha1", "UpArrow", ...).
enum class KeyCode
{
    None,
    A,
    B,
    C,
    D,
    E,
    F,
    G,
    H,
    I,
    J,
    K,
    L,
    M,
    N,
    O,
    P,
    Q,
    R,
    S,
    T,
    U,
    V,
    W,
    X,
    Y,
    Z,
    Alpha0,
    Alpha1,
    Alpha2,
    Alpha3,
    Alpha4,
    Alpha5,
    Alpha6,
    Alpha7,
    Alpha8,
    Alpha9,
    Space,
    Return,
    Escape,
    Tab,
    Backspace,
    Delete,
    LeftShift,
    RightShift,
    LeftControl,
    RightControl,
    LeftAlt,
    RightAlt,
    UpArrow,
    DownArrow,
    LeftArrow,
    RightArrow,
    PageUp,
    PageDown,
    Home,
    End,
    Insert,
    F1,
    F2,
    F3,
    F4,
    F5,
    F6,
    F7,
    F8,
    F9,
    F10,
    F11,
    F12,
    Keypad0,
    Keypad1,
    Keypad2,
    Keypad3,
    Keypad4,
    Keypad5,
    Keypad6,
    Keypad7,
    Keypad8,
    Keypad9,
    KeypadPlus,
    KeypadMinus,
    Minus,
    Equals,
    Comma,
    Period,
    Slash,
    Mouse0,
    Mouse1,
    Mouse2,
    Count
};

enum class TouchPhase
{
    Began,
    Moved,
    Stationary,
    Ended,
    Canceled
};

struct Touch
{
    int fingerId = 0;
    Vector2 position; ///< screen points, origin lower-left
    Vector2 deltaPosition;
    TouchPhase phase = TouchPhase::Began;
};

/// The pointer's lock (relative motion, held in the window) and visibility; the input module applies them at
/// the start of each frame.
struct Cursor
{
    static inline bool locked = false;
    static inline bool visible = true;
};

/// The legacy polled input: keys, mouse, touches, tilt and the named axes. Filled by the input module each
/// frame (from SDL, or from injected events in tests and replays).
class Input
{
  public:
    static bool GetKey(KeyCode key);
    static bool GetKeyDown(KeyCode key); ///< pressed this frame
    static bool GetKeyUp(KeyCode key);   ///< released this frame
    static bool GetMouseButton(int button);
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButtonUp(int button);
    static Vector2 mousePosition(); ///< screen points, origin lower-left
    static Vector2 mouseScrollDelta();
    /// Whether a mouse is attached. SDL cannot list mice, so this means a real mouse event has been seen
    /// since the input module started; gamepad look stays available until then.
    static bool mousePresent();
    /// "Horizontal", "Vertical", "Mouse X", "Mouse Y", "Mouse ScrollWheel"; 0 for an unknown name.
    static float GetAxis(const std::string& name);
    static float GetAxisRaw(const std::string& name);
    static int touchCount();
    static Touch GetTouch(int index);
    static Vector3 acceleration(); ///< tilt, in g
    static KeyCode KeyFromName(const std::string& name);
    static std::string KeyName(KeyCode key);
};
} // namespace engine
