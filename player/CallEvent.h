#pragma once
#include "engine/runtime/Event.h"
#include "engine/scene/Component.h"

/// A switch fired by the farmer's interaction rays: starts and stops what the scene wires to it.
class CallEvent : public engine::Behaviour
{
    ENGINE_COMPONENT(CallEvent, engine::Behaviour)
  public:
    bool state = false;
    bool useOnlyStart = false;
    engine::PersistentEvent OnStartEvent;
    engine::PersistentEvent OnStopEvent;

    static void Reflect(engine::TypeInfo<CallEvent>& type);

    /// With useOnlyStart always the start event; otherwise start and stop in turn.
    void SendCallEvent();
};
