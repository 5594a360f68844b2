#pragma once
#include <vector>

#include "engine/scene/Component.h"

class WildAnimal;

/// The trigger of a load bed: an animal that comes into it is held still until released.
class HoldAnimalTransport : public engine::Behaviour
{
    ENGINE_COMPONENT(HoldAnimalTransport, engine::Behaviour)
  public:
    std::vector<engine::Ref<WildAnimal>> lockedAnimals;

    static void Reflect(engine::TypeInfo<HoldAnimalTransport>& type);

    /// Lets every held animal that still exists move again.
    void ReleaseAllAnimals();

  protected:
    void OnTriggerEnter(engine::Collider* other) override;
};
