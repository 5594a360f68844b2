#pragma once
#include "engine/math/Vector2.h"
#include "engine/scene/Object.h"

namespace engine
{
class GameObject;

/// One pointer (the mouse's left button or a finger) as the event system hands it to widgets.
struct PointerEventData
{
    static constexpr int kMouseId = -1;

    int pointerId = kMouseId;     ///< kMouseId for the mouse, else the touch's finger id
    Vector2 position;             ///< screen points, origin lower-left
    Vector2 delta;                ///< movement since the last frame
    Vector2 pressPosition;        ///< where the current press began
    bool pressed = false;         ///< held down now
    Ref<GameObject> pointerPress; ///< the object that took the press
};

/// Which pointer events a handler wants; the event system walks up the parents to the first one that does.
enum PointerEventMask : unsigned
{
    kPointerDown = 1u << 0,
    kPointerUp = 1u << 1,
    kPointerClick = 1u << 2,
    kPointerEnter = 1u << 3,
    kPointerExit = 1u << 4,
    kPointerDrag = 1u << 5,
};

/// Mixed into components that react to pointers (buttons, sliders, on-screen controls, event triggers).
class IPointerHandler
{
  public:
    virtual ~IPointerHandler() = default;
    virtual unsigned pointerEvents() const = 0;
    virtual void OnPointerDown(const PointerEventData& /*e*/) {}
    virtual void OnPointerUp(const PointerEventData& /*e*/) {}
    virtual void OnPointerClick(const PointerEventData& /*e*/) {}
    virtual void OnPointerEnter(const PointerEventData& /*e*/) {}
    virtual void OnPointerExit(const PointerEventData& /*e*/) {}
    virtual void OnDrag(const PointerEventData& /*e*/) {}
    /// A press went to another object (or to nothing): drop focus, close lists.
    virtual void OnDeselect() {}
};
} // namespace engine
