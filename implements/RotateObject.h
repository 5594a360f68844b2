#pragma once
#include "engine/math/Vector3.h"
#include "engine/scene/Component.h"

/// Spins a machine part (a reel, an auger, a mixer) while enabled; its owner switches it by enabling it.
class RotateObject : public engine::Behaviour
{
    ENGINE_COMPONENT(RotateObject, engine::Behaviour)
  public:
    engine::Vector3 rotationAxis{0.0f, 1.0f, 0.0f};
    float rotationSpeed = 50.0f; ///< degrees per second

    static void Reflect(engine::TypeInfo<RotateObject>& type);

  protected:
    void Update() override;
};
