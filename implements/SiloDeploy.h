#pragma once
#include "engine/scene/Component.h"

class SiloManager;

/// A silo's unloading bay (a trigger): a trailer's collider tagged "Trailer" coming in or going out.
class SiloDeploy : public engine::Behaviour
{
    ENGINE_COMPONENT(SiloDeploy, engine::Behaviour)
  public:
    engine::Ref<::SiloManager> SiloManager;

    static void Reflect(engine::TypeInfo<SiloDeploy>& type);

  protected:
    void OnTriggerEnter(engine::Collider* other) override;
    void OnTriggerExit(engine::Collider* other) override;
};
