#pragma once
#include "engine/ui/Selectable.h"

namespace engine
{
/// Calls its listeners when clicked (pressed and released over it) while interactable.
class Button : public Selectable
{
    ENGINE_COMPONENT(Button, engine::Selectable)
  public:
    PersistentEvent onClick;

    static void Reflect(TypeInfo<Button>& type);

    unsigned pointerEvents() const override { return Selectable::pointerEvents() | kPointerClick; }
    void OnPointerClick(const PointerEventData& e) override;
};
} // namespace engine
