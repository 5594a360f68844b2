#pragma once
#include "engine/content/RefCodec.h"
#include "engine/math/Color.h"
#include "engine/scene/Component.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/PointerEventData.h"

namespace engine
{
/// Base of the widgets a pointer operates: an interactable flag and hover and press state, which tint the
/// target graphic while drawn.
class Selectable : public Behaviour, public IPointerHandler
{
    ENGINE_COMPONENT(Selectable, engine::Behaviour)
  public:
    bool interactable = true;
    Ref<Graphic> targetGraphic; ///< tinted by the state; defaults to the graphic on the same object

    static void Reflect(TypeInfo<Selectable>& type);

    bool IsInteractable() const { return interactable && isActiveAndEnabled(); }
    bool isHovered() const { return hovered_; }
    bool isPressed() const { return pressed_; }
    /// Colour multiplier for the current state (normal, highlighted, pressed, disabled).
    Color StateTint() const;

    unsigned pointerEvents() const override { return kPointerDown | kPointerUp | kPointerEnter | kPointerExit; }
    void OnPointerDown(const PointerEventData& e) override;
    void OnPointerUp(const PointerEventData& e) override;
    void OnPointerEnter(const PointerEventData& e) override;
    void OnPointerExit(const PointerEventData& e) override;

  protected:
    void Awake() override;
    void OnDisable() override;

  private:
    bool hovered_ = false;
    bool pressed_ = false;
};
} // namespace engine
