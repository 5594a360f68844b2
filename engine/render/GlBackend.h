#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/render/FrameBuilder.h"

namespace engine
{
class Camera;
class Texture2D;
struct GlFunctions;

/// Draws draw lists with OpenGL 3.3 core (or GLES 3.0): a lit instanced shader, a procedural sky, an optional
/// main-light shadow map, then a scale and post pass into the present target that overlays draw on.
class GlBackend
{
  public:
    /// Loads the functions and builds the shaders with the context current; null (and a log line) on failure.
    static std::unique_ptr<GlBackend> Create(bool gles);
    ~GlBackend();

    /// Sizes the targets for this frame: the window, and the scene at renderScale with MSAA.
    void BeginFrame(int windowWidth, int windowHeight);
    void DrawCamera(const Camera& camera, const DrawList& list);
    /// Resolves the scene, runs the post pass into the present target and leaves that target bound.
    void FinishScene(bool postProcessing);
    /// Copies the present target to the window's back buffer.
    void PresentToWindow();
    /// Reads the present target into a texture (row 0 at the bottom).
    bool ReadPresent(Texture2D& out);
    /// GL name of a texture, uploaded first if its pixels changed (the interface draws sprites with it).
    unsigned TextureName(const Texture& texture) { return Bind(texture); }

  private:
    GlBackend() = default;
    struct Program;
    struct GpuMesh;
    struct GpuTexture;
    struct Target;

    bool Init(bool gles);
    GpuMesh* Upload(const Mesh& mesh);
    unsigned Bind(const Texture& texture);
    void DrawBatches(const DrawList& list, const Matrix4x4& viewProj, const Camera* camera, bool shadowPass);
    void DrawShadowMap(const Camera& camera, const DrawList& list);
    void DrawSky(const Camera& camera);
    void SetMaterial(Program& p, const Material& m, const MaterialPropertyBlock* block);
    void EnsureTarget(Target& t, int w, int h, int samples, bool depthTexture);
    void ReleaseTarget(Target& t);
    void DrainReleased();

    std::unique_ptr<GlFunctions> gl_;
    bool gles_ = false;
    std::unique_ptr<Program> lit_, litProcedural_, litTerrain_, depth_, depthProcedural_, sky_, post_;
    std::unordered_map<std::uint64_t, std::unique_ptr<GpuMesh>> meshes_;
    std::unordered_map<std::uint64_t, std::unique_ptr<GpuTexture>> textures_;
    std::unordered_map<std::uint64_t, std::pair<unsigned, std::uint64_t>> instanceBuffers_; // uid -> (buffer, version)
    std::unique_ptr<Target> scene_, resolved_, present_, shadow_, cameraTarget_;
    unsigned instanceVbo_ = 0;
    unsigned emptyVao_ = 0;
    unsigned shadowTexture_ = 0;
    int shadowSize_ = 0;
    Matrix4x4 shadowViewProj_;
    bool shadowsThisCamera_ = false;
    float shadowStrength_ = 1.0f;
    int windowWidth_ = 0, windowHeight_ = 0;
    int sceneWidth_ = 0, sceneHeight_ = 0;
    int maxSamples_ = 0;
};
} // namespace engine
