/*
 * Turns parsed options into one complete session and an exit status. The setup order matters: the
 * data folder and log file are set before the runtime exists, types are registered before a scene
 * loads, and a replay rewrites the map, seed and frame time before those are used. The frame loop
 * then steps the runtime until its budget or a quit request ends it. Failures before the loop
 * return 1 at once, while a failed recording or screenshot only sets the status and lets the
 * session finish.
 */
#include "app/GameApp.h"

#include <chrono>
#include <cstdlib>
#include <random>
#include <string>

#include "app/GameTypes.h"
#include "engine/runtime/Log.h"
#include "engine/runtime/Runtime.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/storage/DataFolderLock.h"
#include "engine/storage/Paths.h"
#include "engine/testing/Platform.h"
#include "engine/text/Random.h"
#include "engine/ui/Toast.h"
#ifdef LAVOURA_HAVE_RENDER
#include "engine/render/RenderModule.h"
#endif
#ifdef LAVOURA_HAVE_INPUT
#include "engine/input/InputModule.h"
#endif

namespace
{
constexpr const char* kMenu = "Menu";
constexpr float kDefaultFrameTime = 1.0f / 60.0f;

#ifdef LAVOURA_HAVE_INPUT
// A replay repeats its own session: what the command line says must agree with it.
bool TakeSession(const engine::RecordedSession& session, GameOptions& opt)
{
    // An option left at its default (empty map, no seed, step 0) makes no claim, so it agrees with
    // any session.
    if (!opt.map.empty() && opt.map != session.map)
    {
        engine::Log::Error("The replay was recorded on '" + session.map + "', not '" + opt.map + "'");
        return false;
    }
    if (opt.seed && *opt.seed != session.seed)
    {
        engine::Log::Error("The replay was recorded with seed " + std::to_string(session.seed) + ", not " +
                           std::to_string(*opt.seed));
        return false;
    }
    // A session recorded without a fixed step has frameTime 0, so any positive --fixed-dt is
    // refused for it.
    if (opt.fixedDt > 0.0f && opt.fixedDt != session.frameTime)
    {
        engine::Log::Error("The replay keeps its own frame times; --fixed-dt cannot change them");
        return false;
    }
    // Written only after all three checks pass, so a refused replay leaves opt unchanged.
    opt.map = session.map;
    opt.seed = session.seed;
    opt.fixedDt = session.frameTime;
    return true;
}
#endif
} // namespace

// Here opt is a working copy: a replay fills in map, seed, step and frame budget, a recording may
// add a seed, and the code further down reads the completed values.
int GameApp::Run(GameOptions opt)
{
    // The final 1 makes the option replace a value already in the environment.
    if (!opt.dataDir.empty())
        ::setenv("LAVOURA_DATA_DIR", opt.dataDir.c_str(), 1);
    if (!opt.logFile.empty() && !engine::Log::SetFile(opt.logFile))
    {
        engine::Log::Error("Cannot write the log file " + opt.logFile);
        return 1;
    }

    int status = 0;
    engine::RuntimeOptions ro;
    ro.headless = opt.headless;
    // A recorded or replayed session waits for worker results in the frame that asks, so both runs see
    // them on the same frame.
    ro.lockstep = !opt.record.empty() || !opt.replay.empty();
    engine::Runtime runtime(ro);
    engine::InstallPlatform(runtime, opt.headless);
    RegisterGameTypes();
    // One game per data folder: a second one on the same folder runs, says so, and writes nothing there.
    if (engine::DataFolderLock::Acquire(engine::Paths::persistentDataPath()) ==
        engine::DataFolderLock::State::HeldElsewhere)
        engine::Toast::Show(engine::DataFolderLock::Notice(), 10.0f);

#ifdef LAVOURA_HAVE_INPUT
    // May be null, so it is checked before use.
    engine::InputModule* input = runtime.GetModule<engine::InputModule>();
    if (!opt.replay.empty())
    {
        if (!input || !input->StartReplay(opt.replay))
            return 1;
        if (const auto& session = input->replaySession())
        {
            if (!TakeSession(*session, opt))
                return 1;
        }
        else
            engine::Log::Warning("The replay " + opt.replay + " has no session line; only its input plays");
        // An explicit --frames wins. Otherwise a 600-frame replay sets the budget to 600, and the
        // loop stops there unless the game quits sooner.
        if (input->replayLength() && opt.frames < 0)
            opt.frames = static_cast<long>(*input->replayLength());
    }
#else
    if (!opt.replay.empty() || !opt.record.empty())
    {
        engine::Log::Error("This build has no input module; nothing to record or replay");
        return 1;
    }
#endif
    // A recording always has a seed, so its replay draws the same numbers and GUIDs.
    if (!opt.seed && !opt.record.empty())
        opt.seed = std::random_device{}();
    // Seeding comes before the scene load, so numbers drawn while the scene opens follow the seed
    // too.
    if (opt.seed)
        engine::Random::SeedAll(*opt.seed);

    const std::string first = opt.map.empty() ? std::string(kMenu) : opt.map;
    auto& scenes = runtime.scenes();
    if (!scenes.LoadSceneNow(first))
    {
        engine::Log::Error("No scene to open: '" + first + "'");
        return 1;
    }

    // A headless run without a test clock is fixed even when no step was given: it advances 1/60 s
    // a frame however long the frame really takes.
    const bool fixed = opt.fixedDt > 0.0f || (opt.headless && !opt.frameClock);
    // Needed even when fixed is false: it is also the first wall-clock frame's delta and the step
    // passed to Quit.
    const float fixedDt = opt.fixedDt > 0.0f ? opt.fixedDt : kDefaultFrameTime;
#ifdef LAVOURA_HAVE_INPUT
    if (!opt.record.empty())
    {
        engine::RecordedSession session;
        session.map = first;
        // The seed has a value here, because a recording started without one was given a random
        // one above.
        session.seed = *opt.seed;
        // 0 means no fixed step; on replay it is copied into opt.fixedDt and again asks for none.
        session.frameTime = fixed ? fixedDt : 0.0f;
        if (!input || !input->StartRecording(opt.record, &session))
            status = 1;
    }
#endif

    using Clock = std::chrono::steady_clock;
    auto last = Clock::now();
    // A negative budget never ends the loop; a budget of 0 skips it, so the scene opens and goes
    // straight to the quit path.
    for (long frame = 0; opt.frames < 0 || frame < opt.frames; ++frame)
    {
        float dt = fixedDt;
#ifdef LAVOURA_HAVE_INPUT
        const std::optional<float> replayed = input ? input->ReplayFrameTime() : std::nullopt;
#else
        const std::optional<float> replayed;
#endif
        // A replayed time wins over the test clock, which wins over a fixed step even when one was
        // given.
        if (replayed)
            dt = *replayed;
        else if (opt.frameClock)
            dt = opt.frameClock(frame);
        else if (!fixed)
        {
            auto now = Clock::now();
            dt = std::chrono::duration<float>(now - last).count();
            last = now;
            // The clock was first read just before the loop, so frame 0 would measure almost
            // nothing. It gets the default step, while last has already moved on so that frame 1
            // measures the real length of frame 0.
            if (frame == 0)
                dt = fixedDt;
        }
        runtime.Step(dt);
        if (runtime.quitRequested())
            break;
    }
#ifdef LAVOURA_HAVE_INPUT
    // The quit frames below are not part of the session: a replay runs them again by itself.
    if (input)
    {
        input->StopRecording();
        input->StopReplay();
    }
#endif
#ifdef LAVOURA_HAVE_RENDER
    if (!opt.screenshot.empty())
    {
        // Saved between the last session step and the quit, so frames run for quitting cannot show
        // in the image.
        auto* render = runtime.GetModule<engine::RenderModule>();
        if (!render || !render->SaveScreenshot(opt.screenshot))
        {
            engine::Log::Error("Could not write the screenshot " + opt.screenshot);
            status = 1;
        }
    }
#else
    if (!opt.screenshot.empty())
    {
        engine::Log::Error("This build has no renderer; no screenshot");
        status = 1;
    }
#endif
    // The normal quit path: components hear of it, a save in progress finishes.
    runtime.Quit(fixedDt);
    if (engine::Scene* s = engine::SceneManager::GetActiveScene())
        engine::Log::Info("Closing scene '" + s->name() + "'");
    return status;
}
