#pragma once
#include "engine/runtime/Event.h"
#include "engine/scene/Component.h"

/// A switch on a collider, pressed by the interaction rays of the farmer and of the driving camera.
class TriggerHit : public engine::Behaviour
{
    ENGINE_COMPONENT(TriggerHit, engine::Behaviour)
  public:
    bool state = false;
    bool useToggle = true;
    engine::PersistentEvent EventOn;
    engine::PersistentEvent EventOff;

    static void Reflect(engine::TypeInfo<TriggerHit>& type);

    /// A toggle flips and raises off when it was on, on when it was off; a push button always raises on.
    void Press();
};
