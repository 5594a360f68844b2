#pragma once

#include "engine/runtime/RuntimeModule.h"

namespace engine
{
class Runtime;

/// Keeps the preference store on disk: unsaved preferences are written when the runtime shuts down.
class StorageModule : public RuntimeModule
{
  public:
    ~StorageModule() override;
};

void InstallStorageModule(Runtime& runtime, bool headless);
} // namespace engine
