/*
 * Registers the four events as named fields, which is how listeners set in the scene reach them.
 */
#include "engine/ui/EventTrigger.h"

namespace engine
{
void EventTrigger::Reflect(TypeInfo<EventTrigger>& type)
{
    type.Field("pointerDown", &EventTrigger::pointerDown)
        .Field("pointerUp", &EventTrigger::pointerUp)
        .Field("pointerEnter", &EventTrigger::pointerEnter)
        .Field("pointerExit", &EventTrigger::pointerExit);
}
} // namespace engine
