/*
 * Sends injected keyboard, mouse and gamepad input through the shared action set and checks what
 * comes out, either from the hub's methods or from the actions themselves. Creating the hub
 * publishes the static Instance and the static set, and destroying it clears both. Injected input
 * is seen on the next harness step, so a step stands between an injection and its check.
 */
#include <gtest/gtest.h>

#include "core/InputSystemGameProvider_Quorvane.h"
#include "engine/input/InputModule.h"
#include "engine/testing/Harness.h"

using namespace engine;

namespace
{
class InputSystemGameProvider_QuorvaneTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        h.NewScene("Input");
        input = h.runtime().GetModule<InputModule>();
        // A fatal failure in SetUp keeps the test body from running, so the tests can use these
        // pointers unchecked.
        ASSERT_NE(input, nullptr);
        hub = GameObject::Create("WorldManager")->AddComponent<InputSystemGameProvider_Quorvane>();
        set = InputSystemGameProvider_Quorvane::quorvaneInputActions.get();
        ASSERT_NE(set, nullptr);
    }

    engine::testing::Harness h;
    InputModule* input = nullptr;
    InputSystemGameProvider_Quorvane* hub = nullptr;
    // Plain pointer taken from the static holder, not to be used once the hub has been destroyed.
    QuorvaneInputActions* set = nullptr;
};

TEST_F(InputSystemGameProvider_QuorvaneTest, MakesOneEnabledSetAtCreation)
{
    EXPECT_EQ(InputSystemGameProvider_Quorvane::Instance.get(), hub);
    EXPECT_TRUE(set->enabled());
    // One action from each group, to show that enabling the set reaches walking, camera and
    // driving alike.
    for (InputAction* a : {set->PlayerControls.Walk, set->CameraControls.Zoom, set->VehicleControls.Handbrake})
    {
        ASSERT_NE(a, nullptr);
        EXPECT_TRUE(a->enabled());
    }
}

TEST_F(InputSystemGameProvider_QuorvaneTest, KeyboardMouseAndGamepadReachTheGameThroughTheSharedSet)
{
    input->InjectKey(KeyCode::W, true);
    input->InjectKey(KeyCode::LeftShift, true);
    input->InjectMouseDelta({10.0f, 10.0f});
    // The half-pulled trigger competes with W for the throttle: it reads 1.0 while W is down and
    // 0.5 once W is released.
    input->InjectGamepadAxis(GamepadAxis::RightTrigger, 0.5f);
    input->InjectGamepadButton(GamepadButton::West, true);
    h.Step(1);
    EXPECT_FLOAT_EQ(hub->Walk().y, 1.0f);
    EXPECT_TRUE(hub->Sprint());
    EXPECT_TRUE(hub->reloadWeapon()) << "gamepad west reloads on foot";
    EXPECT_TRUE(set->VehicleControls.enterExitVehicle->IsPressed()) << "and is enter/exit for driving";
    // Each axis has its own scale: a mouse delta of 10 becomes 20 across (times 2) and 5 up (times
    // 0.5).
    Vector2 look = set->PlayerControls.Look->ReadValue<Vector2>();
    EXPECT_FLOAT_EQ(look.x, 20.0f);
    EXPECT_FLOAT_EQ(look.y, 5.0f);
    EXPECT_FLOAT_EQ(set->VehicleControls.Throttle->ReadValue<float>(), 1.0f) << "W is full throttle, strongest wins";

    input->InjectKey(KeyCode::W, false);
    input->InjectKey(KeyCode::Alpha5, true);
    input->InjectMouseButton(0, true);
    h.Step(1);
    EXPECT_FLOAT_EQ(hub->Walk().y, 0.0f);
    EXPECT_FLOAT_EQ(set->VehicleControls.Throttle->ReadValue<float>(), 0.5f);
    EXPECT_TRUE(set->VehicleControls.ShiftUp->WasPressedThisFrame());
    EXPECT_TRUE(hub->shotWeapon());
    EXPECT_TRUE(hub->Sprint()) << "sprint holds from its start until it is cancelled";
    // Nothing is injected before this step, so the keys are still down and just the one-frame flag
    // clears.
    h.Step(1);
    EXPECT_FALSE(set->VehicleControls.ShiftUp->WasPressedThisFrame()) << "a press is a one-frame flag";

    input->InjectKey(KeyCode::LeftShift, false);
    input->InjectKey(KeyCode::Space, true);
    input->InjectKey(KeyCode::Tab, true);
    h.Step(1);
    EXPECT_FALSE(hub->Sprint());
    EXPECT_TRUE(hub->Jump());
    EXPECT_TRUE(hub->getWeapon());
}

TEST_F(InputSystemGameProvider_QuorvaneTest, DisablingTheHubSilencesTheSetAndDestroyingItDropsTheSet)
{
    input->InjectKey(KeyCode::D, true);
    h.Step(1);
    EXPECT_FLOAT_EQ(hub->Walk().x, 1.0f);
    hub->SetEnabled(false);
    EXPECT_FALSE(set->enabled());
    // D is still held and no step has run, so disabling has to bring the value to rest at once.
    EXPECT_FLOAT_EQ(set->PlayerControls.Walk->ReadValue<Vector2>().x, 0.0f);
    hub->SetEnabled(true);
    h.Step(1);
    EXPECT_FLOAT_EQ(set->PlayerControls.Walk->ReadValue<Vector2>().x, 1.0f) << "Walk takes the held key at enable";

    // After this step the fixture's set pointer may be stale, so only the statics are looked at.
    Destroy(hub->gameObject());
    h.Step(1);
    EXPECT_EQ(InputSystemGameProvider_Quorvane::Instance.get(), nullptr);
    EXPECT_EQ(InputSystemGameProvider_Quorvane::quorvaneInputActions, nullptr);
}

// A missing file costs a log entry and not a crash: the actions still exist, read zero or not
// pressed, and can be used without null checks. This set is separate from the hub's and has to be
// enabled by itself.
TEST_F(InputSystemGameProvider_QuorvaneTest, AMissingBindingsFileGivesUnboundActionsThatReadAsRest)
{
    QuorvaneInputActions spare("input/NoSuchBindings");
    spare.Enable();
    input->InjectKey(KeyCode::W, true);
    h.Step(1);
    ASSERT_NE(spare.VehicleControls.Throttle, nullptr);
    EXPECT_FLOAT_EQ(spare.VehicleControls.Throttle->ReadValue<float>(), 0.0f);
    EXPECT_FALSE(spare.PlayerControls.Jump->IsPressed());
    EXPECT_TRUE(h.LogContains("has no VehicleControls/Throttle"));
}
} // namespace
