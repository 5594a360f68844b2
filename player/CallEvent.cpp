/*
 * Fires the start event on each call, or alternates start and stop events when useOnlyStart is
 * off.
 */
#include "player/CallEvent.h"

using namespace engine;

void CallEvent::Reflect(TypeInfo<CallEvent>& type)
{
    type.Field("state", &CallEvent::state)
        .Field("useOnlyStart", &CallEvent::useOnlyStart)
        .Field("OnStartEvent", &CallEvent::OnStartEvent)
        .Field("OnStopEvent", &CallEvent::OnStopEvent)
        .Method("SendCallEvent", &CallEvent::SendCallEvent);
}

void CallEvent::SendCallEvent()
{
    if (useOnlyStart)
    {
        OnStartEvent.Invoke();
        return;
    }
    // The flag flips before the event fires, so a listener that reads it sees the new state.
    if (state)
    {
        state = false;
        OnStopEvent.Invoke();
    }
    else
    {
        state = true;
        OnStartEvent.Invoke();
    }
}
