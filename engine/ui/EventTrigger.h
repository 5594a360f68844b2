/*
 * Turns four kinds of pointer event into listener calls without passing the event data on.
 * EventSystem picks it as a target by the mask it reports.
 */
#pragma once
#include "engine/content/RefCodec.h"
#include "engine/scene/Component.h"
#include "engine/ui/PointerEventData.h"

namespace engine
{
/// Relays pointer events on its object to listeners set in the scene.
class EventTrigger : public Behaviour, public IPointerHandler
{
    ENGINE_COMPONENT(EventTrigger, engine::Behaviour)
  public:
    PersistentEvent pointerDown;
    PersistentEvent pointerUp;
    PersistentEvent pointerEnter;
    PersistentEvent pointerExit;

    static void Reflect(TypeInfo<EventTrigger>& type);

    // Only kinds named here are sent, so a new override needs its bit as well. Presses and hovers
    // stop at this object, while clicks and drags go on to a parent that handles them.
    unsigned pointerEvents() const override { return kPointerDown | kPointerUp | kPointerEnter | kPointerExit; }
    void OnPointerDown(const PointerEventData&) override { pointerDown.Invoke(); }
    void OnPointerUp(const PointerEventData&) override { pointerUp.Invoke(); }
    void OnPointerEnter(const PointerEventData&) override { pointerEnter.Invoke(); }
    void OnPointerExit(const PointerEventData&) override { pointerExit.Invoke(); }
};
} // namespace engine
