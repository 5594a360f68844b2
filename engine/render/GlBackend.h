#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/FrameBuilder.h"
#include "engine/render/ShadowVolume.h"

namespace engine
{
class Camera;
class Texture2D;
struct GlFunctions;
struct GlProgram;
struct GlTarget;
class GlResources;

/// Draws draw lists with OpenGL 3.3 core (or GLES 3.0): the lit instanced shader (with its terrain variant), a
/// procedural sky and a cloud layer, an optional main-light shadow map, then a scale and post pass into the
/// present target that overlays draw on. The shader sources live in engine/render/shaders.
class GlBackend
{
  public:
    /// Loads the functions and builds the shaders with the context current; null (and a log line) on failure.
    static std::unique_ptr<GlBackend> Create(bool gles);
    ~GlBackend();

    /// Sizes the targets for this frame: the window, and the scene at renderScale with MSAA.
    void BeginFrame(int windowWidth, int windowHeight);
    /// Draws one camera; with a shadow volume, its casters go into the shadow map first.
    void DrawCamera(const Camera& camera, const DrawList& list, const DrawList* shadowCasters = nullptr,
                    const ShadowVolume* shadow = nullptr);
    /// Resolves the scene, runs the post pass into the present target and leaves that target bound.
    void FinishScene(bool postProcessing);
    /// Copies the present target to the window's back buffer.
    void PresentToWindow();
    /// Reads the present target into a texture (row 0 at the bottom).
    bool ReadPresent(Texture2D& out);
    /// GL name of a texture, uploaded first if its pixels changed (the interface draws sprites with it).
    unsigned TextureName(const Texture& texture);

  private:
    GlBackend();
    bool Init(bool gles);
    void DrawBatches(const DrawList& list, const Matrix4x4& viewProj, const Camera* camera, bool shadowPass);
    void DrawShadowMap(const DrawList& casters, const ShadowVolume& volume);
    void DrawSky(const Camera& camera);
    void SetSceneUniforms(GlProgram& p, const Matrix4x4& viewProj, const Camera* camera, bool shadowPass);
    void SetMaterial(GlProgram& p, const Material& m, const MaterialPropertyBlock* block);
    GlProgram* ProgramFor(const DrawBatch& batch, bool shadowPass) const;

    std::unique_ptr<GlFunctions> gl_;
    std::unique_ptr<GlResources> resources_;
    bool gles_ = false;
    std::unique_ptr<GlProgram> lit_, litProcedural_, litGrass_, litTerrain_, clouds_, depth_, depthProcedural_, sky_,
        post_;
    std::unique_ptr<GlTarget> scene_, resolved_, present_, shadow_, cameraTarget_;
    unsigned emptyVao_ = 0;
    Matrix4x4 shadowViewProj_;
    bool shadowsThisCamera_ = false;
    float shadowStrength_ = 1.0f;
    int windowWidth_ = 0, windowHeight_ = 0;
    int sceneWidth_ = 0, sceneHeight_ = 0;
    int maxSamples_ = 0;
};
} // namespace engine
