#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/FrameBuilder.h"
#include "engine/runtime/RuntimeModule.h"

struct SDL_Window;
union SDL_Event;

namespace engine
{
class Runtime;
class GlBackend;

/// What the last frame drew (or would have drawn, headless), summed over its cameras.
struct RenderStats
{
    int cameras = 0;
    int renderersVisible = 0;
    int renderersCulled = 0;
    int batches = 0;
    long long instances = 0;
    long long triangles = 0;
    int shadowCasters = 0; ///< renderers inside the sun's shadow volumes
};

/// Owns the window and the GL context and draws every enabled camera each frame. Headless (or when no
/// context can be made) it still builds each camera's draw list, so tests can read what would be drawn.
class RenderModule : public RuntimeModule
{
  public:
    explicit RenderModule(bool headless);
    ~RenderModule() override;

    bool hasGpu() const { return gl_ != nullptr; }
    /// GL name of a texture for drawing it in an overlay; 0 without a GPU.
    unsigned TextureHandle(const class Texture& texture);
    SDL_Window* window() const { return window_; }
    void* glContext() const { return context_; }
    /// "#version 330 core" or "#version 300 es", for the interface's GL backend.
    const char* glslVersion() const { return glsl_; }

    /// Called with the context current after the 3-D scene and before read-back and present.
    void AddOverlay(std::function<void()> drawFn);
    /// Writes the last presented frame, overlays included, as PNG; false (and a log line) without a GPU frame.
    bool SaveScreenshot(const std::string& pngPath);
    /// The last presented frame as pixels (row 0 at the bottom); empty without a GPU frame.
    std::shared_ptr<Texture2D> ReadFrame();

    const RenderStats& lastFrameStats() const { return stats_; }

    void BeginFrame() override;
    void Render() override;
    void Present() override;
    void SceneUnloading() override;

  private:
    void OnEvent(const SDL_Event& e);
    void OpenWindow();
    void SyncScreenSize();

    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    const char* glsl_ = "#version 330 core";
    std::unique_ptr<GlBackend> gl_;
    std::vector<std::function<void()>> overlays_;
    FrameBuilder builder_;
    DrawList list_;
    // The sun's casters are culled against its own volume, apart from what the camera sees.
    FrameBuilder shadowBuilder_;
    DrawList shadowList_;
    RenderStats stats_;
    bool ownsVideo_ = false;
    bool listening_ = false;
    int listenerId_ = 0;
    bool framePresented_ = false;
    int appliedWidth_ = 0;
    int appliedHeight_ = 0;
    bool appliedFullScreen_ = false;
    std::uint64_t lastPresentTicks_ = 0;
};

/// Registers the render component types and the mesh, material and texture loaders.
void RegisterRenderTypes();
/// Registers the types and adds the module (with a window unless headless).
void InstallRenderModule(Runtime& runtime, bool headless);
} // namespace engine
