/*
 * Runs an engine Runtime inside a test. The constructor prepares the data folder, exports its
 * path, starts capturing the log and only then builds the runtime, so that startup already sees
 * all three. Stepping goes through Runtime::Step with a fixed frame time, so simulated time
 * doesn't depend on how fast the machine is. The log callback and the log readers share one list
 * under a mutex. The exported path and the stderr threshold are process-wide, so a later harness
 * replaces what an earlier one set.
 */
#include "engine/testing/Harness.h"

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <thread>
#include <unistd.h>

#include "engine/testing/Platform.h"
#ifdef LAVOURA_HAVE_RENDER
#include "engine/render/RenderModule.h"
#include "engine/runtime/Screen.h"
#endif

namespace engine::testing
{
namespace fs = std::filesystem;

Harness::Harness(HarnessOptions options) : options_(std::move(options))
{
    dataDir_ = options_.dataDir;
    if (dataDir_.empty())
    {
        // Process id plus counter keeps folders apart, both between parallel test processes and
        // between harnesses in one process.
        static std::atomic<int> counter{0};
        fs::path p = fs::temp_directory_path() /
                     ("lavoura-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        // A process id can be reused, so a folder left by an earlier run is cleared before this
        // one starts.
        fs::remove_all(p);
        fs::create_directories(p);
        dataDir_ = p.string();
        ownsDataDir_ = true;
    }
    ::setenv("LAVOURA_DATA_DIR", dataDir_.c_str(), 1);
    if (options_.quietLog)
        Log::SetMinimumKindOnStderr(LogKind::Error);
    logSub_ = LogSubscription(
        [this](const std::string& text, const std::string&, LogKind kind)
        {
            std::lock_guard<std::mutex> lock(logMutex_);
            log_.push_back({kind, text});
        });
    RuntimeOptions ro;
    ro.headless = options_.headless;
    ro.contentDir = options_.contentDir;
    ro.lockstep = options_.lockstep;
    runtime_ = std::make_unique<Runtime>(ro);
    if (options_.installPlatform)
        InstallPlatform(*runtime_, options_.headless);
}

Harness::~Harness()
{
    // The runtime goes first, while the log capture and the data folder still exist:
    // StorageModule, for one, saves preferences in its destructor.
    runtime_.reset();
    logSub_.Reset();
    Log::SetMinimumKindOnStderr(LogKind::Log);
    if (ownsDataDir_)
    {
        // The error code overload keeps a failed removal from throwing out of the destructor.
        std::error_code ec;
        fs::remove_all(dataDir_, ec);
    }
}

Scene& Harness::NewScene(const std::string& name) { return *runtime_->scenes().CreateEmptyScene(name); }

Scene* Harness::LoadScene(const std::string& name) { return runtime_->scenes().LoadSceneNow(name); }

Scene* Harness::scene() const { return SceneManager::GetActiveScene(); }

void Harness::Step(int frames) { Step(frames, options_.frameSeconds); }

void Harness::Step(int frames, float frameSeconds)
{
    for (int i = 0; i < frames; ++i)
        runtime_->Step(frameSeconds);
}

void Harness::StepSeconds(float seconds)
{
    // Rounds to the nearest whole frame: at 1/60 s, 0.04 s is 2.4 frames, plus 0.5 gives 2.9, cut
    // to 2.
    int frames = static_cast<int>(seconds / options_.frameSeconds + 0.5f);
    Step(frames);
}

int Harness::StepUntil(const std::function<bool()>& done, double capSeconds)
{
    using Clock = std::chrono::steady_clock;
    const Clock::time_point end =
        Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(capSeconds));
    for (int frames = 1;; ++frames)
    {
        Step(1);
        // Asked before the clock, so an event that completes on the last frame still counts, and
        // even a cap of zero steps one frame.
        if (done())
            return frames;
        if (Clock::now() >= end)
            return -1;
        if (frames > 200)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

std::vector<LogEntry> Harness::log() const
{
    std::lock_guard<std::mutex> lock(logMutex_);
    return log_;
}

void Harness::ClearLog()
{
    std::lock_guard<std::mutex> lock(logMutex_);
    log_.clear();
}

bool Harness::LogContains(const std::string& text) const
{
    std::lock_guard<std::mutex> lock(logMutex_);
    for (const auto& e : log_)
        if (e.text.find(text) != std::string::npos)
            return true;
    return false;
}

int Harness::CountLog(LogKind kind) const
{
    std::lock_guard<std::mutex> lock(logMutex_);
    int n = 0;
    for (const auto& e : log_)
        n += e.kind == kind ? 1 : 0;
    return n;
}
HarnessOptions HarnessOptions::Gpu(int width, int height)
{
    ::setenv("SDL_VIDEODRIVER", "offscreen", 0);
#ifdef LAVOURA_HAVE_RENDER
    // Set here, while the options are being made, so the size is in place before a harness built
    // from them creates its runtime.
    Screen::width = width;
    Screen::height = height;
#else
    (void)width;
    (void)height;
#endif
    HarnessOptions o;
    o.headless = false;
    return o;
}

std::shared_ptr<Texture2D> Harness::Screenshot(const std::string& name)
{
#ifdef LAVOURA_HAVE_RENDER
    auto* render = runtime_->GetModule<RenderModule>();
    if (!render || !render->hasGpu())
        return nullptr;
    const std::string file = dataDir_ + "/" + name;
    if (!render->SaveScreenshot(file))
        return nullptr;
    if (const char* keep = std::getenv("LAVOURA_KEEP_SHOTS"))
    {
        // A failed copy is ignored, since the shot in the data folder is already written.
        std::error_code ec;
        std::filesystem::copy_file(file, std::filesystem::path(keep) / name,
                                   std::filesystem::copy_options::overwrite_existing, ec);
    }
    return render->ReadFrame();
#else
    (void)name;
    return nullptr;
#endif
}
} // namespace engine::testing
