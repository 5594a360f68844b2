#pragma once
#include "engine/content/RefCodec.h"
#include "engine/scene/Component.h"

class Harvest;

/// The trigger under a combine's spout: tells the combine which trailer stands below it. Only a container
/// counts; an implement that merely couples (a planter, a plough) is not something to pour into.
class DeployMechanism : public engine::Behaviour
{
    ENGINE_COMPONENT(DeployMechanism, engine::Behaviour)
  public:
    engine::Ref<Harvest> harvest;

    static void Reflect(engine::TypeInfo<DeployMechanism>& type);

  protected:
    void OnTriggerStay(engine::Collider* other) override;
    void OnTriggerExit(engine::Collider* other) override;
};
