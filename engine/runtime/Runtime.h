#pragma once
#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/runtime/RuntimeModule.h"

namespace engine
{
class SceneManager;
class RoutineScheduler;
class InvokeScheduler;

/// Settings a runtime starts with.
struct RuntimeOptions
{
    std::string contentDir; ///< empty: $LAVOURA_CONTENT_DIR, else the build's content folder
    float fixedDeltaTime = 0.02f;
    bool headless = true;
    /// Work handed to another thread is awaited in the frame that asks for its result, so two runs of one
    /// session see it on the same frame (recorded and replayed sessions).
    bool lockstep = false;
};

/// The frame loop and owner of the open scene, the schedulers and the plugged-in modules.
/// One runtime exists at a time; Current() reaches it.
class Runtime
{
  public:
    explicit Runtime(RuntimeOptions options = {});
    ~Runtime();
    Runtime(const Runtime&) = delete;
    Runtime& operator=(const Runtime&) = delete;

    static Runtime* Current();

    /// Plugs a module in; modules run in the order they were added. The runtime owns it.
    template <class M> M* AddModule(std::unique_ptr<M> module)
    {
        M* raw = module.get();
        moduleIndex_[std::type_index(typeid(M))] = raw;
        modules_.push_back(std::move(module));
        return raw;
    }
    template <class M> M* GetModule() const
    {
        auto it = moduleIndex_.find(std::type_index(typeid(M)));
        return it == moduleIndex_.end() ? nullptr : static_cast<M*>(it->second);
    }

    /// One frame of frameSeconds: input, fixed steps, Update, routines and delayed calls, LateUpdate,
    /// render, OnGUI and present, deferred destroys, then a pending scene change.
    void Step(float frameSeconds);

    /// Starts the quit path: OnApplicationQuit on every component, then frames go on while anything
    /// holds the quit (a save in progress). There is no limit while the holders move on; the quit goes
    /// ahead only after maxIdleSeconds of frames in which none of them reported progress.
    void Quit(float frameSeconds = 1.0f / 60.0f, float maxIdleSeconds = 120.0f);
    bool quitting() const { return quitting_; }
    /// Something that must finish before the process may end (a full save) holds the quit.
    void HoldQuit() { ++quitHolds_; }
    void ReleaseQuit()
    {
        if (quitHolds_ > 0)
            --quitHolds_;
    }
    int quitHolds() const { return quitHolds_; }
    /// A holder tells the quit it moved on (one more record written), so the quit keeps waiting.
    void NoteQuitProgress() { ++quitProgress_; }
    /// Asked for by game code (a quit button) or the window; the app loop then calls Quit.
    void RequestQuit() { quitRequested_ = true; }
    bool quitRequested() const { return quitRequested_; }

    /// Tells every component the window gained or lost focus.
    void SetFocus(bool focused);

    SceneManager& scenes() { return *scenes_; }
    RoutineScheduler& routines() { return *routines_; }
    InvokeScheduler& invokes() { return *invokes_; }
    const RuntimeOptions& options() const { return options_; }
    const std::string& contentDir() const { return contentDir_; }

    /// For modules: called for every module, in order.
    void ForEachModule(const std::function<void(RuntimeModule&)>& fn);

  private:
    void RunFixedSteps(float frameSeconds);

    RuntimeOptions options_;
    std::string contentDir_;
    std::vector<std::unique_ptr<RuntimeModule>> modules_;
    std::unordered_map<std::type_index, RuntimeModule*> moduleIndex_;
    std::unique_ptr<SceneManager> scenes_;
    std::unique_ptr<RoutineScheduler> routines_;
    std::unique_ptr<InvokeScheduler> invokes_;
    double fixedAccumulator_ = 0.0;
    bool quitting_ = false;
    bool quitRequested_ = false;
    int quitHolds_ = 0;
    unsigned long quitProgress_ = 0;
};
} // namespace engine
