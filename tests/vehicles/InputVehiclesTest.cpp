/*
 * Feeds touch buttons, keys, tilt and stick to an InputVehicles hub and reads back the throttle,
 * steering and one-frame flags it publishes. Which source counts depends on steeringType: Buttons,
 * SteeringWheel and Accelerometer are the touch schemes, Joystick and Mouse the keyboard ones. The
 * input tests set a scheme, inject input, step a frame and then read the hub, as it takes input in
 * during a frame. UpdateUI is called directly and needs no frame.
 */
#include <gtest/gtest.h>

#include "core/InputSystemGameProvider_Quorvane.h"
#include "engine/input/InputModule.h"
#include "engine/testing/Harness.h"
#include "vehicles/InputVehicles.h"

using namespace engine;
using Scheme = InputVehicles::SteeringType;

namespace
{
class InputVehiclesTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        h.NewScene("Driving input");
        input = h.runtime().GetModule<InputModule>();
        // A fatal failure in SetUp makes gtest skip the test body, so the tests can use input
        // without checking it.
        ASSERT_NE(input, nullptr);
        GameObject* manager = GameObject::Create("WorldManager");
        manager->AddComponent<InputSystemGameProvider_Quorvane>();
        hub = manager->AddComponent<InputVehicles>();
        // Buttons come after the hub, as the interface canvas does in the map: the hub reads a click in the
        // frame of the press, before the button clears it.
        auto button = [](const char* name)
        {
            GameObject* g = GameObject::Create(name);
            return g->AddComponent<TouchButton>();
        };
        hub->throttleButton = button("Throttle");
        hub->brakeButton = button("Brake");
        hub->steerLeft = button("Left");
        hub->steerRight = button("Right");
        hub->cruiseButton = button("Cruise");
        hub->shiftUpButton = button("ShiftUp");
        hub->shiftDownButton = button("ShiftDown");
        hub->interactButton = button("Interact");
        hub->enterExitVehicleButton = button("EnterExit");
        hub->gearBoxButton = button("GearBox");
        hub->implementWorkButton = button("Work");
        hub->changeCameraVehicleButton = button("Camera");
        hub->useFLBaseButton = button("FrontLoaderMode");
        hub->steeringWheel = GameObject::Create("Wheel")->AddComponent<SteeringWheelControl>();
        hub->flJoystick = GameObject::Create("FrontLoaderStick");
    }
    // Buttons held at the same time get different finger numbers, as on a real touch screen, and a
    // release repeats the number of its press.
    static void Press(const Ref<TouchButton>& b, int finger = 1)
    {
        PointerEventData e;
        e.pointerId = finger;
        b->OnPointerDown(e);
    }
    static void Release(const Ref<TouchButton>& b, int finger = 1)
    {
        PointerEventData e;
        e.pointerId = finger;
        b->OnPointerUp(e);
    }
    struct Flags
    {
        bool cruise, shiftUp, shiftDown, gearBox, interact, enterExit, work, camera;
        // Compares all fields, so one EXPECT_EQ also catches a flag that is set when it should not
        // be.
        bool operator==(const Flags&) const = default;
    };
    // The initializers must follow the field order of Flags: all are bool, so a swap would compile
    // and mix up the results.
    Flags Read() const
    {
        return {hub->cruise,   hub->shiftUp,          hub->shiftDown,     hub->gearBox,
                hub->interact, hub->enterExitVehicle, hub->implementWork, hub->changeCameraVehicle};
    }

    engine::testing::Harness h;
    InputModule* input = nullptr;
    InputVehicles* hub = nullptr;
};

TEST_F(InputVehiclesTest, ButtonsSchemePedalsAndSteeringButtons)
{
    hub->steeringType = Scheme::Buttons;
    // Checked before the first frame: Instance is set as soon as the component is added.
    EXPECT_EQ(InputVehicles::Instance.get(), hub);
    // All four controls are held at once, so the first frame shows which side wins when opposites
    // meet.
    Press(hub->throttleButton);
    Press(hub->brakeButton, 2);
    Press(hub->steerLeft, 3);
    Press(hub->steerRight, 4);
    h.Step(1);
    EXPECT_EQ(hub->throttle, 1.0f) << "both pedals: forward wins";
    EXPECT_EQ(hub->steering, -1.0f) << "both steering buttons: left wins";
    Release(hub->throttleButton);
    Release(hub->steerLeft, 3);
    h.Step(1);
    // With the throttle let go, the brake pedal still held gives a throttle of -1, and the right
    // button takes over the steering.
    EXPECT_EQ(hub->throttle, -1.0f);
    EXPECT_EQ(hub->steering, 1.0f);
    Release(hub->brakeButton, 2);
    Release(hub->steerRight, 4);
    // A key still counts in a touch scheme once both pedals are up.
    input->InjectKey(KeyCode::W, true);
    h.Step(1);
    EXPECT_EQ(hub->throttle, 1.0f) << "no pedal: the Throttle action";
    EXPECT_EQ(hub->steering, 0.0f);
    EXPECT_EQ(hub->brake, 0.0f);
}

TEST_F(InputVehiclesTest, SteeringWheelAndTiltSchemes)
{
    hub->steeringType = Scheme::SteeringWheel;
    h.Step(1);
    EXPECT_EQ(hub->steering, 0.0f) << "a wheel at rest";

    hub->steeringType = Scheme::Accelerometer;
    // Tilt is multiplied by 1.5 and then clamped: 0.2 gives 0.3, while 0.8 gives 1.2, cut to 1.
    const struct
    {
        float tilt;
        float steering;
    } tilts[] = {{0.2f, 0.3f}, {-0.4f, -0.6f}, {0.8f, 1.0f}, {-1.0f, -1.0f}};
    for (const auto& t : tilts)
    {
        input->InjectTilt({t.tilt, 0.0f, -1.0f});
        h.Step(1);
        // Clamped to -1..1: the driving model turns full lock at 1 and never past it.
        EXPECT_NEAR(hub->steering, t.steering, 1e-5f) << t.tilt;
    }
}

TEST_F(InputVehiclesTest, KeyboardSchemesReadTheActionsAndFallBackToTheHorizontalAxis)
{
    for (Scheme s : {Scheme::Joystick, Scheme::Mouse})
    {
        hub->steeringType = s;
        // Shown again on each pass, so the check below proves that a frame of this scheme hid it.
        hub->flJoystick->SetActive(true);
        input->InjectKey(KeyCode::W, true);
        input->InjectKey(KeyCode::D, true);
        h.Step(1);
        EXPECT_EQ(hub->throttle, 1.0f);
        EXPECT_EQ(hub->steering, 1.0f) << "SteeringKeyboard";
        EXPECT_FALSE(hub->flJoystick->activeSelf()) << "the front loader's stick is hidden every frame";
        input->InjectKey(KeyCode::W, false);
        input->InjectKey(KeyCode::D, false);
        input->InjectKey(KeyCode::S, true);
        input->InjectGamepadAxis(GamepadAxis::LeftStickX, -0.5f);
        h.Step(1);
        EXPECT_EQ(hub->throttle, -1.0f);
        EXPECT_NEAR(hub->steering, -0.5f, 1e-4f) << "the stick's horizontal part";
        input->InjectKey(KeyCode::S, false);
        input->InjectGamepadAxis(GamepadAxis::LeftStickX, 0.0f);
        h.Step(1);
        // With keys and stick released, the expected value is read from the axis itself rather
        // than fixed at 0, since a legacy axis may still be easing back after the key.
        EXPECT_FLOAT_EQ(hub->steering, Input::GetAxis("Horizontal")) << "below 0.01 the legacy axis";
    }
}

TEST_F(InputVehiclesTest, FlagsLastOneFrameAndComeFromTheSourcesOfTheScheme)
{
    const Flags none{};
    const Flags all{true, true, true, true, true, true, true, true};
    const Flags allButCamera{true, true, true, true, true, true, true, false};
    // Seven keys for the seven flags other than camera; C is kept apart because only the keyboard
    // schemes read it.
    const KeyCode keys[] = {KeyCode::Alpha3, KeyCode::Alpha5, KeyCode::Alpha4, KeyCode::Alpha1,
                            KeyCode::F,      KeyCode::E,      KeyCode::V};
    auto pressKeys = [&](bool down)
    {
        for (KeyCode k : keys)
            input->InjectKey(k, down);
    };
    auto pressButtons = [&]
    {
        int finger = 1;
        for (Ref<TouchButton>* b :
             {&hub->cruiseButton, &hub->shiftUpButton, &hub->shiftDownButton, &hub->gearBoxButton, &hub->interactButton,
              &hub->enterExitVehicleButton, &hub->implementWorkButton, &hub->changeCameraVehicleButton})
        {
            // Press and release both land before the frame is stepped, and the click must still be
            // seen. The number goes up only after the release, so both calls use the same finger.
            Press(*b, finger);
            Release(*b, finger++);
        }
    };
    for (Scheme s : {Scheme::Buttons, Scheme::SteeringWheel, Scheme::Accelerometer})
    {
        hub->steeringType = s;
        pressButtons();
        h.Step(1);
        EXPECT_EQ(Read(), all) << "touch clicks, scheme " << static_cast<int>(s);
        // No input has changed since the last frame, so this one shows the flags falling back
        // without a release.
        h.Step(1);
        EXPECT_EQ(Read(), none) << "one frame only";
        pressKeys(true);
        input->InjectKey(KeyCode::C, true);
        h.Step(1);
        EXPECT_EQ(Read(), allButCamera) << "actions too; the key C only in the keyboard schemes";
        pressKeys(false);
        input->InjectKey(KeyCode::C, false);
        h.Step(1);
        EXPECT_EQ(Read(), none);
    }
    for (Scheme s : {Scheme::Joystick, Scheme::Mouse})
    {
        hub->steeringType = s;
        pressButtons();
        h.Step(1);
        Flags cameraOnly{};
        cameraOnly.camera = true;
        EXPECT_EQ(Read(), cameraOnly) << "touch buttons do nothing here but the camera button";
        input->InjectKey(KeyCode::C, true);
        h.Step(1);
        EXPECT_EQ(Read(), cameraOnly) << "C pressed this frame";
        input->InjectKey(KeyCode::C, false);
        pressKeys(true);
        h.Step(1);
        EXPECT_EQ(Read(), allButCamera);
        h.Step(1);
        EXPECT_EQ(Read(), none) << "a held key is not triggered again";
        pressKeys(false);
        // One frame with the keys up, so that the next scheme sees its presses as new ones.
        h.Step(1);
    }
}

// With no matching scheme a frame leaves the published values alone: throttle and steering stay at
// 1 after their buttons are let go, and even cruise, which otherwise lasts one frame, stays set.
TEST_F(InputVehiclesTest, AnUnknownSchemeKeepsEveryValue)
{
    hub->steeringType = Scheme::Buttons;
    Press(hub->throttleButton);
    Press(hub->steerRight, 2);
    Press(hub->cruiseButton, 3);
    h.Step(1);
    hub->steeringType = static_cast<Scheme>(5);
    Release(hub->throttleButton);
    Release(hub->steerRight, 2);
    h.Step(1);
    EXPECT_EQ(hub->throttle, 1.0f);
    EXPECT_EQ(hub->steering, 1.0f);
    EXPECT_TRUE(hub->cruise);
}

TEST_F(InputVehiclesTest, UpdateUIShowsTheControlsOfEachScheme)
{
    // pedals is true in just the three touch rows, so it also serves as the expected state of
    // flJoystick and useFLBaseButton.
    struct Row
    {
        Scheme scheme;
        bool pedals, wheel, steerButtons, actions, work;
    };
    const Row rows[] = {
        {Scheme::Buttons, true, false, true, true, true},        {Scheme::SteeringWheel, true, true, false, true, true},
        {Scheme::Accelerometer, true, false, false, true, true}, {Scheme::Joystick, false, false, false, false, false},
        {Scheme::Mouse, false, false, false, false, false},
    };
    for (const Row& r : rows)
    {
        // Both start visible in each row. The touch schemes leave them alone and the keyboard
        // schemes hide them, so without this the result would depend on the row before.
        hub->flJoystick->SetActive(true);
        hub->useFLBaseButton->gameObject()->SetActive(true);
        hub->steeringType = r.scheme;
        hub->UpdateUI();
        auto shown = [](const Ref<TouchButton>& b) { return b->gameObject()->activeSelf(); };
        const int s = static_cast<int>(r.scheme);
        EXPECT_EQ(shown(hub->throttleButton), r.pedals) << s;
        EXPECT_EQ(shown(hub->brakeButton), r.pedals) << s;
        EXPECT_EQ(hub->steeringWheel->gameObject()->activeSelf(), r.wheel) << s;
        EXPECT_EQ(shown(hub->steerLeft), r.steerButtons) << s;
        EXPECT_EQ(shown(hub->steerRight), r.steerButtons) << s;
        for (const Ref<TouchButton>* b : {&hub->cruiseButton, &hub->shiftUpButton, &hub->shiftDownButton,
                                          &hub->interactButton, &hub->gearBoxButton})
            EXPECT_EQ(shown(*b), r.actions) << s;
        EXPECT_EQ(shown(hub->implementWorkButton), r.work) << s;
        EXPECT_EQ(hub->flJoystick->activeSelf(), r.pedals) << "unchanged by touch schemes, hidden otherwise";
        EXPECT_EQ(shown(hub->useFLBaseButton), r.pedals) << s;
        EXPECT_TRUE(shown(hub->enterExitVehicleButton)) << "never touched";
        EXPECT_TRUE(shown(hub->changeCameraVehicleButton)) << "never touched";
    }
}

// At 0.5 s the throttle button still has its initial visible state; at 1.1 s in all, the delayed
// refresh has run and the Mouse scheme has hidden it. The margins around 1 s keep the test from
// depending on the exact frame.
TEST_F(InputVehiclesTest, StartShowsTheControlsOfTheSchemeAfterOneSecond)
{
    hub->steeringType = Scheme::Mouse;
    h.StepSeconds(0.5f);
    EXPECT_TRUE(hub->throttleButton->gameObject()->activeSelf());
    h.StepSeconds(0.6f);
    EXPECT_FALSE(hub->throttleButton->gameObject()->activeSelf());
}
} // namespace
