#pragma once
#include <vector>

#include "engine/physics/Collider.h"
#include "engine/scene/Component.h"

/// A shop's parking slot (a trigger volume). It is taken while anything but the ground stands in it, and
/// from the moment an item is spawned over it until that item has settled in and left again.
class ParkStore : public engine::Behaviour
{
    ENGINE_COMPONENT(ParkStore, engine::Behaviour)
  public:
    bool hasVehicle = false;

    static void Reflect(engine::TypeInfo<ParkStore>& type);

    /// Holds the slot for an item spawned over it, before its colliders reach the trigger.
    void Reserve(engine::GameObject* item);
    /// Re-reads what stands in the slot now.
    bool Taken();

  protected:
    void OnTriggerEnter(engine::Collider* other) override;
    void OnTriggerStay(engine::Collider* other) override;
    void OnTriggerExit(engine::Collider* other) override;

  private:
    void Refresh();
    std::vector<engine::Ref<engine::Collider>> inside_;
    engine::Ref<engine::GameObject> reserved_;
};
