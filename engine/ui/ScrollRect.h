#pragma once
#include "engine/content/RefCodec.h"
#include "engine/runtime/Event.h"
#include "engine/scene/Component.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/RectTransform.h"

namespace engine
{
/// A viewport over a taller (or wider) content rectangle: dragging or the mouse wheel moves the content,
/// which never leaves the viewport's edges, and what lies outside the viewport is clipped.
class ScrollRect : public Behaviour, public IPointerHandler
{
    ENGINE_COMPONENT(ScrollRect, engine::Behaviour)
  public:
    Ref<RectTransform> content; ///< defaults to the first child with a rect transform
    bool horizontal = false;
    bool vertical = true;
    float scrollSensitivity = 20.0f; ///< canvas units per wheel notch
    bool unrestricted = false;       ///< the content may leave the viewport (a knob the owner clamps itself)
    PersistentEvent onValueChanged;  ///< after the content moved

    static void Reflect(TypeInfo<ScrollRect>& type);

    /// Moves the content by a screen-pixel offset, then keeps it inside the viewport's bounds.
    void ScrollBy(Vector2 screenDelta);
    /// 1 at the top, 0 at the bottom; 1 when the content fits.
    float verticalNormalizedPosition() const;
    void SetVerticalNormalizedPosition(float t);

    unsigned pointerEvents() const override { return kPointerDrag | kPointerEnter | kPointerExit; }
    void OnDrag(const PointerEventData& e) override;
    void OnPointerEnter(const PointerEventData&) override { hovered_ = true; }
    void OnPointerExit(const PointerEventData&) override { hovered_ = false; }

  protected:
    void Awake() override;
    void Update() override;

  private:
    void Clamp();
    float Scale() const;
    bool hovered_ = false;
};
} // namespace engine
