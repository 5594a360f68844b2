#pragma once
#include "engine/scene/Component.h"

namespace engine
{
/// While active, cameras that allow it draw the post pass (tone, colour and vignette) over their picture.
class PostProcessVolume : public Behaviour
{
    ENGINE_COMPONENT(PostProcessVolume, Behaviour)
  public:
    static void Reflect(TypeInfo<PostProcessVolume>& type);

    /// Some volume is active and enabled now.
    static bool AnyActive() { return active_ > 0; }

  protected:
    void OnEnable() override { ++active_; }
    void OnDisable() override { --active_; }

  private:
    static inline int active_ = 0;
};
} // namespace engine
