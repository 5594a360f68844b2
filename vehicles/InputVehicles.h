#pragma once
#include "engine/content/RefCodec.h"
#include "engine/scene/Component.h"
#include "engine/ui/SteeringWheelControl.h"
#include "engine/ui/TouchButton.h"

/// Turns the player's input into the driving values that vehicles and implements read: a throttle, a
/// steering value and one-frame action flags, from the on-screen controls or the shared action set.
class InputVehicles : public engine::Behaviour
{
    ENGINE_COMPONENT(InputVehicles, engine::Behaviour)
  public:
    /// Stored as its number (the settings screen keeps it in the preference "SteeringType").
    enum class SteeringType
    {
        Buttons = 0,
        SteeringWheel = 1,
        Accelerometer = 2,
        Joystick = 3,
        Mouse = 4,
    };

    static inline engine::Ref<InputVehicles> Instance;

    float tiltSensitivity = 1.5f;
    float throttle = 0.0f;
    float brake = 0.0f; ///< never written
    float steering = 0.0f;
    bool cruise = false;
    bool shiftUp = false;
    bool shiftDown = false;
    bool gearBox = false;
    bool interact = false;
    bool enterExitVehicle = false;
    bool implementWork = false;
    bool changeCameraVehicle = false;
    SteeringType steeringType = SteeringType::Buttons;

    engine::Ref<engine::TouchButton> throttleButton;
    engine::Ref<engine::TouchButton> brakeButton;
    engine::Ref<engine::SteeringWheelControl> steeringWheel;
    engine::Ref<engine::TouchButton> steerLeft;
    engine::Ref<engine::TouchButton> steerRight;
    engine::Ref<engine::TouchButton> cruiseButton;
    engine::Ref<engine::TouchButton> shiftUpButton;
    engine::Ref<engine::TouchButton> shiftDownButton;
    engine::Ref<engine::TouchButton> interactButton;
    engine::Ref<engine::TouchButton> enterExitVehicleButton;
    engine::Ref<engine::TouchButton> gearBoxButton;
    engine::Ref<engine::TouchButton> implementWorkButton;
    engine::Ref<engine::TouchButton> changeCameraVehicleButton;
    engine::Ref<engine::GameObject> flJoystick;
    engine::Ref<engine::TouchButton> useFLBaseButton;

    static void Reflect(engine::TypeInfo<InputVehicles>& type);

    /// Shows the on-screen controls that the current scheme uses and hides the others.
    void UpdateUI();

  protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;
};
