/*
 * Ties the preference save to a module's destructor, so it happens when the module is destroyed;
 * the headless flag changes nothing.
 */
#include "engine/storage/StorageModule.h"

#include <memory>

#include "engine/runtime/Runtime.h"
#include "engine/storage/PlayerPrefs.h"

namespace engine
{
StorageModule::~StorageModule() { PlayerPrefs::Save(); }

void InstallStorageModule(Runtime& runtime, bool /*headless*/) { runtime.AddModule(std::make_unique<StorageModule>()); }
} // namespace engine
