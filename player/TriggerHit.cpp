/*
 * Press raises one of two events, chosen by useToggle and the state kept between presses.
 */
#include "player/TriggerHit.h"

using namespace engine;

void TriggerHit::Reflect(TypeInfo<TriggerHit>& type)
{
    type.Field("state", &TriggerHit::state)
        .Field("useToggle", &TriggerHit::useToggle)
        .Field("EventOn", &TriggerHit::EventOn)
        .Field("EventOff", &TriggerHit::EventOff)
        .Method("Press", &TriggerHit::Press);
}

void TriggerHit::Press()
{
    if (!useToggle)
    {
        EventOn.Invoke();
        return;
    }
    bool wasOn = state;
    // Flipped before the event is raised, so listeners already read the new state.
    state = !state;
    if (wasOn)
        EventOff.Invoke();
    else
        EventOn.Invoke();
}
