#pragma once

namespace engine
{
class Runtime;

/// Plugs every built platform module into a runtime: input, physics, audio, network, rendering, interface, storage.
/// Headless gives the null backends (no window, no sound device).
void InstallPlatform(Runtime& runtime, bool headless);
} // namespace engine
