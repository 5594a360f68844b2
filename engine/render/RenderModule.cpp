/*
 * Opens an SDL window with a GL context, draws the enabled cameras into it each frame, and
 * registers the component types and asset loaders that rendering needs. A frame runs BeginFrame,
 * Render, Present: window events and size requests first, then draw lists per camera, then
 * overlays and the buffer swap. The window, context and backend may all be null, and the code
 * after them still runs: Render builds its lists and statistics, while Present returns at once.
 * Screen is shared with game code in both directions, and the applied fields tell a new request
 * from a size already in force.
 */
#include "engine/render/RenderModule.h"

#include <SDL.h>
#include <dlfcn.h>
#include <link.h>

#include <chrono>
#include <fstream>
#include <thread>

#include "engine/content/Resources.h"
#include "engine/input/InputModule.h"
#include "engine/render/Camera.h"
#include "engine/render/GlBackend.h"
#include "engine/render/Light.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/PostProcessVolume.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/ReflectionProbe.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Renderer.h"
#include "engine/render/ShadowVolume.h"
#include "engine/render/TrailRenderer.h"
#include "engine/runtime/Log.h"
#include "engine/runtime/Runtime.h"
#include "engine/runtime/Screen.h"
#include "engine/runtime/Time.h"

namespace engine
{
namespace
{
// The GL driver is loaded by the context and unloaded at exit; its own lasting allocations would then show
// in leak reports as frames of an unknown module that no suppression can name. Keeping the driver's
// libraries loaded lets the sanitizer name them (.ci/lsan.supp lists the driver's).
void PinDriverLibraries()
{
    // Only objects loaded at the time of the call are visited, which is why OpenWindow calls this
    // after the context has been made current.
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void*)
        {
            // The main program is usually listed with an empty name, which matches none of the
            // patterns below.
            std::string name = info->dlpi_name ? info->dlpi_name : "";
            // RTLD_NOLOAD loads nothing new: it only finds the library already in memory, and
            // RTLD_NODELETE then marks it to stay there. The returned handle is not needed for
            // that.
            if (name.find("dri") != std::string::npos || name.find("mesa") != std::string::npos ||
                name.find("gallium") != std::string::npos || name.find("LLVM") != std::string::npos ||
                name.find("glapi") != std::string::npos)
                dlopen(name.c_str(), RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
            // A non-zero result would end the walk at this library.
            return 0;
        },
        nullptr);
}
} // namespace

namespace
{
// Removes ext only when something is left in front of it: "a/b.json" gives "a/b", while "a/b" and
// a bare ".json" come back unchanged.
std::string StripExtension(const std::string& path, const char* ext)
{
    std::string e = ext;
    if (path.size() > e.size() && path.compare(path.size() - e.size(), e.size(), e) == 0)
        return path.substr(0, path.size() - e.size());
    return path;
}
} // namespace

// The loaders accept a path with or without its extension and store the stripped form as
// assetPath, so both spellings give the asset the same path. A null result means the asset could
// not be loaded.
void RegisterRenderTypes()
{
    RegisterType<Renderer>();
    RegisterType<MeshFilter>();
    RegisterType<MeshRenderer>();
    RegisterType<SkinnedMeshRenderer>();
    RegisterType<Camera>();
    RegisterType<Light>();
    RegisterType<ReflectionProbe>();
    RegisterType<PostProcessVolume>();
    RegisterType<LineRenderer>();
    RegisterType<TrailRenderer>();
    RegisterType<ParticleSystem>();
    RegisterType<SceneRenderSettings>();

    Resources::RegisterLoader<Material>(
        [](const std::string& path) -> std::shared_ptr<Asset>
        {
            std::string p = StripExtension(path, ".json");
            auto json = Resources::ReadJson(p);
            if (!json)
                return nullptr;
            ReadContext ctx;
            ctx.file = p + ".json";
            // The object test comes first because a JSON file may hold a bare array or number.
            // Such a file, or one whose shader is absent or not a string, gets "Standard".
            std::string shader = json->is_object() && json->contains("shader") && (*json)["shader"].is_string()
                                     ? (*json)["shader"].get<std::string>()
                                     : "Standard";
            auto m = std::make_shared<Material>(shader);
            m->ReadJson(*json, ctx);
            m->assetPath = p;
            // ReadJson may already have set a name. Otherwise the last path part is used:
            // "props/crate" gives "crate". With no slash, npos + 1 wraps to 0 and the whole path
            // is the name.
            if (m->name.empty())
                m->name = p.substr(p.find_last_of('/') + 1);
            return m;
        });
    Resources::RegisterLoader<Mesh>(
        [](const std::string& path) -> std::shared_ptr<Asset>
        {
            // A mesh file is a primitive form, or {"vertices": [x, y, z, ...], "triangles": [...], "uv": [u, v, ...]}.
            std::string p = StripExtension(path, ".json");
            auto json = Resources::ReadJson(p);
            if (!json || !json->is_object())
                return nullptr;
            ReadContext ctx;
            ctx.file = p + ".json";
            // A primitive wins over explicit lists: when the key is present, vertices, triangles
            // and uv in the same file are not read.
            if (json->contains("primitive"))
            {
                auto m = MeshPrimitives::FromJson(*json, ctx);
                if (m)
                    m->assetPath = p;
                return m;
            }
            std::vector<float> v, uv;
            std::vector<int> tris;
            // A missing key reads as an empty list, so uv may be left out.
            Codec<std::vector<float>>::Read(json->value("vertices", Json::array()), v, ctx);
            Codec<std::vector<float>>::Read(json->value("uv", Json::array()), uv, ctx);
            Codec<std::vector<int>>::Read(json->value("triangles", Json::array()), tris, ctx);
            // Positions come in threes and uvs in pairs. 12 position floats make 4 vertices and go
            // with 8 uv floats; 10 position floats are refused because one is left over.
            if (v.size() % 3 != 0 || (!uv.empty() && uv.size() / 2 != v.size() / 3))
            {
                ctx.Warn("vertex and uv lists do not match");
                return nullptr;
            }
            auto m = std::make_shared<Mesh>();
            std::vector<Vector3> verts;
            for (std::size_t i = 0; i + 2 < v.size(); i += 3)
                verts.emplace_back(v[i], v[i + 1], v[i + 2]);
            std::vector<Vector2> uvs;
            for (std::size_t i = 0; i + 1 < uv.size(); i += 2)
                uvs.emplace_back(uv[i], uv[i + 1]);
            m->SetVertices(std::move(verts));
            m->SetUV(std::move(uvs));
            if (!m->SetTriangles(std::move(tris)))
                return nullptr;
            // Normals and bounds are worked out from the geometry, so these calls must follow the
            // vertex and triangle setters.
            m->RecalculateNormals();
            m->RecalculateBounds();
            m->assetPath = p;
            m->name = p.substr(p.find_last_of('/') + 1);
            return m;
        });
    Resources::RegisterLoader<Texture2D>(
        [](const std::string& path) -> std::shared_ptr<Asset>
        {
            std::string p = StripExtension(path, ".png");
            std::string file = Resources::Resolve(p, ".png");
            if (file.empty())
                return nullptr;
            auto t = LoadTextureFile(file);
            if (t)
            {
                t->assetPath = p;
                t->name = p.substr(p.find_last_of('/') + 1);
            }
            return t;
        });
}

// Types and loaders are registered in headless runs too, so scenes and assets load the same way
// without a window.
void InstallRenderModule(Runtime& runtime, bool headless)
{
    RegisterRenderTypes();
    runtime.AddModule(std::make_unique<RenderModule>(headless));
}

// When headless, window_, context_ and gl_ stay null, and the other methods test for that.
RenderModule::RenderModule(bool headless)
{
    if (!headless)
        OpenWindow();
}

// Tears down in the reverse order of OpenWindow. Each step has its own test because opening may
// have stopped part way.
RenderModule::~RenderModule()
{
    // The listener captured this, so it has to go before the object does. The input module may
    // already be gone, hence the second test.
    if (listening_)
        if (InputModule* input = InputModule::Active())
            input->RemoveEventListener(listenerId_);
    // The backend goes while the context still exists, since GL objects can only be deleted with a
    // context.
    gl_.reset();
    if (context_)
        SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
    if (window_)
        SDL_DestroyWindow(window_);
    // SDL counts subsystem starts, so only a start that succeeded here is given back.
    if (ownsVideo_)
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

// Tries desktop GL first and GLES second. On failure it logs and returns with gl_ null, which
// leaves the module running as if headless.
void RenderModule::OpenWindow()
{
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
    {
        Log::Error(std::string("Render: no video (") + SDL_GetError() + "), drawing nothing");
        return;
    }
    ownsVideo_ = true;
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | (Screen::fullScreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    struct Attempt
    {
        int profile, major, minor;
        const char* glsl;
    };
    const Attempt attempts[] = {{SDL_GL_CONTEXT_PROFILE_CORE, 3, 3, "#version 330 core"},
                                {SDL_GL_CONTEXT_PROFILE_ES, 3, 0, "#version 300 es"}};
    // SDL reads these attributes when it creates the window, so they are set first and the window
    // is made anew for the second attempt.
    for (const Attempt& a : attempts)
    {
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, a.profile);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, a.major);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, a.minor);
        SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
        SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
        window_ = SDL_CreateWindow("Lavoura", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, Screen::width,
                                   Screen::height, flags);
        // With no window there is nothing to attach a context to, and the other profile is not
        // tried.
        if (!window_)
            break;
        context_ = SDL_GL_CreateContext(window_);
        if (context_)
        {
            glsl_ = a.glsl;
            break;
        }
        SDL_DestroyWindow(window_);
        window_ = nullptr;
    }
    if (!context_)
    {
        Log::Error(std::string("Render: no OpenGL 3.3 or GLES 3.0 context (") + SDL_GetError() + "), drawing nothing");
        return;
    }
    SDL_GL_MakeCurrent(window_, static_cast<SDL_GLContext>(context_));
    PinDriverLibraries();
    // The backend is told whether this is GLES: "#version 300 es" contains " es", "#version 330
    // core" does not.
    gl_ = GlBackend::Create(std::string(glsl_).find(" es") != std::string::npos);
    if (!gl_)
        Log::Error("Render: the GL backend did not start, drawing nothing");
    // Recording the size as applied keeps the first BeginFrame from treating it as a new request.
    appliedWidth_ = Screen::width;
    appliedHeight_ = Screen::height;
    appliedFullScreen_ = Screen::fullScreen;
    SyncScreenSize();
}

// Takes over the real drawable size. Screen and the applied pair are written together, so when a
// user drags the window from 1280x720 to 1600x900, BeginFrame sees no difference and does not
// resize it again.
void RenderModule::SyncScreenSize()
{
    if (!window_)
        return;
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(window_, &w, &h);
    // A zero size is ignored, so the last usable one stays in Screen.
    if (w > 0 && h > 0)
    {
        Screen::width = appliedWidth_ = w;
        Screen::height = appliedHeight_ = h;
    }
}

// Reached from the input module's listener or from BeginFrame's own polling. Closing only requests
// a quit; nothing is destroyed here.
void RenderModule::OnEvent(const SDL_Event& e)
{
    if (e.type == SDL_QUIT || (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_CLOSE))
    {
        if (Runtime* rt = Runtime::Current())
            rt->RequestQuit();
    }
    else if (e.type == SDL_WINDOWEVENT &&
             (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED || e.window.event == SDL_WINDOWEVENT_RESIZED))
        SyncScreenSize();
}

void RenderModule::BeginFrame()
{
    if (!window_)
        return;
    // Tried again each frame until an input module is active. From then on events arrive through
    // the listener and the polling below stops.
    if (!listening_)
    {
        if (InputModule* input = InputModule::Active())
        {
            listenerId_ = input->AddEventListener([this](const SDL_Event& e) { OnEvent(e); });
            listening_ = true;
        }
        else
        {
            // No input module reads SDL: take only the window's own events.
            SDL_PumpEvents();
            // The type ranges take out quit and window events only and leave others in the queue.
            // The second peek runs only if the first found nothing, so e holds the event that
            // matched.
            SDL_Event e;
            while (SDL_PeepEvents(&e, 1, SDL_GETEVENT, SDL_QUIT, SDL_QUIT) > 0 ||
                   SDL_PeepEvents(&e, 1, SDL_GETEVENT, SDL_WINDOWEVENT, SDL_WINDOWEVENT) > 0)
                OnEvent(e);
        }
    }
    // Game code asks for a resolution by writing Screen; follow it.
    if (Screen::width != appliedWidth_ || Screen::height != appliedHeight_ || Screen::fullScreen != appliedFullScreen_)
    {
        appliedFullScreen_ = Screen::fullScreen;
        SDL_SetWindowFullscreen(window_, Screen::fullScreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
        // A size is set only for a windowed display, because desktop full screen takes its size
        // from the desktop.
        if (!Screen::fullScreen && Screen::width > 0 && Screen::height > 0)
            SDL_SetWindowSize(window_, Screen::width, Screen::height);
        // The request is recorded first, then replaced by what the window really got. If 5000x3000
        // was asked for and the drawable is 1920x1080, Screen ends at 1920x1080 and the request is
        // not repeated every frame.
        appliedWidth_ = Screen::width;
        appliedHeight_ = Screen::height;
        SyncScreenSize();
    }
}

// Builds and counts draw lists with or without a GPU; only the gl_ calls are skipped.
void RenderModule::Render()
{
    stats_ = {};
    if (gl_)
        gl_->BeginFrame(Screen::width, Screen::height);
    const auto& renderers = Renderer::All();
    const auto& queued = Graphics::queued();
    bool post = false;
    Camera* mainCam = Camera::main();
    Light* sun = Light::main();
    // Decided once for all cameras. sun is dereferenced below only when this is true, so Casts
    // must return false for a null light.
    const bool shadows = ShadowVolume::Casts(sun);
    for (Camera* cam : Camera::allCameras())
    {
        builder_.Build(*cam, renderers, queued, list_);
        ShadowVolume volume;
        if (shadows)
        {
            // The volume is fitted per camera, so the casters are gathered again for each one,
            // under that camera's culling mask.
            volume = ShadowVolume::For(*cam, *sun, QualitySettings::shadowDistance, QualitySettings::shadowResolution);
            shadowBuilder_.Build(volume.viewProjection, volume.eye, cam->cullingMask.value, renderers, queued,
                                 shadowList_);
            // A renderer inside the volumes of two cameras is counted twice.
            stats_.shadowCasters += shadowList_.renderersVisible;
        }
        ++stats_.cameras;
        stats_.renderersVisible += list_.renderersVisible;
        stats_.renderersCulled += list_.renderersCulled;
        stats_.batches += static_cast<int>(list_.used);
        stats_.instances += list_.instances;
        stats_.triangles += list_.triangles;
        if (gl_)
            gl_->DrawCamera(*cam, list_, shadows ? &shadowList_ : nullptr, shadows ? &volume : nullptr);
        // The main camera alone decides on post-processing, which is applied once after the last
        // camera.
        if (cam == mainCam)
            post = cam->postProcessing && PostProcessVolume::AnyActive();
    }
    // queued refers to this queue, so it is emptied only after the last camera has used it. Doing
    // it without a GPU as well keeps it from growing in headless runs.
    Graphics::ClearQueue();
    if (gl_)
        gl_->FinishScene(post);
}

// Overlays run before PresentToWindow so that they are part of the frame ReadFrame returns.
// Without a backend the overlays and the frame cap are both skipped.
void RenderModule::Present()
{
    if (!gl_)
        return;
    for (auto& overlay : overlays_)
        overlay();
    gl_->PresentToWindow();
    SDL_GL_SwapWindow(window_);
    framePresented_ = true;
    // Frame cap: wait out the rest of the frame's share of a second.
    if (Time::targetFrameRate > 0)
    {
        // With a million ticks a second and a target of 50, a frame is 20000 ticks. If 15000 have
        // passed since the last present, the thread sleeps for 5000 ticks, or 0.005 s.
        Uint64 freq = SDL_GetPerformanceFrequency();
        Uint64 frame = freq / static_cast<Uint64>(Time::targetFrameRate);
        Uint64 now = SDL_GetPerformanceCounter();
        // Zero means no earlier capped frame, so the first one does not wait.
        if (lastPresentTicks_ && now - lastPresentTicks_ < frame)
        {
            double wait = static_cast<double>(frame - (now - lastPresentTicks_)) / static_cast<double>(freq);
            std::this_thread::sleep_for(std::chrono::duration<double>(wait));
        }
        // Read again after the sleep, so the next frame is measured from the end of the wait and
        // an overrun is not made up later.
        lastPresentTicks_ = SDL_GetPerformanceCounter();
    }
}

// The settings are static and would otherwise carry over into the next scene.
void RenderModule::SceneUnloading() { RenderSettings::Reset(); }

// Overlays run in the order added and cannot be removed, so whatever drawFn captures must stay
// valid for as long as frames are presented.
void RenderModule::AddOverlay(std::function<void()> drawFn) { overlays_.push_back(std::move(drawFn)); }

// Returns null without a backend, before the first Present, or when the read-back fails.
std::shared_ptr<Texture2D> RenderModule::ReadFrame()
{
    if (!gl_ || !framePresented_)
        return nullptr;
    auto tex = std::make_shared<Texture2D>();
    if (!gl_->ReadPresent(*tex))
        return nullptr;
    return tex;
}

// The frame is fetched before the file is opened, so a missing frame leaves an existing file at
// pngPath untouched.
bool RenderModule::SaveScreenshot(const std::string& pngPath)
{
    auto frame = ReadFrame();
    if (!frame)
    {
        Log::Error("Screenshot: no frame was drawn (no GPU), nothing written to " + pngPath);
        return false;
    }
    std::vector<std::uint8_t> png = frame->EncodeToPNG();
    std::ofstream out(pngPath, std::ios::binary | std::ios::trunc);
    if (!out || !out.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size())))
    {
        Log::Error("Screenshot: cannot write " + pngPath);
        return false;
    }
    Log::Info("Screenshot written to " + pngPath);
    return true;
}
// 0 is GL's name for no texture.
unsigned RenderModule::TextureHandle(const Texture& texture) { return gl_ ? gl_->TextureName(texture) : 0u; }
} // namespace engine
