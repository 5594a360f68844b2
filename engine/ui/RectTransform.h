#pragma once
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"
#include "engine/scene/Component.h"

namespace engine
{
/// Placement of an interface element inside its parent's rectangle: anchors, pivot, size and offset,
/// in canvas units with the origin at the lower-left and y up.
class RectTransform : public Behaviour
{
    ENGINE_COMPONENT(RectTransform, engine::Behaviour)
  public:
    Vector2 anchorMin{0.5f, 0.5f};
    Vector2 anchorMax{0.5f, 0.5f};
    Vector2 pivot{0.5f, 0.5f};
    Vector2 sizeDelta{100.0f, 100.0f};
    Vector2 anchoredPosition;

    static void Reflect(TypeInfo<RectTransform>& type);

    /// Lower-left corner relative to the anchors' lower-left corner.
    Vector2 offsetMin() const { return anchoredPosition - Vector2::Scale(sizeDelta, pivot); }
    /// Upper-right corner relative to the anchors' upper-right corner.
    Vector2 offsetMax() const { return anchoredPosition + Vector2::Scale(sizeDelta, Vector2::one() - pivot); }
    void SetOffsetMin(Vector2 v);
    void SetOffsetMax(Vector2 v);
    /// Stretches over the whole parent with no margin.
    void Stretch();

    /// This element's rectangle for a given parent rectangle (both in the same units).
    Rect RectIn(const Rect& parent) const;
    /// The rectangle on screen in pixels, through the parents up to the canvas and its scale.
    Rect GetScreenRect() const;

    /// The first child that has a rect transform (a scroll view's content, a stick's knob); null if none.
    static RectTransform* FirstChildOf(const Transform* parent);
};
} // namespace engine
