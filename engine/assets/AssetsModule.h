#pragma once

namespace engine
{
class Runtime;
/// Registers the model importer's component types (the clip player).
void InstallAssetsModule(Runtime& runtime, bool headless);
} // namespace engine
