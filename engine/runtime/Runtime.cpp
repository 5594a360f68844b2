/*
 * Drives the game frame by frame and owns the scenes, schedulers and modules that take part. Step
 * advances the clock in Time, runs as many fixed steps as the accumulated time allows, then takes
 * scene, routines, delayed calls and modules through the phases of one frame. Quit keeps calling
 * Step while work holds the quit. Time and the current runtime are global state, which the
 * constructor sets up.
 */
#include "engine/runtime/Runtime.h"

#include <cstdlib>

#include "engine/content/SceneLoader.h"
#include "engine/runtime/InvokeScheduler.h"
#include "engine/runtime/Log.h"
#include "engine/runtime/RoutineScheduler.h"
#include "engine/runtime/Time.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"

#ifndef LAVOURA_DEFAULT_CONTENT_DIR
#define LAVOURA_DEFAULT_CONTENT_DIR "content"
#endif

namespace engine
{
namespace
{
Runtime* gCurrent = nullptr;
}

Runtime::Runtime(RuntimeOptions options) : options_(std::move(options))
{
    if (gCurrent)
        Log::Error("A second runtime was made while one exists; the newest is current");
    gCurrent = this;
    contentDir_ = options_.contentDir;
    // An environment variable that is set but empty counts as unset, and the built-in default is
    // used.
    if (contentDir_.empty())
        if (const char* env = std::getenv("LAVOURA_CONTENT_DIR"); env && *env)
            contentDir_ = env;
    if (contentDir_.empty())
        contentDir_ = LAVOURA_DEFAULT_CONTENT_DIR;
    Time::deltaTime = 0.0f;
    Time::unscaledDeltaTime = 0.0f;
    Time::fixedDeltaTime = options_.fixedDeltaTime;
    Time::time = 0.0;
    Time::fixedTime = 0.0;
    Time::realtimeSinceStartup = 0.0;
    Time::frameCount = 0;
    Time::inFixedTimeStep = false;
    routines_ = std::make_unique<RoutineScheduler>();
    invokes_ = std::make_unique<InvokeScheduler>();
    scenes_ = std::make_unique<SceneManager>();
    InitContent(contentDir_);
}

Runtime::~Runtime()
{
    // The scene goes first, while the schedulers and modules its components may use in teardown
    // still exist. gCurrent is cleared last for the same reason.
    scenes_->UnloadActive();
    routines_->StopAll();
    invokes_->Clear();
    // Modules go in reverse order of installation.
    while (!modules_.empty())
        modules_.pop_back();
    scenes_.reset();
    if (gCurrent == this)
        gCurrent = nullptr;
}

Runtime* Runtime::Current() { return gCurrent; }

void Runtime::ForEachModule(const std::function<void(RuntimeModule&)>& fn)
{
    for (auto& m : modules_)
        fn(*m);
}

// Time left over is carried to the next frame. With a step of 0.02, a frame of 0.05 runs two steps
// and keeps 0.01; another 0.05 makes 0.06 and runs three. The cap on frameSeconds limits how many
// steps one long frame can cause.
void Runtime::RunFixedSteps(float frameSeconds)
{
    Scene* scene = scenes_->GetActiveScene();
    fixedAccumulator_ += std::min(frameSeconds, Time::maximumDeltaTime);
    const double step = Time::fixedDeltaTime;
    // A small tolerance keeps 0.02 s frames at exactly one step each despite float sums.
    while (fixedAccumulator_ + 1e-9 >= step)
    {
        fixedAccumulator_ -= step;
        Time::inFixedTimeStep = true;
        Time::fixedTime += step;
        float savedDelta = Time::deltaTime;
        // Code run inside the step reads the fixed step as deltaTime; the frame's own value is put
        // back afterwards.
        Time::deltaTime = Time::fixedDeltaTime;
        if (scene)
        {
            scene->RunStarts();
            scene->RunFixedUpdate();
        }
        for (auto& m : modules_)
            m->FixedStep(Time::fixedDeltaTime);
        routines_->Tick(true);
        Time::deltaTime = savedDelta;
        Time::inFixedTimeStep = false;
        // Fetched again for the next step, since the active scene may have changed during this
        // one.
        scene = scenes_->GetActiveScene();
    }
}

void Runtime::Step(float frameSeconds)
{
    if (frameSeconds < 0.0f)
        frameSeconds = 0.0f;
    // Counted up before anything runs, because routines compare this number with the frame in
    // which they suspended.
    ++Time::frameCount;
    Time::unscaledDeltaTime = frameSeconds;
    Time::deltaTime = std::min(frameSeconds, Time::maximumDeltaTime) * Time::timeScale;
    Time::time += Time::deltaTime;
    Time::realtimeSinceStartup += frameSeconds;

    for (auto& m : modules_)
        m->BeginFrame();
    RunFixedSteps(frameSeconds * Time::timeScale);

    if (Scene* scene = scenes_->GetActiveScene())
    {
        scene->RunStarts();
        scene->RunUpdate();
    }
    // Routines and delayed calls run after Update and before LateUpdate, so LateUpdate sees their
    // results in the same frame.
    routines_->Tick(false);
    invokes_->Tick();
    for (auto& m : modules_)
        m->AfterUpdate();
    if (Scene* scene = scenes_->GetActiveScene())
        scene->RunLateUpdate();
    for (auto& m : modules_)
        m->AfterLateUpdate();
    for (auto& m : modules_)
        m->Render();
    if (Scene* scene = scenes_->GetActiveScene())
        scene->RunOnGUI();
    for (auto& m : modules_)
        m->Present();
    // Destroys wait until the frame has been presented, and a scene change comes last of all, so
    // neither happens between the phases above.
    if (Scene* scene = scenes_->GetActiveScene())
        scene->FlushDestroys();
    for (auto& m : modules_)
        m->EndFrame();
    scenes_->ProcessPending();
}

void Runtime::Quit(float frameSeconds, float maxIdleSeconds)
{
    // Step runs game code below, which may call Quit again; that call returns at once instead of
    // nesting a second loop.
    if (quitting_)
        return;
    quitting_ = true;
    Log::Info("Quitting");
    if (Scene* scene = scenes_->GetActiveScene())
    {
        // Every component hears of the quit, active or not, so saves can start.
        std::vector<Ref<Component>> all;
        for (GameObject* g : scene->objects())
            if (g)
                for (auto& c : g->components())
                    all.emplace_back(c.get());
        // Held as references and checked one by one, since a quit handler may destroy components
        // later in the list.
        for (auto& ref : all)
            if (Component* c = ref.get())
                Hooks::OnApplicationQuit(*c);
    }
    // Work that holds the quit (a full save) runs to its end before the process goes, however long it
    // takes, as long as it moves on; only a holder stuck for maxIdleSeconds of frames lets the quit go.
    float idle = 0.0f;
    unsigned long seen = quitProgress_;
    int holds = quitHolds_;
    while (quitHolds_ > 0 && idle < maxIdleSeconds)
    {
        Step(frameSeconds);
        idle += frameSeconds;
        // Reported progress or any change in the number of holds restarts the idle count. The
        // count is in frame seconds, not wall time: 120 idle seconds at 1/60 are about 7200
        // frames.
        if (quitProgress_ != seen || quitHolds_ != holds)
        {
            idle = 0.0f;
            seen = quitProgress_;
            holds = quitHolds_;
        }
    }
    if (quitHolds_ > 0)
        Log::Error("Quit went ahead with work still holding it: nothing moved on for " +
                   std::to_string(static_cast<int>(maxIdleSeconds)) + " s");
}

void Runtime::SetFocus(bool focused)
{
    if (Scene* scene = scenes_->GetActiveScene())
        scene->ForEachActiveComponent([focused](Component& c) { Hooks::OnApplicationFocus(c, focused); });
}
} // namespace engine
