#pragma once
#include <memory>

#include "engine/runtime/RuntimeModule.h"

namespace engine
{
/// Delivers the platform stand-ins' answers at the start of each frame.
class PlatformModule : public RuntimeModule
{
  public:
    void BeginFrame() override;
    void SceneUnloading() override;

  private:
    void PumpPicker();
};
void RegisterPlatformTypes();
/// A token that lives as long as the process: for posts that no object owns.
std::shared_ptr<void> ProcessToken();
} // namespace engine
