#pragma once
#include <cstdint>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/input/InputEvent.h"
#include "engine/input/InputState.h"
#include "engine/input/RecordedSession.h"
#include "engine/runtime/RuntimeModule.h"

union SDL_Event;
struct _SDL_GameController;
struct _SDL_Sensor;

namespace engine
{
class Runtime;

/// Reads the devices once a frame (SDL, injected events or a replay), keeps the state behind Input and
/// the action maps, and hands every SDL event to listeners (window, text entry).
class InputModule : public RuntimeModule
{
  public:
    explicit InputModule(bool headless);
    ~InputModule() override;

    /// The module whose state Input reads; null when none exists.
    static InputModule* Active();

    using EventListener = std::function<void(const SDL_Event&)>;
    /// Called for every SDL event of a frame, real or made from an injected or replayed event.
    int AddEventListener(EventListener listener);
    void RemoveEventListener(int id);

    // Injection for tests: each takes effect at the next BeginFrame, as if SDL had delivered it.
    // Ignored while a replay runs.
    void InjectKey(KeyCode key, bool down);
    void InjectMouseMove(Vector2 screenPoint); ///< the delta is the move from the last position
    void InjectMouseDelta(Vector2 delta);      ///< a move of a locked cursor: the position stays
    void InjectMouseButton(int button, bool down);
    void InjectText(const std::string& typed); ///< characters typed into the focused text field
    void InjectScroll(Vector2 notches);
    void InjectGamepadAxis(GamepadAxis axis, float value);
    void InjectGamepadButton(GamepadButton button, bool down);
    void InjectTouch(int fingerId, TouchPhase phase, Vector2 screenPoint);
    void InjectTilt(Vector3 g);
    void Inject(const InputEvent& event);

    /// Writes every input event from the next frame on, one JSON object a line; false when the file
    /// cannot be opened. Keys and buttons already held are written as frame 0. A session given goes first
    /// as {"session": ...}; when it asks for recorded frame times each frame adds {"frame": n, "dt": s}.
    bool StartRecording(const std::string& path, const RecordedSession* session = nullptr);
    /// Ends the file with {"end": {"frames": n}}, the frames recorded, so a replay runs as long.
    void StopRecording();
    bool recording() const { return record_.is_open(); }
    /// Plays a recorded timeline from the next frame on; live devices are ignored until it ends.
    /// Bad lines are logged and skipped. False when the file cannot be read or its session line is bad.
    bool StartReplay(const std::string& path);
    void StopReplay();
    /// The session line of the replay started last; empty for a file of input alone.
    const std::optional<RecordedSession>& replaySession() const { return replaySession_; }
    /// The recorded time of the frame the replay plays next; empty when that frame has none.
    std::optional<float> ReplayFrameTime() const;
    /// The frames the recording ran, from its end line; empty when it has none.
    std::optional<std::uint64_t> replayLength() const { return replayLength_; }
    bool replaying() const { return replaying_; }

    const InputState& state() const { return state_; }

    void BeginFrame() override;

  private:
    void PollSdl(std::vector<InputEvent>& out);
    void TranslateSdl(const SDL_Event& e, std::vector<InputEvent>& out);
    void OpenController(int deviceIndex);
    void CloseController(std::int32_t instanceId, std::vector<InputEvent>& out);
    void OpenSensors();
    void Deliver(const SDL_Event& e);
    void ApplyAll(const std::vector<InputEvent>& events);
    /// Follows Cursor's lock and visibility on the window.
    void ApplyCursor();
    bool cursorLocked_ = false;
    bool cursorVisible_ = true;
    void AdvanceTouches();

    bool headless_;
    bool sdlOwned_ = false;
    InputState state_;
    std::vector<InputEvent> injected_;
    Vector2 injectedMouse_; // where the queued moves leave the pointer
    bool injectedMouseSet_ = false;
    std::vector<std::pair<int, EventListener>> listeners_;
    int nextListenerId_ = 1;
    std::map<std::int32_t, _SDL_GameController*> controllers_;
    std::vector<_SDL_Sensor*> sensors_;

    std::ofstream record_;
    std::uint64_t recordFrame_ = 0;
    bool recordTimes_ = false;
    bool replaying_ = false;
    std::vector<std::pair<std::uint64_t, InputEvent>> replay_;
    std::size_t replayNext_ = 0;
    std::uint64_t replayFrame_ = 0;
    std::optional<RecordedSession> replaySession_;
    std::vector<std::optional<float>> replayTimes_;
    std::optional<std::uint64_t> replayLength_;
    std::uint64_t replayEnd_ = 0; // the first frame past every event, time and the end line
};

/// Registers the input types and adds the module to the runtime.
void InstallInputModule(Runtime& runtime, bool headless);
} // namespace engine
