#pragma once
#include "engine/scene/Component.h"
#include "engine/ui/TouchButton.h"

/// An on-screen motorcycle button: reads `direction` while a finger holds the touch button beside it.
class MobileButtonHandler : public engine::Behaviour
{
    ENGINE_COMPONENT(MobileButtonHandler, engine::Behaviour)
  public:
    int direction = 1;     ///< -1 or 1
    int buttonPressed = 0; ///< direction while held, else 0
    engine::Ref<engine::TouchButton> button;

    static void Reflect(engine::TypeInfo<MobileButtonHandler>& type);

    /// The value right now (the button may have changed since this component's last Update).
    int Pressed() const;

  protected:
    void Awake() override;
    void Update() override;
    void OnDisable() override { buttonPressed = 0; }
};
