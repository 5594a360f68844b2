/*
 * Samples the on-screen controls and the shared action set once per frame and stores the result in
 * public fields for others to read. Update picks the sources by steeringType: the three touch
 * schemes mix buttons with actions, the other two rely mainly on actions. UpdateUI shows the
 * controls that match the scheme; Start schedules it, and it has to run again after the scheme
 * changes. Instance gives other code access to the current component.
 */
#include "vehicles/InputVehicles.h"

#include <cmath>

#include "core/InputSystemGameProvider_Quorvane.h"
#include "engine/input/Input.h"
#include "engine/math/Mathf.h"

using namespace engine;

namespace
{
bool Pressed(const Ref<TouchButton>& b)
{
    // A button that is hidden or disabled counts as released, so one hidden while held cannot keep
    // the throttle on.
    TouchButton* t = b.get();
    return t && t->isActiveAndEnabled() && t->pressed();
}
bool Clicked(const Ref<TouchButton>& b)
{
    TouchButton* t = b.get();
    return t && t->clicked();
}
// These two accept a null action and read it as not triggered or 0, so Update needs no tests of
// its own.
bool Triggered(const InputAction* a) { return a && a->triggered(); }
float Value(const InputAction* a) { return a ? a->ReadValue<float>() : 0.0f; }

template <class T> void Show(const Ref<T>& r, bool on)
{
    if (T* c = r.get())
        c->gameObject()->SetActive(on);
}
// An overload for objects, which are switched directly; the template above goes through a
// component's owner.
void Show(const Ref<GameObject>& r, bool on)
{
    if (GameObject* g = r.get())
        g->SetActive(on);
}
} // namespace

void InputVehicles::Reflect(TypeInfo<InputVehicles>& type)
{
    type.Field("tiltSensitivity", &InputVehicles::tiltSensitivity)
        .Field("steeringType", &InputVehicles::steeringType)
        .Field("throttleButton", &InputVehicles::throttleButton)
        .Field("brakeButton", &InputVehicles::brakeButton)
        .Field("steeringWheel", &InputVehicles::steeringWheel)
        .Field("steerLeft", &InputVehicles::steerLeft)
        .Field("steerRight", &InputVehicles::steerRight)
        .Field("cruiseButton", &InputVehicles::cruiseButton)
        .Field("shiftUpButton", &InputVehicles::shiftUpButton)
        .Field("shiftDownButton", &InputVehicles::shiftDownButton)
        .Field("interactButton", &InputVehicles::interactButton)
        .Field("enterExitVehicleButton", &InputVehicles::enterExitVehicleButton)
        .Field("gearBoxButton", &InputVehicles::gearBoxButton)
        .Field("implementWorkButton", &InputVehicles::implementWorkButton)
        .Field("changeCameraVehicleButton", &InputVehicles::changeCameraVehicleButton)
        .Field("flJoystick", &InputVehicles::flJoystick)
        .Field("useFLBaseButton", &InputVehicles::useFLBaseButton)
        .Method("UpdateUI", &InputVehicles::UpdateUI);
}

// The last component to wake becomes the shared instance.
void InputVehicles::Awake() { Instance = this; }

// The delayed call names the method as Reflect lists it, so the two strings must stay the same.
void InputVehicles::Start() { Invoke("UpdateUI", 1.0f); }

void InputVehicles::OnDestroy()
{
    // A newer component may have taken the place already, and its registration must survive this
    // one's end.
    if (Instance.get() == this)
        Instance = nullptr;
}

void InputVehicles::Update()
{
    const QuorvaneInputActions* set = InputSystemGameProvider_Quorvane::quorvaneInputActions.get();
    // Stands in for a missing action set, so the code below can read through one reference in both
    // cases.
    const QuorvaneInputActions::VehicleControlsActions none{};
    const QuorvaneInputActions::VehicleControlsActions& a = set ? set->VehicleControls : none;

    switch (steeringType)
    {
    case SteeringType::Buttons:
    case SteeringType::SteeringWheel:
    case SteeringType::Accelerometer:
    {
        // Throttle and brake share one signed value. The throttle button wins if both are held,
        // and the action counts only when neither is.
        throttle = Pressed(throttleButton) ? 1.0f : (Pressed(brakeButton) ? -1.0f : Value(a.Throttle));
        if (steeringType == SteeringType::Buttons)
            steering = Pressed(steerLeft) ? -1.0f : (Pressed(steerRight) ? 1.0f : 0.0f);
        else if (steeringType == SteeringType::SteeringWheel)
        {
            SteeringWheelControl* wheel = steeringWheel.get();
            steering = wheel ? Mathf::Clamp(wheel->value(), -1.0f, 1.0f) : 0.0f;
        }
        else
            // Clamped: the driving model reads steering as -1..1, and a full tilt must not pass full lock.
            steering = Mathf::Clamp(Input::acceleration().x * tiltSensitivity, -1.0f, 1.0f);
        // Each flag is assigned afresh every frame, so it drops back by itself and a reader that
        // skips a frame can miss it.
        cruise = Clicked(cruiseButton) || Triggered(a.CruiseControl);
        shiftUp = Clicked(shiftUpButton) || Triggered(a.ShiftUp);
        shiftDown = Clicked(shiftDownButton) || Triggered(a.ShiftDown);
        gearBox = Clicked(gearBoxButton) || Triggered(a.GearboxSelector);
        interact = Clicked(interactButton) || Triggered(a.Interact);
        enterExitVehicle = Clicked(enterExitVehicleButton) || Triggered(a.enterExitVehicle);
        implementWork = Clicked(implementWorkButton) || Triggered(a.ImplementWork);
        changeCameraVehicle = Clicked(changeCameraVehicleButton);
        break;
    }
    case SteeringType::Joystick:
    case SteeringType::Mouse:
    {
        throttle = Value(a.Throttle);
        // Repeated every frame, so the joystick is hidden again if something else shows it.
        Show(flJoystick, false);
        float sum = Value(a.SteeringKeyboard) + Value(a.Steering);
        // A sum below 0.01 in size counts as no input and falls back to the axis. That includes
        // opposite inputs, such as -1 and 1, that cancel out.
        steering = std::fabs(sum) < 0.01f ? Input::GetAxis("Horizontal") : sum;
        cruise = Triggered(a.CruiseControl);
        shiftUp = Triggered(a.ShiftUp);
        shiftDown = Triggered(a.ShiftDown);
        gearBox = Triggered(a.GearboxSelector);
        interact = Triggered(a.Interact);
        enterExitVehicle = Triggered(a.enterExitVehicle);
        implementWork = Triggered(a.ImplementWork);
        // UpdateUI does not hide the camera button in these schemes, so a click on it still counts
        // beside the key.
        changeCameraVehicle = Clicked(changeCameraVehicleButton) || Input::GetKeyDown(KeyCode::C);
        break;
    }
    default:
        break; // an unknown scheme leaves every value as it was
    }
}

void InputVehicles::UpdateUI()
{
    const int scheme = static_cast<int>(steeringType);
    // The scheme is stored as a number, so it may lie outside the enum; the controls then stay as
    // they are.
    if (scheme < 0 || scheme > 4)
        return;
    // Relies on the enum's order: 0 to 2 are the touch schemes.
    const bool touch = scheme <= 2;
    Show(throttleButton, touch);
    Show(brakeButton, touch);
    Show(steeringWheel, steeringType == SteeringType::SteeringWheel);
    Show(steerLeft, steeringType == SteeringType::Buttons);
    Show(steerRight, steeringType == SteeringType::Buttons);
    // The enter/exit and camera buttons are not in this list and keep their state in every scheme.
    for (const Ref<TouchButton>* b :
         {&cruiseButton, &shiftUpButton, &shiftDownButton, &interactButton, &gearBoxButton, &implementWorkButton})
        Show(*b, touch);
    // These two are only ever hidden here; a touch scheme leaves them as they were.
    if (!touch)
    {
        Show(flJoystick, false);
        Show(useFLBaseButton, false);
    }
}
