#pragma once
#include "engine/render/Camera.h"
#include "engine/scene/Component.h"

/// The rain over the player: a particle emitter on the same object whose rate follows an intensity of 0 to 1,
/// kept above the camera it follows.
class RainEffect : public engine::Behaviour
{
    ENGINE_COMPONENT(RainEffect, engine::Behaviour)
  public:
    float intensity = 0.0f;
    float maxEmissionRate = 600.0f; ///< drops per second at intensity 1
    engine::Vector3 offset{0.0f, 12.0f, 0.0f};
    engine::Ref<engine::Camera> followCamera;

    static void Reflect(engine::TypeInfo<RainEffect>& type);

  protected:
    void LateUpdate() override;
};
