/*
 * Draws a frame through offscreen targets in a fixed order. BeginFrame sizes and clears the scene
 * target, DrawCamera then runs once per camera, FinishScene resolves the scene and scales it into
 * the present target, and PresentToWindow or ReadPresent takes the picture from there. Inside
 * DrawCamera an optional shadow pass comes first and leaves a flag, a matrix and a strength, which
 * SetSceneUniforms reads for that camera's lit pass. DrawBatches serves both passes, choosing a
 * program per batch. Calls act on the current OpenGL context and leave state behind, so many steps
 * depend on what the one before them set.
 */
#include "engine/render/GlBackend.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>

#include "engine/render/Camera.h"
#include "engine/render/GlFunctions.h"
#include "engine/render/GlProgram.h"
#include "engine/render/GlResources.h"
#include "engine/render/GlTarget.h"
#include "engine/render/GpuRelease.h"
#include "engine/render/Light.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/ReflectionProbe.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Shader.h"
#include "engine/render/ShaderSources.h"
#include "engine/runtime/Log.h"
#include "engine/scene/GameObject.h"

namespace engine
{
namespace
{
// Cap passed to NearestLamps and the size of the lamp arrays in SetSceneUniforms: 4 lamps of 4
// floats make 16 floats per array. The loop that fills them relies on getting no more lamps than
// this.
constexpr int kMaxLamps = 4;
// Texture unit kept for the shadow map. Material samplers must stay off it, because SetMaterial
// binds its textures after SetSceneUniforms has bound the map.
constexpr int kShadowUnit = 7;
// Stands in for the shadow matrix when no map applies. It is symmetric, so row or column order
// makes no difference.
const float kIdentity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
} // namespace

// Defined here because the unique_ptr members hold types the header only forward-declares, and
// code that may destroy them needs the complete types.
GlBackend::GlBackend() = default;

std::unique_ptr<GlBackend> GlBackend::Create(bool gles)
{
    // The constructor is private, so std::make_unique could not call it.
    std::unique_ptr<GlBackend> b(new GlBackend());
    if (!b->Init(gles))
        return nullptr;
    return b;
}

GlBackend::~GlBackend()
{
    if (!gl_)
        return;
    resources_.reset();
    // Release needs the function table, so it is called by hand while gl_ is still alive. A target
    // is null here when Init stopped at a program that failed to build, since the targets are made
    // after the programs.
    for (GlTarget* t : {scene_.get(), resolved_.get(), present_.get(), shadow_.get(), cameraTarget_.get()})
        if (t)
            t->Release(*gl_);
    for (GlProgram* p : {lit_.get(), litProcedural_.get(), litGrass_.get(), litTerrain_.get(), clouds_.get(),
                         depth_.get(), depthProcedural_.get(), sky_.get(), post_.get()})
        if (p)
            gl_->DeleteProgram(p->id);
    gl_->DeleteVertexArrays(1, &emptyVao_);
    detail::SetGpuTracking(false);
}

bool GlBackend::Init(bool gles)
{
    gles_ = gles;
    gl_ = std::make_unique<GlFunctions>();
    if (!gl_->Load())
        return false;
    Log::Info(std::string("OpenGL: ") + reinterpret_cast<const char*>(gl_->GetString(GL_VERSION)) + " on " +
              reinterpret_cast<const char*>(gl_->GetString(GL_RENDERER)));

    // GLSL wants #version ahead of everything else, so the header goes in separately from the
    // variant defines. GLES has no default float precision in fragment shaders, hence the
    // precision lines there.
    const std::string header =
        gles ? "#version 300 es\nprecision highp float;\nprecision highp int;\n" : "#version 330 core\n";
    // Variants come from the same sources with different defines. kLitVert feeds seven of the nine
    // programs, depth passes included, so an edit to it must hold for all of those define sets.
    auto build = [&](const char* defines, const char* vs, const char* fs, const char* what)
    { return GlProgram::Build(*gl_, header, defines, vs, fs, what, kShadowUnit); };
    using namespace shaders;
    lit_ = build("", kLitVert, kLitFrag, "lit");
    litProcedural_ = build("#define PROCEDURAL\n", kLitVert, kLitFrag, "lit procedural");
    litGrass_ = build("#define PROCEDURAL\n#define GRASS\n", kLitVert, kLitFrag, "lit grass");
    litTerrain_ = build("#define TERRAIN\n", kLitVert, kLitFrag, "lit terrain");
    clouds_ = build("#define SKY_LAYER\n", kLitVert, kCloudsFrag, "clouds");
    depth_ = build("", kLitVert, kDepthFrag, "depth");
    depthProcedural_ = build("#define PROCEDURAL\n", kLitVert, kDepthFrag, "depth procedural");
    sky_ = build("", kFullscreenVert, kSkyFrag, "sky");
    post_ = build("", kFullscreenVert, kPostFrag, "post");
    // Checked after all nine builds, so one broken shader does not keep the later ones from being
    // compiled.
    if (!lit_ || !litProcedural_ || !litGrass_ || !litTerrain_ || !clouds_ || !depth_ || !depthProcedural_ || !sky_ ||
        !post_)
        return false;
    resources_ = std::make_unique<GlResources>(*gl_);
    // A core profile refuses to draw without a bound vertex array, even when no attribute is read.
    // The sky and post triangles use this empty one.
    gl_->GenVertexArrays(1, &emptyVao_);
    gl_->GetIntegerv(GL_MAX_SAMPLES, &maxSamples_);
    scene_ = std::make_unique<GlTarget>();
    resolved_ = std::make_unique<GlTarget>();
    present_ = std::make_unique<GlTarget>();
    shadow_ = std::make_unique<GlTarget>();
    cameraTarget_ = std::make_unique<GlTarget>();
    detail::SetGpuTracking(true);
    return true;
}

unsigned GlBackend::TextureName(const Texture& texture) { return resources_->Bind(texture); }

void GlBackend::BeginFrame(int windowWidth, int windowHeight)
{
    resources_->DrainReleased();
    QualitySettings::Sanitize();
    // A minimised window can report a size of 0; the floor of 1 keeps the window-sized target from
    // getting an empty side.
    windowWidth_ = std::max(windowWidth, 1);
    windowHeight_ = std::max(windowHeight, 1);
    QualitySettings::SceneSize(windowWidth_, windowHeight_, sceneWidth_, sceneHeight_);
    // The requested sample count is capped by the driver's limit, and anything below 2 becomes 0.
    // Asking for 8 with a limit of 4 gives 4; asking for 1 gives 0.
    int samples = std::min(QualitySettings::antiAliasing, maxSamples_);
    scene_->Ensure(*gl_, sceneWidth_, sceneHeight_, samples > 1 ? samples : 0, false);
    // Same size as the scene but without samples, because a multisample resolve cannot scale and
    // the post pass needs a plain texture to read. Only the present target has the window's size.
    resolved_->Ensure(*gl_, sceneWidth_, sceneHeight_, 0, false);
    present_->Ensure(*gl_, windowWidth_, windowHeight_, 0, false);
    gl_->BindFramebuffer(GL_FRAMEBUFFER, scene_->fbo);
    gl_->Viewport(0, 0, sceneWidth_, sceneHeight_);
    gl_->ClearColor(0, 0, 0, 1);
    // glClear obeys the depth mask, so with depth writes off the depth buffer would keep last
    // frame's values.
    gl_->DepthMask(GL_TRUE);
    gl_->Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

// Walks the uniforms the program has, not the values the material holds, so a property the shader
// doesn't use costs nothing. glUniform calls write to the program in use, so the caller must have
// made p current, as DrawSky and SetSceneUniforms do.
void GlBackend::SetMaterial(GlProgram& p, const Material& m, const MaterialPropertyBlock* block)
{
    // Per-draw block, then the material, then the globals: a material's own value wins over a global.
    for (const auto& [name, loc] : p.uniforms)
    {
        // Skips names made of a lowercase u and a capital, such as uFog, which the backend sets
        // itself; _Color and uv pass through. The cast is needed because std::isupper is undefined
        // for negative char values.
        if (name.rfind("u", 0) == 0 && name.size() > 1 && std::isupper(static_cast<unsigned char>(name[1])))
            continue; // backend uniforms
        if (block)
        {
            if (auto it = block->colors.find(name); it != block->colors.end())
            {
                // Passes the address of the first component, so Color must keep r, g, b and a as
                // four adjacent floats. The vector uploads below rely on the same layout.
                gl_->Uniform4fv(loc, 1, &it->second.r);
                continue;
            }
            if (auto it = block->vectors.find(name); it != block->vectors.end())
            {
                gl_->Uniform4fv(loc, 1, &it->second.x);
                continue;
            }
            if (auto it = block->floats.find(name); it != block->floats.end())
            {
                gl_->Uniform1f(loc, it->second);
                continue;
            }
        }
        if (m.HasColor(name))
        {
            Color c = m.GetColor(name);
            gl_->Uniform4fv(loc, 1, &c.r);
        }
        else if (m.HasVector(name))
        {
            Vector4 v = m.GetVector(name);
            gl_->Uniform4fv(loc, 1, &v.x);
        }
        else if (m.HasFloat(name) || m.HasInt(name))
            gl_->Uniform1f(loc, m.GetFloat(name));
        else if (Shader::HasGlobal(name))
        {
            Vector4 v = Shader::GetGlobalVector(name);
            Color c = Shader::GetGlobalColor(name);
            // HasGlobal does not say which kind of value the name holds, so the colour is tried
            // first, then the vector, and the float is used when both are empty.
            if (c != Color::clear())
                gl_->Uniform4fv(loc, 1, &c.r);
            else if (v != Vector4())
                gl_->Uniform4fv(loc, 1, &v.x);
            else
                gl_->Uniform1f(loc, Shader::GetGlobalFloat(name));
        }
        else if (name.size() > 3 && name.compare(name.size() - 3, 3, "_ST") == 0)
        {
            // Scale 1,1 and offset 0,0, so a texture without its own tiling is mapped unchanged.
            // _MainTex_ST gets this default; the bare name _ST does not, as something must precede
            // the suffix.
            const float st[4] = {1, 1, 0, 0};
            gl_->Uniform4fv(loc, 1, st);
        }
    }
    for (const auto& [name, unit] : p.samplers)
    {
        gl_->ActiveTexture(GL_TEXTURE0 + static_cast<unsigned>(unit));
        std::shared_ptr<Texture> t = m.GetTexture(name);
        if (!t)
            t = Shader::GetGlobalTexture(name);
        // Each sampler gets a texture, in the order material, global, white. Without the fallback
        // the unit would still hold whatever an earlier draw bound, while white leaves a
        // multiplied colour as it is.
        resources_->Bind(t ? *t : *Texture2D::whiteTexture());
    }
    gl_->ActiveTexture(GL_TEXTURE0);
}

// Renders the casters' depth from the light and publishes the result for the lit pass. It leaves
// the shadow framebuffer and viewport set, so DrawCamera has to bind its own target afterwards.
void GlBackend::DrawShadowMap(const DrawList& casters, const ShadowVolume& volume)
{
    Light* sun = Light::main();
    int size = QualitySettings::shadowResolution;
    shadow_->Ensure(*gl_, size, size, 0, true);
    shadowViewProj_ = volume.viewProjection;
    gl_->BindFramebuffer(GL_FRAMEBUFFER, shadow_->fbo);
    gl_->Viewport(0, 0, size, size);
    gl_->DepthMask(GL_TRUE);
    gl_->Clear(GL_DEPTH_BUFFER_BIT | GL_COLOR_BUFFER_BIT);
    gl_->Enable(GL_POLYGON_OFFSET_FILL);
    // Pushes stored depth away from the light by 1.5 times the surface slope plus 3 minimum depth
    // steps, so that a lit surface does not shadow itself. Larger values detach shadows from their
    // casters.
    gl_->PolygonOffset(1.5f, 3.0f);
    // No camera is needed: the shadow pass returns from SetSceneUniforms before the camera is
    // read.
    DrawBatches(casters, shadowViewProj_, nullptr, true);
    gl_->Disable(GL_POLYGON_OFFSET_FILL);
    shadowsThisCamera_ = true;
    shadowStrength_ = sun ? Mathf::Clamp01(sun->shadowStrength) : 1.0f;
}

void GlBackend::DrawSky(const Camera& camera)
{
    const Material& m = *RenderSettings::EffectiveSkybox();
    GlProgram& p = *sky_;
    gl_->UseProgram(p.id);
    // Undoes projection and view, taking clip-space positions back to world space.
    Matrix4x4 inv = (camera.projectionMatrix() * camera.worldToCameraMatrix()).inverse();
    gl_->UniformMatrix4fv(p.Loc("uInvViewProj"), 1, GL_FALSE, inv.m);
    Light* sun = Light::main();
    // A light's forward is the way its rays travel, so the direction towards it is the negated
    // one. Without a main light a fixed direction is used.
    Vector3 toSun = sun ? -sun->transform()->forward() : Vector3(0.3f, 0.8f, 0.5f).normalized();
    Color sunColor = sun ? sun->color * Mathf::Min(sun->intensity, 1.5f) : Color::white();
    gl_->Uniform3fv(p.Loc("uToSun"), 1, &toSun.x);
    gl_->Uniform3fv(p.Loc("uSunColor"), 1, &sunColor.r);
    // An enabled sun of intensity 0.4 gives 0.4 and one of 1.3 gives 1; a disabled sun gives 0,
    // and a scene with no sun at all counts as full day.
    float daylight = sun && sun->enabled() ? Mathf::Clamp01(sun->intensity) : (sun ? 0.0f : 1.0f);
    gl_->Uniform1f(p.Loc("uDaylight"), daylight);
    SetMaterial(p, m, nullptr);
    // The sky neither tests nor writes depth, so everything drawn after it lands in front.
    // DrawBatches turns depth testing and culling back on.
    gl_->Disable(GL_DEPTH_TEST);
    gl_->DepthMask(GL_FALSE);
    gl_->Disable(GL_CULL_FACE);
    gl_->BindVertexArray(emptyVao_);
    // One triangle large enough to cover the viewport; with no attributes bound, the vertex shader
    // has only the vertex index to work from.
    gl_->DrawArrays(GL_TRIANGLES, 0, 3);
    gl_->DepthMask(GL_TRUE);
}

void GlBackend::DrawCamera(const Camera& camera, const DrawList& list, const DrawList* shadowCasters,
                           const ShadowVolume* shadow)
{
    // Cleared for each camera, so one drawn without casters cannot pick up the previous camera's
    // shadow map.
    shadowsThisCamera_ = false;
    if (shadowCasters && shadow)
        DrawShadowMap(*shadowCasters, *shadow);
    GlTarget* target = scene_.get();
    int tw = sceneWidth_, th = sceneHeight_;
    const auto& rt = camera.targetTexture;
    if (rt)
    {
        // One target is shared by the cameras that render to a texture, and resized for each. Its
        // content must therefore be read back before the next such camera draws.
        cameraTarget_->Ensure(*gl_, rt->width(), rt->height(), 0, false);
        target = cameraTarget_.get();
        tw = rt->width();
        th = rt->height();
    }
    gl_->BindFramebuffer(GL_FRAMEBUFFER, target->fbo);
    // The rect is in fractions of the target: x 0.5 and width 0.5 on 1280 pixels give a start of
    // 640 and a width of 640. The floor of 1 keeps a very thin rect from ending up with no pixels.
    int vx = static_cast<int>(camera.rect.x * tw), vy = static_cast<int>(camera.rect.y * th);
    int vw = std::max(1, static_cast<int>(camera.rect.width * tw)),
        vh = std::max(1, static_cast<int>(camera.rect.height * th));
    gl_->Viewport(vx, vy, vw, vh);
    // glClear ignores the viewport but respects the scissor box, so this keeps a split-screen
    // camera from wiping its neighbour.
    gl_->Enable(GL_SCISSOR_TEST);
    gl_->Scissor(vx, vy, vw, vh);
    gl_->DepthMask(GL_TRUE);
    switch (camera.clearFlags)
    {
    case CameraClearFlags::Skybox:
        // Colour needs no clear because the sky triangle covers the whole viewport.
        gl_->Clear(GL_DEPTH_BUFFER_BIT);
        DrawSky(camera);
        break;
    case CameraClearFlags::SolidColor:
        gl_->ClearColor(camera.backgroundColor.r, camera.backgroundColor.g, camera.backgroundColor.b,
                        camera.backgroundColor.a);
        gl_->Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        break;
    case CameraClearFlags::Depth:
        gl_->Clear(GL_DEPTH_BUFFER_BIT);
        break;
    case CameraClearFlags::Nothing:
        break;
    }
    Matrix4x4 viewProj = camera.projectionMatrix() * camera.worldToCameraMatrix();
    DrawBatches(list, viewProj, &camera, false);
    // Blits and clears obey the scissor too; left on, it would crop FinishScene and the next
    // BeginFrame.
    gl_->Disable(GL_SCISSOR_TEST);
    if (rt)
    {
        // The CPU image stays the truth: read the picture back into the target texture.
        gl_->BindFramebuffer(GL_READ_FRAMEBUFFER, target->fbo);
        gl_->PixelStorei(GL_PACK_ALIGNMENT, 1);
        std::vector<std::uint8_t> px(static_cast<std::size_t>(tw) * th * 4);
        // Reading into client memory makes the CPU wait for the GPU, so every camera with a target
        // texture costs a stall. The buffer holds 4 bytes per pixel: 64 by 64 needs 16384.
        gl_->ReadPixels(0, 0, tw, th, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
        std::vector<Rgba8> colors(px.size() / 4);
        std::memcpy(colors.data(), px.data(), px.size());
        rt->SetPixels32(colors);
        rt->MarkUpdated();
    }
}

// An instance buffer decides before the shader name does, so a terrain or cloud material drawn
// from a buffer gets the procedural program. Unlit and particle materials share the lit programs
// and are told apart by uUnlit in DrawBatches.
GlProgram* GlBackend::ProgramFor(const DrawBatch& b, bool shadowPass) const
{
    if (shadowPass)
        return b.buffer ? depthProcedural_.get() : depth_.get();
    const std::string shader = b.material->shader();
    if (b.buffer)
        return shader == Shader::kGrass ? litGrass_.get() : litProcedural_.get();
    if (shader == Shader::kTerrain)
        return litTerrain_.get();
    if (shader == Shader::kClouds)
        return clouds_.get();
    return lit_.get();
}

// Loads everything that stays the same across a pass. Uniform values belong to the program, so
// DrawBatches calls it again at each change of program, and UseProgram has to come first.
void GlBackend::SetSceneUniforms(GlProgram& p, const Matrix4x4& viewProj, const Camera* camera, bool shadowPass)
{
    gl_->UseProgram(p.id);
    gl_->UniformMatrix4fv(p.Loc("uViewProj"), 1, GL_FALSE, viewProj.m);
    gl_->UniformMatrix4fv(p.Loc("uShadowViewProj"), 1, GL_FALSE,
                          shadowsThisCamera_ && !shadowPass ? shadowViewProj_.m : kIdentity);
    if (shadowPass)
        return;
    Vector3 camPos = camera ? camera->transform()->position() : Vector3::zero();
    Light* sun = Light::main();
    // Without a sun the direction is up but the colour is black, so the main light adds nothing.
    Vector3 toLight = sun ? -sun->transform()->forward() : Vector3::up();
    Color lightColor = sun ? sun->color * sun->intensity : Color::black();
    Color sky = RenderSettings::ambientSkyColor * RenderSettings::ambientIntensity;
    Color eq = RenderSettings::ambientEquatorColor * RenderSettings::ambientIntensity;
    Color ground = RenderSettings::ambientGroundColor * RenderSettings::ambientIntensity;
    // The mode is shifted by one so that 0 can mean no fog: an enum value of 0 is sent as 1, and 1
    // as 2.
    float fog[4] = {RenderSettings::fog ? static_cast<float>(static_cast<int>(RenderSettings::fogMode) + 1) : 0.0f,
                    RenderSettings::fogStartDistance, RenderSettings::fogEndDistance, RenderSettings::fogDensity};
    // The lamps nearest the camera light the view; the rest of the map's lamps are too far to matter.
    float lampPos[kMaxLamps * 4] = {}, lampColor[kMaxLamps * 4] = {}, lampSpot[kMaxLamps * 4] = {};
    std::vector<Light*> lamps = Light::NearestLamps(camPos, kMaxLamps);
    for (std::size_t i = 0; i < lamps.size(); ++i)
    {
        const Light* l = lamps[i];
        Vector3 lp = l->transform()->position(), f = l->transform()->forward();
        Color c = l->color * l->intensity;
        float* pos = &lampPos[i * 4];
        pos[0] = lp.x, pos[1] = lp.y, pos[2] = lp.z, pos[3] = std::max(l->range, 0.01f);
        float* col = &lampColor[i * 4];
        col[0] = c.r, col[1] = c.g, col[2] = c.b, col[3] = 1;
        float* spot = &lampSpot[i * 4];
        spot[0] = f.x, spot[1] = f.y, spot[2] = f.z;
        // The cosine of half the cone: an angle of 60 degrees gives cos 30, about 0.866. Other
        // lamps get -2, which lies below any cosine, so a test against the cone edge passes in
        // every direction.
        spot[3] = l->type == LightType::Spot ? std::cos(l->spotAngle * 0.5f * Mathf::Deg2Rad) : -2.0f;
    }
    gl_->Uniform3fv(p.Loc("uCameraPos"), 1, &camPos.x);
    gl_->Uniform3fv(p.Loc("uToLight"), 1, &toLight.x);
    gl_->Uniform3fv(p.Loc("uLightColor"), 1, &lightColor.r);
    gl_->Uniform3fv(p.Loc("uAmbSky"), 1, &sky.r);
    gl_->Uniform3fv(p.Loc("uAmbEquator"), 1, &eq.r);
    gl_->Uniform3fv(p.Loc("uAmbGround"), 1, &ground.r);
    gl_->Uniform1f(p.Loc("uAmbFlat"), RenderSettings::ambientMode == AmbientMode::Flat ? 1.0f : 0.0f);
    gl_->Uniform4fv(p.Loc("uFog"), 1, fog);
    gl_->Uniform3fv(p.Loc("uFogColor"), 1, &RenderSettings::fogColor.r);
    gl_->Uniform1i(p.Loc("uLampCount"), static_cast<int>(lamps.size()));
    // All four entries are sent whatever the count; the unused ones are zero from their
    // initialisers and overwrite lamps left from an earlier upload.
    gl_->Uniform4fv(p.Loc("uLampPos"), kMaxLamps, lampPos);
    gl_->Uniform4fv(p.Loc("uLampColor"), kMaxLamps, lampColor);
    gl_->Uniform4fv(p.Loc("uLampSpot"), kMaxLamps, lampSpot);
    gl_->Uniform1f(p.Loc("uShadowOn"), shadowsThisCamera_ ? 1.0f : 0.0f);
    gl_->Uniform1f(p.Loc("uShadowStrength"), shadowStrength_);
    gl_->Uniform1f(p.Loc("uReflectionIntensity"),
                   RenderSettings::reflectionIntensity * ReflectionProbe::IntensityAt(camPos));
    gl_->ActiveTexture(GL_TEXTURE0 + kShadowUnit);
    // Binding 0 when this camera has no map keeps an earlier camera's map from lingering on the
    // unit.
    gl_->BindTexture(GL_TEXTURE_2D, shadowsThisCamera_ ? shadow_->depthTex : 0);
    gl_->ActiveTexture(GL_TEXTURE0);
}

void GlBackend::DrawBatches(const DrawList& list, const Matrix4x4& viewProj, const Camera* camera, bool shadowPass)
{
    gl_->Enable(GL_DEPTH_TEST);
    gl_->DepthFunc(GL_LEQUAL);
    gl_->Enable(GL_CULL_FACE);
    gl_->CullFace(GL_BACK);
    gl_->FrontFace(GL_CW); // our meshes wind clockwise seen from the front
    gl_->Disable(GL_BLEND);

    GlProgram* current = nullptr;
    // Stops at used, not at the vector's size, since the batches past it are leftovers from
    // earlier frames.
    for (std::size_t i = 0; i < list.used; ++i)
    {
        const DrawBatch& b = list.batches[i];
        if (shadowPass && (!b.castShadows || b.transparent))
            continue;
        int count = b.instanceCount();
        if (count == 0)
            continue;
        GlProgram* p = ProgramFor(b, shadowPass);
        if (p != current)
        {
            current = p;
            SetSceneUniforms(*p, viewProj, camera, shadowPass);
        }
        if (!shadowPass)
        {
            const std::string shader = b.material->shader();
            bool unlit = shader == Shader::kUnlit || shader == Shader::kParticles;
            gl_->Uniform1f(p->Loc("uUnlit"), unlit ? 1.0f : 0.0f);
            SetMaterial(*p, *b.material, b.properties);
            // Particles blend even if their batch isn't flagged transparent. Blended surfaces
            // still test depth but don't write it, so they cannot hide what is drawn after them.
            if (b.transparent || shader == Shader::kParticles)
            {
                gl_->Enable(GL_BLEND);
                gl_->BlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
                gl_->DepthMask(GL_FALSE);
            }
            else
            {
                gl_->Disable(GL_BLEND);
                gl_->DepthMask(GL_TRUE);
            }
        }
        // Must precede the instance binding, because attribute pointers are recorded in whichever
        // vertex array is bound at the time.
        GlResources::GpuMesh& g = resources_->Upload(*b.mesh); // binds the mesh's vertex array
        // The cast turns a negative sub-mesh into a huge number, so this one test rejects both
        // ends of the range.
        if (static_cast<std::size_t>(b.subMesh) >= g.subMeshes.size())
            continue;
        if (b.buffer)
            resources_->BindInstances(*b.buffer);
        else
            resources_->BindMatrices(b.matrices);
        // Lines, trails, particles and sky layers are seen from both sides.
        bool twoSided = (b.mesh->colors().size() == b.mesh->vertices().size() || p == clouds_.get()) && !shadowPass;
        // One colour per vertex is what marks a mesh as two-sided: 4 vertices with 4 colours are
        // drawn from both sides, 4 vertices without colours are not. The shadow pass keeps culling
        // on for all meshes.
        if (twoSided)
            gl_->Disable(GL_CULL_FACE);
        const auto& [offset, indexCount] = g.subMeshes[static_cast<std::size_t>(b.subMesh)];
        // With an index buffer bound, GL reads the pointer argument as a byte offset into it,
        // hence the cast from offset.
        gl_->DrawElementsInstanced(GL_TRIANGLES, indexCount, GL_UNSIGNED_INT, reinterpret_cast<void*>(offset), count);
        if (twoSided)
            gl_->Enable(GL_CULL_FACE);
    }
    // Depth writes go back on after blended batches because the next depth clear depends on them.
    gl_->DepthMask(GL_TRUE);
    gl_->Disable(GL_BLEND);
    gl_->BindVertexArray(0);
}

void GlBackend::FinishScene(bool postProcessing)
{
    gl_->BindFramebuffer(GL_READ_FRAMEBUFFER, scene_->fbo);
    gl_->BindFramebuffer(GL_DRAW_FRAMEBUFFER, resolved_->fbo);
    // Source and destination have equal sizes, which a multisample blit requires. Any change of
    // size is left to the triangle drawn below.
    gl_->BlitFramebuffer(0, 0, sceneWidth_, sceneHeight_, 0, 0, sceneWidth_, sceneHeight_, GL_COLOR_BUFFER_BIT,
                         GL_NEAREST);
    gl_->BindFramebuffer(GL_FRAMEBUFFER, present_->fbo);
    gl_->Viewport(0, 0, windowWidth_, windowHeight_);
    gl_->Disable(GL_DEPTH_TEST);
    gl_->Disable(GL_CULL_FACE);
    gl_->Disable(GL_BLEND);
    gl_->UseProgram(post_->id);
    // The pass runs even with effects off, as it is also what scales the picture, for example from
    // 960 by 540 to 1920 by 1080.
    gl_->Uniform1f(post_->Loc("uPost"), postProcessing ? 1.0f : 0.0f);
    gl_->ActiveTexture(GL_TEXTURE0);
    gl_->BindTexture(GL_TEXTURE_2D, resolved_->color);
    gl_->BindVertexArray(emptyVao_);
    gl_->DrawArrays(GL_TRIANGLES, 0, 3);
    gl_->BindVertexArray(0);
    gl_->UseProgram(0);
}

// Expects FinishScene, and any overlays, to be done. The copy is one to one and leaves the present
// target intact, so ReadPresent still works afterwards.
void GlBackend::PresentToWindow()
{
    gl_->BindFramebuffer(GL_READ_FRAMEBUFFER, present_->fbo);
    gl_->BindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    gl_->BlitFramebuffer(0, 0, windowWidth_, windowHeight_, 0, 0, windowWidth_, windowHeight_, GL_COLOR_BUFFER_BIT,
                         GL_NEAREST);
    gl_->BindFramebuffer(GL_FRAMEBUFFER, 0);
}

bool GlBackend::ReadPresent(Texture2D& out)
{
    // There is no framebuffer until the first BeginFrame has sized the target.
    if (!present_->fbo)
        return false;
    gl_->BindFramebuffer(GL_READ_FRAMEBUFFER, present_->fbo);
    gl_->PixelStorei(GL_PACK_ALIGNMENT, 1);
    // Has to come before the read, because it gives the texture the size that rawData must have to
    // receive the pixels.
    out.Reinitialize(present_->width, present_->height, TextureFormat::RGBA32);
    gl_->ReadPixels(0, 0, present_->width, present_->height, GL_RGBA, GL_UNSIGNED_BYTE, out.rawData().data());
    gl_->BindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    // The picture is opaque whatever the blending left in alpha.
    for (std::size_t i = 3; i < out.rawData().size(); i += 4)
        out.rawData()[i] = 255;
    return true;
}
} // namespace engine
