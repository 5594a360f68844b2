#pragma once
#include "engine/audio/AudioSource.h"
#include "engine/scene/Component.h"
#include "world/RadioManager.h"

/// A radio in the world: when switched on it takes the music over and plays it as a 3-D sound at its place.
class Radio3D : public engine::Behaviour
{
    ENGINE_COMPONENT(Radio3D, engine::Behaviour)
  public:
    engine::Ref<RadioManager> radioManager;
    engine::Ref<engine::AudioSource> source;

    static void Reflect(engine::TypeInfo<Radio3D>& type);

    void PlayRadioHere();
    void StopRadioHere();

  protected:
    void Start() override;
};
