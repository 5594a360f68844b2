#pragma once
#include "engine/ui/Selectable.h"

namespace engine
{
/// An on/off switch; a click flips it. The check graphic is shown while it is on.
class Toggle : public Selectable
{
    ENGINE_COMPONENT(Toggle, engine::Selectable)
  public:
    Ref<Graphic> graphic;
    PersistentEvent onValueChanged; ///< with the new state (bool)

    static void Reflect(TypeInfo<Toggle>& type);

    bool isOn() const { return isOn_; }
    /// Changes the state; listeners run when it actually changes.
    void SetIsOn(bool on);
    void SetIsOnWithoutNotify(bool on);

    unsigned pointerEvents() const override { return Selectable::pointerEvents() | kPointerClick; }
    void OnPointerClick(const PointerEventData& e) override;

  protected:
    void Awake() override;

  private:
    void ShowGraphic();
    bool isOn_ = true;
};
} // namespace engine
