/*
 * Chooses a runtime's modules at compile time. Each LAVOURA_HAVE_ macro guards both a module's
 * header and its install call, so a build without that module refers to neither. The installers
 * run in a fixed sequence and all receive the same headless flag.
 */
#include "engine/testing/Platform.h"

#include "engine/runtime/Runtime.h"

#ifdef LAVOURA_HAVE_STORAGE
#include "engine/storage/StorageModule.h"
#endif
#ifdef LAVOURA_HAVE_INPUT
#include "engine/input/InputModule.h"
#endif
#ifdef LAVOURA_HAVE_PHYSICS
#include "engine/physics/PhysicsModule.h"
#endif
#ifdef LAVOURA_HAVE_AUDIO
#include "engine/audio/AudioModule.h"
#endif
#ifdef LAVOURA_HAVE_NET
#include "engine/net/NetModule.h"
#endif
#ifdef LAVOURA_HAVE_RENDER
#include "engine/render/RenderModule.h"
#endif
#ifdef LAVOURA_HAVE_UI
#include "engine/ui/UiModule.h"
#endif
#ifdef LAVOURA_HAVE_ASSETS
#include "engine/assets/AssetsModule.h"
#endif
#ifdef LAVOURA_HAVE_PLATFORM
#include "engine/platform/Platform.h"
#endif

namespace engine
{
void InstallPlatform(Runtime& runtime, bool headless)
{
    // Order is frame order within each phase: input first, the interface draws after the world.
#ifdef LAVOURA_HAVE_STORAGE
    InstallStorageModule(runtime, headless);
#endif
#ifdef LAVOURA_HAVE_INPUT
    // Storage comes earlier without disturbing the input-first order, because StorageModule
    // overrides nothing but its destructor.
    InstallInputModule(runtime, headless);
#endif
#ifdef LAVOURA_HAVE_PHYSICS
    InstallPhysicsModule(runtime, headless);
#endif
#ifdef LAVOURA_HAVE_AUDIO
    InstallAudioModule(runtime, headless);
#endif
#ifdef LAVOURA_HAVE_NET
    InstallNetModule(runtime, headless);
#endif
#ifdef LAVOURA_HAVE_RENDER
    InstallRenderModule(runtime, headless);
#endif
#ifdef LAVOURA_HAVE_UI
    // Must stay below the render install, or the interface would no longer draw after the world.
    InstallUiModule(runtime, headless);
#endif
#ifdef LAVOURA_HAVE_ASSETS
    InstallAssetsModule(runtime, headless);
#endif
#ifdef LAVOURA_HAVE_PLATFORM
    InstallPlatformModule(runtime, headless);
#endif
    (void)runtime;
    (void)headless;
}
} // namespace engine
