#pragma once
#include "engine/runtime/Routine.h"
#include "engine/scene/Component.h"
#include "engine/ui/Text.h"

/// Asks the store's delivery service for the game's asset pack at start and shows the download's progress.
class LoadAssetBundles : public engine::Behaviour
{
    ENGINE_COMPONENT(LoadAssetBundles, engine::Behaviour)
  public:
    static constexpr const char* kPackName = "dellmoorbundlesmain";
    engine::Ref<engine::Text> progress;
    static void Reflect(engine::TypeInfo<LoadAssetBundles>& type);

  protected:
    void Start() override;

  private:
    engine::Routine Fetch();
};
