#pragma once
#include "engine/scene/Component.h"

namespace engine
{
/// The ears of the scene: 3-D sources are heard from this object's pose. The first enabled one counts;
/// without one nothing is heard.
class AudioListener : public Behaviour
{
    ENGINE_COMPONENT(AudioListener, Behaviour)
  public:
    static void Reflect(TypeInfo<AudioListener>& type);

  protected:
    void OnEnable() override;
    void OnDisable() override;
};
} // namespace engine
