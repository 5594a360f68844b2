// The game executable: reads the command line, makes the runtime with real or null backends,
// opens the menu or a map and runs the frame loop until the frame budget ends or the player quits.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <thread>

#include "app/GameTypes.h"
#include "engine/runtime/Log.h"
#include "engine/runtime/Runtime.h"
#include "engine/runtime/Time.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/testing/Platform.h"
#ifdef LAVOURA_HAVE_RENDER
#include "engine/render/RenderModule.h"
#endif
#ifdef LAVOURA_HAVE_INPUT
#include "engine/input/InputModule.h"
#endif

namespace
{
constexpr const char* kDefaultMap = "Duver Odov";

struct Options
{
    std::string map;
    bool headless = false;
    long frames = -1;
    float fixedDt = 0.0f;
    std::string dataDir;
    std::string logFile;
    std::string screenshot;
    std::string record;
    std::string replay;
};

void Usage()
{
    std::fprintf(stderr, "usage: lavoura [--map NAME] [--headless] [--frames N] [--fixed-dt S] [--data-dir DIR]\n"
                         "               [--log FILE] [--screenshot FILE] [--record FILE] [--replay FILE]\n");
}

std::optional<Options> Parse(int argc, char** argv)
{
    Options o;
    for (int i = 1; i < argc; ++i)
    {
        std::string a = argv[i];
        auto value = [&](std::string& out)
        {
            if (i + 1 >= argc)
                return false;
            out = argv[++i];
            return true;
        };
        std::string v;
        if (a == "--headless")
            o.headless = true;
        else if (a == "--map" && value(o.map))
            ;
        else if (a == "--data-dir" && value(o.dataDir))
            ;
        else if (a == "--log" && value(o.logFile))
            ;
        else if (a == "--screenshot" && value(o.screenshot))
            ;
        else if (a == "--record" && value(o.record))
            ;
        else if (a == "--replay" && value(o.replay))
            ;
        else if (a == "--frames" && value(v))
        {
            char* end = nullptr;
            o.frames = std::strtol(v.c_str(), &end, 10);
            if (!end || *end || o.frames < 0)
                return std::nullopt;
        }
        else if (a == "--fixed-dt" && value(v))
        {
            char* end = nullptr;
            o.fixedDt = std::strtof(v.c_str(), &end);
            if (!end || *end || !(o.fixedDt > 0.0f) || o.fixedDt > 1.0f)
                return std::nullopt;
        }
        else
            return std::nullopt;
    }
    return o;
}
} // namespace

int main(int argc, char** argv)
{
    std::optional<Options> parsed = Parse(argc, argv);
    if (!parsed)
    {
        Usage();
        return 2;
    }
    Options opt = *parsed;
    if (!opt.dataDir.empty())
        ::setenv("LAVOURA_DATA_DIR", opt.dataDir.c_str(), 1);
    if (!opt.logFile.empty() && !engine::Log::SetFile(opt.logFile))
    {
        std::fprintf(stderr, "lavoura: cannot write the log file %s\n", opt.logFile.c_str());
        return 1;
    }

    int status = 0;
    {
        engine::RuntimeOptions ro;
        ro.headless = opt.headless;
        engine::Runtime runtime(ro);
        engine::InstallPlatform(runtime, opt.headless);
        RegisterGameTypes();
#ifdef LAVOURA_HAVE_INPUT
        if (auto* input = runtime.GetModule<engine::InputModule>())
        {
            if (!opt.replay.empty() && !input->StartReplay(opt.replay))
                status = 1;
            if (!opt.record.empty() && !input->StartRecording(opt.record))
                status = 1;
        }
#endif
        auto& scenes = runtime.scenes();
        // The default map opens unless another scene is named; "--map Menu" starts at the menu.
        std::string first = opt.map.empty() ? std::string(kDefaultMap) : opt.map;
        if (first.empty() || !scenes.LoadSceneNow(first))
        {
            engine::Log::Error("No scene to open" + (first.empty() ? std::string() : ": '" + first + "'"));
            return 1;
        }

        using Clock = std::chrono::steady_clock;
        auto last = Clock::now();
        const bool fixed = opt.fixedDt > 0.0f || opt.headless;
        const float fixedDt = opt.fixedDt > 0.0f ? opt.fixedDt : 1.0f / 60.0f;
        for (long frame = 0; opt.frames < 0 || frame < opt.frames; ++frame)
        {
            float dt = fixedDt;
            if (!fixed)
            {
                auto now = Clock::now();
                dt = std::chrono::duration<float>(now - last).count();
                last = now;
                if (frame == 0)
                    dt = fixedDt;
            }
            runtime.Step(dt);
            if (runtime.quitRequested())
                break;
        }
#ifdef LAVOURA_HAVE_RENDER
        if (!opt.screenshot.empty())
        {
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
    }
    return status;
}
