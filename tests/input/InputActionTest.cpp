/*
 * Injects keys, mouse movement and gamepad values into the input module and reads what the actions
 * make of them. Injected input reaches the actions when a frame runs, so the tests inject, call
 * Frame and then read. Keys and axes keep their state until they are set back, which is why tests
 * release them between steps. The first tests use the game's own action set, loaded and enabled in
 * SetUp; the last ones build small sets from JSON to see how faulty content is reported.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/input/InputActions.h"
#include "engine/input/InputModule.h"
#include "engine/testing/Harness.h"

using namespace engine;

namespace
{
class InputActionTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        h.NewScene();
        input = h.runtime().GetModule<InputModule>();
        ASSERT_NE(input, nullptr);
        set = InputActionAsset::Load("input/QuorvaneInputActions");
        ASSERT_NE(set, nullptr);
        // Needed before any reading, since actions of a disabled map give zero.
        set->Enable();
    }
    // The path must exist in the set, because the result is dereferenced. EXPECT is used with the
    // path as message, as ASSERT only works in functions that return void.
    InputAction& Action(const std::string& path)
    {
        InputAction* a = set->FindAction(path);
        EXPECT_NE(a, nullptr) << path;
        return *a;
    }
    void Frame() { h.Step(1); }

    // Declared before the set, so it is destroyed after it and the runtime outlives the actions.
    engine::testing::Harness h;
    InputModule* input = nullptr;
    std::shared_ptr<InputActionAsset> set;
};

// The small tolerance absorbs float rounding from normalising and rescaling.
void ExpectNear(Vector2 got, Vector2 want)
{
    EXPECT_NEAR(got.x, want.x, 1e-5f);
    EXPECT_NEAR(got.y, want.y, 1e-5f);
}
} // namespace

TEST_F(InputActionTest, ContentSetHasEveryMapAndAction)
{
    const char* actions[] = {"PlayerControls/Walk",
                             "PlayerControls/Look",
                             "PlayerControls/Sprint",
                             "PlayerControls/Jump",
                             "PlayerControls/GetWeapon",
                             "PlayerControls/Shot",
                             "PlayerControls/Reload",
                             "CameraControls/PovUp",
                             "CameraControls/PovDown",
                             "CameraControls/PovLeft",
                             "CameraControls/PovRight",
                             "CameraControls/Zoom",
                             "VehicleControls/Throttle",
                             "VehicleControls/Steering",
                             "VehicleControls/SteeringKeyboard",
                             "VehicleControls/Brakes",
                             "VehicleControls/ShiftUp",
                             "VehicleControls/ShiftDown",
                             "VehicleControls/CruiseControl",
                             "VehicleControls/GearboxSelector",
                             "VehicleControls/Interact",
                             "VehicleControls/enterExitVehicle",
                             "VehicleControls/ImplementWork",
                             "VehicleControls/Handbrake"};
    for (const char* a : actions)
    {
        InputAction* action = set->FindAction(a);
        // Must stop the test on failure, since the next line reads through the pointer.
        ASSERT_NE(action, nullptr) << a;
        EXPECT_FALSE(action->bindings.empty()) << a;
    }
    // Bindings that cannot be read are logged as warnings and left out, so a count of zero shows
    // that the whole set was understood.
    EXPECT_EQ(h.CountLog(LogKind::Warning), 0);
}

TEST_F(InputActionTest, KeyAndGamepadStickGiveTheSameWalkValue)
{
    input->InjectKey(KeyCode::W, true);
    Frame();
    Vector2 byKey = Action("PlayerControls/Walk").ReadValue<Vector2>();
    // The key goes up before the stick moves; otherwise the second reading could still come from
    // the key.
    input->InjectKey(KeyCode::W, false);
    input->InjectGamepadAxis(GamepadAxis::LeftStickY, 1.0f);
    Frame();
    Vector2 byStick = Action("PlayerControls/Walk").ReadValue<Vector2>();
    ExpectNear(byKey, {0, 1});
    ExpectNear(byStick, byKey);

    // Throttle likewise: W and the right trigger at full travel agree.
    input->InjectGamepadAxis(GamepadAxis::LeftStickY, 0.0f);
    input->InjectKey(KeyCode::W, true);
    Frame();
    float throttleKey = Action("VehicleControls/Throttle").ReadValue<float>();
    // Released for the same reason: a held W would give 1 by itself and hide a trigger that does
    // nothing.
    input->InjectKey(KeyCode::W, false);
    input->InjectGamepadAxis(GamepadAxis::RightTrigger, 1.0f);
    Frame();
    EXPECT_FLOAT_EQ(throttleKey, 1.0f);
    EXPECT_FLOAT_EQ(Action("VehicleControls/Throttle").ReadValue<float>(), throttleKey);
}

TEST_F(InputActionTest, CompositesAndProcessorsGiveTheDocumentedValues)
{
    // One row is the input held during a single frame and the value expected from one action.
    // Actions with a single number are compared as vectors too, with the number in x and 0 in y.
    struct Case
    {
        const char* name;
        std::vector<KeyCode> keys;
        std::vector<std::pair<GamepadAxis, float>> axes;
        Vector2 mouseDelta;
        const char* action;
        Vector2 want;
    };
    // W and D together would give (1, 1), which is longer than one key's value. Normalising brings
    // each part down to about 0.707, so walking diagonally is no faster.
    const float d = 1.0f / std::sqrt(2.0f);
    // The walk stick has a dead zone of 0.005 and the rest is stretched back to the full range:
    // 0.004 reads as 0, and 0.5 becomes 0.495 / 0.995, about 0.497. Look multiplies x by 2 and y
    // by 0.5, so a mouse move of (10, 10) reads (20, 5). Where several bindings are active, the
    // one furthest from zero counts: W at 1 beats a half-pulled trigger. Brakes read -1 from the S
    // key but a positive value from the trigger.
    const std::vector<Case> cases = {
        {"W", {KeyCode::W}, {}, {}, "PlayerControls/Walk", {0, 1}},
        {"W+S cancel", {KeyCode::W, KeyCode::S}, {}, {}, "PlayerControls/Walk", {0, 0}},
        {"W+D normalised", {KeyCode::W, KeyCode::D}, {}, {}, "PlayerControls/Walk", {d, d}},
        {"stick under dead zone", {}, {{GamepadAxis::LeftStickX, 0.004f}}, {}, "PlayerControls/Walk", {0, 0}},
        {"stick rescaled", {}, {{GamepadAxis::LeftStickX, 0.5f}}, {}, "PlayerControls/Walk", {0.495f / 0.995f, 0}},
        {"stick full", {}, {{GamepadAxis::LeftStickX, -1.0f}}, {}, "PlayerControls/Walk", {-1, 0}},
        {"look scaled", {}, {}, {10, 10}, "PlayerControls/Look", {20, 5}},
        {"look stick scaled",
         {},
         {{GamepadAxis::RightStickX, 0.5f}, {GamepadAxis::RightStickY, -1.0f}},
         {},
         "PlayerControls/Look",
         {1.0f, -0.5f}},
        {"throttle S", {KeyCode::S}, {}, {}, "VehicleControls/Throttle", {-1, 0}},
        {"throttle W+S", {KeyCode::W, KeyCode::S}, {}, {}, "VehicleControls/Throttle", {0, 0}},
        {"throttle trigger half", {}, {{GamepadAxis::RightTrigger, 0.5f}}, {}, "VehicleControls/Throttle", {0.5f, 0}},
        {"throttle strongest binding wins",
         {KeyCode::W},
         {{GamepadAxis::RightTrigger, 0.5f}},
         {},
         "VehicleControls/Throttle",
         {1, 0}},
        {"steering reads the stick's x",
         {},
         {{GamepadAxis::LeftStickX, 0.25f}, {GamepadAxis::LeftStickY, 0.75f}},
         {},
         "VehicleControls/Steering",
         {0.25f, 0}},
        {"steering keyboard", {KeyCode::A}, {}, {}, "VehicleControls/SteeringKeyboard", {-1, 0}},
        {"brakes by key", {KeyCode::S}, {}, {}, "VehicleControls/Brakes", {-1, 0}},
        {"brakes by trigger", {}, {{GamepadAxis::LeftTrigger, 0.75f}}, {}, "VehicleControls/Brakes", {0.75f, 0}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        for (KeyCode k : c.keys)
            input->InjectKey(k, true);
        for (auto [axis, v] : c.axes)
            input->InjectGamepadAxis(axis, v);
        // Mouse movement is not set back below as keys and axes are. It counts for one frame only,
        // and the look case with the stick that follows would show anything left over.
        if (c.mouseDelta.x != 0 || c.mouseDelta.y != 0)
            input->InjectMouseDelta(c.mouseDelta);
        Frame();
        ExpectNear(Action(c.action).ReadValue<Vector2>(), c.want);
        for (KeyCode k : c.keys)
            input->InjectKey(k, false);
        for (auto [axis, v] : c.axes)
            input->InjectGamepadAxis(axis, 0.0f);
        // This frame lets the actions see the released controls, so the next row starts from rest.
        Frame();
    }
}

TEST_F(InputActionTest, PressedThisFrameLastsOneFrameAndHeldLastsUntilRelease)
{
    InputAction& shiftUp = Action("VehicleControls/ShiftUp");
    InputAction& sprint = Action("PlayerControls/Sprint");
    int started = 0, canceled = 0;
    // The counters show that holding a key over several frames starts the action once, and that
    // letting go cancels it once.
    sprint.started.Add([&](InputAction&) { ++started; });
    sprint.canceled.Add([&](InputAction&) { ++canceled; });

    input->InjectKey(KeyCode::Alpha5, true);
    input->InjectKey(KeyCode::LeftShift, true);
    Frame();
    EXPECT_TRUE(shiftUp.WasPressedThisFrame());
    EXPECT_TRUE(shiftUp.triggered());
    EXPECT_TRUE(sprint.IsPressed());
    EXPECT_EQ(started, 1);
    // Three more frames with both keys down: the press must not be reported again, while the held
    // state must stay.
    for (int i = 0; i < 3; ++i)
    {
        Frame();
        EXPECT_FALSE(shiftUp.WasPressedThisFrame());
        EXPECT_FALSE(shiftUp.triggered());
        EXPECT_TRUE(shiftUp.IsPressed());
        EXPECT_TRUE(sprint.IsPressed());
    }
    input->InjectKey(KeyCode::Alpha5, false);
    input->InjectKey(KeyCode::LeftShift, false);
    Frame();
    EXPECT_TRUE(shiftUp.WasReleasedThisFrame());
    EXPECT_FALSE(sprint.IsPressed());
    EXPECT_EQ(canceled, 1);
    Frame();
    // The release, like the press, is reported for one frame only.
    EXPECT_FALSE(shiftUp.WasReleasedThisFrame());

    // A tap inside one frame is still seen as a press.
    input->InjectKey(KeyCode::Alpha5, true);
    input->InjectKey(KeyCode::Alpha5, false);
    Frame();
    // Both changes arrived before the same frame, so comparing the held state of two frames would
    // miss the press. The action has to react to the events themselves.
    EXPECT_TRUE(shiftUp.WasPressedThisFrame());
    EXPECT_FALSE(shiftUp.IsPressed());
}

// Two buttons set off five actions from two maps at once. No action uses up a control for the
// others, and the game has to decide which map it listens to.
TEST_F(InputActionTest, SharedGamepadControlsDriveEveryBoundAction)
{
    input->InjectGamepadButton(GamepadButton::RightShoulder, true);
    input->InjectGamepadButton(GamepadButton::West, true);
    Frame();
    for (const char* a : {"PlayerControls/Sprint", "PlayerControls/Shot", "VehicleControls/ShiftUp",
                          "PlayerControls/Reload", "VehicleControls/enterExitVehicle"})
        EXPECT_TRUE(Action(a).WasPressedThisFrame()) << a;
    EXPECT_FALSE(Action("PlayerControls/Jump").IsPressed());
}

TEST_F(InputActionTest, DisablingZeroesReadsAndEnablingTakesHeldStateOnlyWhereAsked)
{
    input->InjectKey(KeyCode::W, true);
    input->InjectKey(KeyCode::Space, true);
    Frame();
    InputActionMap* player = set->FindActionMap("PlayerControls");
    ASSERT_NE(player, nullptr);
    bool jumpCanceled = false;
    InputAction& jump = Action("PlayerControls/Jump");
    // Added after the press has been handled, so it can only report the end of it.
    jump.canceled.Add([&](InputAction&) { jumpCanceled = true; });
    // Takes effect at once: the readings below come without a frame in between, and a held action
    // is cancelled on the spot.
    player->Disable();
    ExpectNear(Action("PlayerControls/Walk").ReadValue<Vector2>(), {0, 0});
    EXPECT_FALSE(jump.IsPressed());
    EXPECT_TRUE(jumpCanceled);
    // Both keys are still down, and a frame must not bring a disabled action back.
    Frame();
    EXPECT_FALSE(jump.IsPressed());

    player->Enable();
    // Walk checks the controls at enable; Jump waits for a fresh press.
    ExpectNear(Action("PlayerControls/Walk").ReadValue<Vector2>(), {0, 1});
    // Space has been held all along, and a frame after enabling must not turn that into a press.
    Frame();
    EXPECT_FALSE(jump.IsPressed());
    // The release needs a frame of its own before Space goes down again; only then does the action
    // see a fresh press.
    input->InjectKey(KeyCode::Space, false);
    Frame();
    input->InjectKey(KeyCode::Space, true);
    Frame();
    EXPECT_TRUE(jump.WasPressedThisFrame());
}

TEST_F(InputActionTest, BadBindingsAreLoggedAndSkipped)
{
    // Holds four faults and one good binding: a key that does not exist, a 2DVector composite with
    // only its up part, an unknown part of the stick, and an action without a name. G is the
    // binding that must survive.
    auto json = nlohmann::json::parse(R"({"maps": [{"name": "M", "actions": [
        {"name": "Go", "type": "Button", "bindings": [{"path": "Keyboard/NoSuchKey"}, {"path": "Keyboard/G"},
            {"composite": "2DVector", "up": "Keyboard/W"}, {"path": "Gamepad/leftStick/sideways"}]},
        {"type": "Button"}]}]})");
    // Drops earlier messages so that the count of four covers this load alone.
    h.ClearLog();
    auto bad = InputActionAsset::FromJson(json, "fixture.json");
    ASSERT_NE(bad, nullptr);
    InputAction* go = bad->FindAction("M/Go");
    ASSERT_NE(go, nullptr);
    EXPECT_EQ(go->bindings.size(), 1u);
    EXPECT_EQ(h.CountLog(LogKind::Warning), 4);
    EXPECT_TRUE(h.LogContains("fixture.json"));
    bad->Enable();
    input->InjectKey(KeyCode::G, true);
    Frame();
    // A faulty neighbour must not disable the good binding in the same action.
    EXPECT_TRUE(go->WasPressedThisFrame());

    // Faults of the whole set give null instead of a partly filled one: here a set that cannot be
    // found and a JSON root that is a list rather than an object.
    EXPECT_EQ(InputActionAsset::Load("input/NoSuchSet"), nullptr);
    EXPECT_EQ(InputActionAsset::FromJson(nlohmann::json::array(), "list.json"), nullptr);
}

// A value of the wrong JSON kind must produce a message that names the field and the source, and
// must neither throw nor cost the rest of the set.
TEST_F(InputActionTest, ValuesOfTheWrongKindAreNamedAndTheSetStillLoads)
{
    struct Case
    {
        const char* name;
        const char* json;
        // A piece of the expected message, not the whole line.
        const char* logged;
    };
    const Case cases[] = {
        {"a set name that is a number", R"({"name": 5, "maps": []})", "name must be text"},
        {"an action type that is a number", R"({"maps": [{"name": "M", "actions": [{"name": "A", "type": 5}]}]})",
         "type must be text"},
        {"a value kind that is a list", R"({"maps": [{"name": "M", "actions": [{"name": "A", "valueKind": []}]}]})",
         "valueKind must be text"},
        {"a flag that is text", R"({"maps": [{"name": "M", "actions": [{"name": "A", "initialStateCheck": "yes"}]}]})",
         "initialStateCheck must be true or false"},
        {"a press point that is text", R"({"maps": [{"name": "M", "actions": [{"name": "A", "pressPoint": {}}]}]})",
         "pressPoint must be a number"},
        {"a composite that is a number",
         R"({"maps": [{"name": "M", "actions": [{"name": "A", "bindings": [{"composite": 3}]}]}]})",
         "composite must be text"},
        {"a composite mode that is an object",
         R"({"maps": [{"name": "M", "actions": [{"name": "A", "bindings": [{"composite": "1DAxis", "mode": {},
            "positive": "Keyboard/W"}]}]}]})",
         "mode must be text"},
        {"processors that are a number",
         R"({"maps": [{"name": "M", "actions": [{"name": "A", "bindings": [{"path": "Keyboard/W", "processors": 1}]}]}]})",
         "processors must be text"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        h.ClearLog();
        // Declared outside the macro, which runs its statement in an inner scope, so that the
        // loaded set can be used afterwards.
        std::shared_ptr<InputActionAsset> loaded;
        EXPECT_NO_THROW(loaded = InputActionAsset::FromJson(nlohmann::json::parse(c.json), "bad.json"));
        ASSERT_NE(loaded, nullptr);
        EXPECT_TRUE(h.LogContains("bad.json")) << c.json;
        EXPECT_TRUE(h.LogContains(c.logged)) << c.json;
        loaded->Enable();
        Frame(); // reading the set each frame holds no surprise either
        loaded->Disable();
    }
}
