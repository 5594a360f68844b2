#pragma once
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "engine/runtime/Log.h"
#include "engine/runtime/Runtime.h"
#include "engine/scene/Scene.h"

namespace engine
{
class Texture2D;
}

namespace engine::testing
{
struct LogEntry
{
    LogKind kind;
    std::string text;
};

struct HarnessOptions
{
    bool installPlatform = true; ///< the null backends of every module
    bool headless = true;
    float frameSeconds = 1.0f / 60.0f;
    std::string dataDir;    ///< empty: a fresh temporary folder, removed afterwards
    bool quietLog = true;   ///< keep warnings off stderr unless a test fails
    std::string contentDir; ///< empty: the game's content folder
    bool lockstep = false;  ///< as while a session is recorded or replayed

    /// A real renderer on SDL's offscreen driver (unless another is set), drawing width x height.
    static HarnessOptions Gpu(int width = 640, int height = 360);
};

/// A runtime with null backends for tests: build or load a scene, step frames at a fixed frame time,
/// read the log.
class Harness
{
  public:
    explicit Harness(HarnessOptions options = {});
    ~Harness();

    Runtime& runtime() { return *runtime_; }
    /// An empty open scene.
    Scene& NewScene(const std::string& name = "Test");
    /// A scene from the content's scene list, built now.
    Scene* LoadScene(const std::string& name);
    Scene* scene() const;

    void Step(int frames = 1);
    void Step(int frames, float frameSeconds);
    void StepSeconds(float seconds);
    /// Steps frames until done() holds, for an event that ends off the frame loop (a write on a worker
    /// thread). Past the first frames each frame also yields a millisecond so the worker gets the processor
    /// on a loaded machine. The wall-clock cap only stops a run whose event never comes. Returns the frames
    /// stepped, or -1 when the cap was reached first.
    int StepUntil(const std::function<bool()>& done, double capSeconds = 120.0);

    /// Saves the last drawn frame as name (a PNG) in the data folder, and also in the folder named by
    /// LAVOURA_KEEP_SHOTS when that is set, so a person can look at it; returns the frame, or null without a GPU.
    std::shared_ptr<Texture2D> Screenshot(const std::string& name);

    /// A copy: messages may also arrive from worker threads (file writes, audio).
    std::vector<LogEntry> log() const;
    bool LogContains(const std::string& text) const;
    int CountLog(LogKind kind) const;
    void ClearLog();
    const std::string& dataDir() const { return dataDir_; }
    float frameSeconds() const { return options_.frameSeconds; }

  private:
    HarnessOptions options_;
    std::string dataDir_;
    bool ownsDataDir_ = false;
    mutable std::mutex logMutex_;
    std::vector<LogEntry> log_;
    LogSubscription logSub_;
    std::unique_ptr<Runtime> runtime_;
};
} // namespace engine::testing
