#pragma once
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/physics/Collider.h"
#include "engine/runtime/Event.h"
#include "engine/scene/Component.h"

/// A scene event whose listeners receive the collider as their argument.
using ColliderEvent = engine::PersistentEvent;

/// Relays the trigger contacts of its object's trigger to scene events, for colliders with one of the tags
/// listed (every collider when none is listed).
class TriggerEvent : public engine::Behaviour
{
    ENGINE_COMPONENT(TriggerEvent, engine::Behaviour)
  public:
    std::vector<std::string> useTags;
    ColliderEvent _OnTriggerEnter;
    ColliderEvent _OnTriggerStay;
    ColliderEvent _OnTriggerExit;

    static void Reflect(engine::TypeInfo<TriggerEvent>& type);

  protected:
    void Awake() override;
    void OnTriggerEnter(engine::Collider* other) override;
    void OnTriggerStay(engine::Collider* other) override;
    void OnTriggerExit(engine::Collider* other) override;

  private:
    bool Allowed(const engine::Collider* other) const;
    std::optional<std::set<std::string>> tagSet_;
};
