#pragma once
#include "engine/scene/Component.h"
#include "vehicles/MobileButtonHandler.h"

class MotoController;

/// The motorcycle's on-screen buttons, shown while it is ridden with a touch steering scheme. While any of
/// them is shown they drive the motorcycle in place of its keys and gamepad.
class MobileController : public engine::Behaviour
{
    ENGINE_COMPONENT(MobileController, engine::Behaviour)
  public:
    engine::Ref<MotoController> motoController;
    engine::Ref<MobileButtonHandler> forward;
    engine::Ref<MobileButtonHandler> backward;
    engine::Ref<MobileButtonHandler> left;
    engine::Ref<MobileButtonHandler> right;
    engine::Ref<MobileButtonHandler> wheelie;
    engine::Ref<engine::GameObject> buttonsRoot; ///< shown and hidden with the ride and the scheme

    static void Reflect(engine::TypeInfo<MobileController>& type);

    /// Whether the buttons are on screen (and so take over the input).
    bool InUse() const;
    /// Sum of the steer buttons' values (-1..1).
    float Steer() const;
    /// Sum of the throttle buttons' values (-1..1).
    float Throttle() const;
    bool WheelieHeld() const;

  protected:
    void LateUpdate() override;
};
