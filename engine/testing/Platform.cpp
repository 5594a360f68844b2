#include "engine/testing/Platform.h"

#include "engine/runtime/Runtime.h"

#if defined(LAVOURA_HAVE_STORAGE) && __has_include("engine/storage/StorageModule.h")
#include "engine/storage/StorageModule.h"
#define LAVOURA_USE_STORAGE
#endif
#if defined(LAVOURA_HAVE_INPUT) && __has_include("engine/input/InputModule.h")
#include "engine/input/InputModule.h"
#define LAVOURA_USE_INPUT
#endif
#if defined(LAVOURA_HAVE_PHYSICS) && __has_include("engine/physics/PhysicsModule.h")
#include "engine/physics/PhysicsModule.h"
#define LAVOURA_USE_PHYSICS
#endif
#if defined(LAVOURA_HAVE_AUDIO) && __has_include("engine/audio/AudioModule.h")
#include "engine/audio/AudioModule.h"
#define LAVOURA_USE_AUDIO
#endif
#if defined(LAVOURA_HAVE_RENDER) && __has_include("engine/render/RenderModule.h")
#include "engine/render/RenderModule.h"
#define LAVOURA_USE_RENDER
#endif
#if defined(LAVOURA_HAVE_UI) && __has_include("engine/ui/UiModule.h")
#include "engine/ui/UiModule.h"
#define LAVOURA_USE_UI
#endif

namespace engine
{
void InstallPlatform(Runtime& runtime, bool headless)
{
    // Order is frame order within each phase: input first, the interface draws after the world.
#ifdef LAVOURA_USE_STORAGE
    InstallStorageModule(runtime, headless);
#endif
#ifdef LAVOURA_USE_INPUT
    InstallInputModule(runtime, headless);
#endif
#ifdef LAVOURA_USE_PHYSICS
    InstallPhysicsModule(runtime, headless);
#endif
#ifdef LAVOURA_USE_AUDIO
    InstallAudioModule(runtime, headless);
#endif
#ifdef LAVOURA_USE_RENDER
    InstallRenderModule(runtime, headless);
#endif
#ifdef LAVOURA_USE_UI
    InstallUiModule(runtime, headless);
#endif
    (void)runtime;
    (void)headless;
}
}  // namespace engine
