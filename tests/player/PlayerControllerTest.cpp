/*
 * Drives the farmer with injected keys, mouse, touches and gamepad, steps the harness, and
 * measures what became of his position, view, levels and sounds. Injected input takes effect in
 * the frames stepped afterwards and stays held until it is released, which is why a step often
 * stands between an injection and the reading that serves as a baseline. Distances are taken over
 * one game second, so they read directly as metres per second. The clock stands still except where
 * a test runs it. The last test needs no scene and checks the pure rules for pace and stick zone.
 */
#include <algorithm>

#include "PlayerFixture.h"
#include "engine/ui/OnScreenStick.h"
#include "engine/ui/TouchButton.h"
#include "player/CallEvent.h"
#include "player/FarmerRules.h"
#include "player/FridgeManager.h"

using engine::GameObject;
using engine::KeyCode;
using engine::Vector2;
using engine::Vector3;

namespace
{
// Adds nothing to the shared yard; it gives these tests a suite name of their own.
class PlayerControllerTest : public PlayerFixture
{
};

// The levels store how full he is, while the display shows the lack: a hunger of 47 reads as 53%
// with the bar at 0.53. The first two cases cross the limits: 99.4 + 1 stops at 100, and a tick at
// 0 stays at 0.
TEST_F(PlayerControllerTest, LevelsStayWithinZeroAndHundredAndTheHudShowsHowHungryAndThirsty)
{
    auto* foodLabel = GameObject::Create("FoodLabel")->AddComponent<engine::Text>();
    auto* foodFill = GameObject::Create("FoodFill")->AddComponent<engine::Image>();
    auto* waterLabel = GameObject::Create("WaterLabel")->AddComponent<engine::Text>();
    player->foodLabel = foodLabel;
    player->foodFill = foodFill;
    player->waterLabel = waterLabel;

    struct Case
    {
        float hunger;
        int eat; // negative: that many clock ticks
        float after;
        const char* label;
        float fill;
    };
    for (Case c : {Case{99.4f, 1, 100.0f, "Fome: 0%", 0.0f}, Case{0.0f, -1, 0.0f, "Fome: 100%", 1.0f},
                   Case{30.0f, 20, 50.0f, "Fome: 50%", 0.5f}, Case{50.0f, -3, 47.0f, "Fome: 53%", 0.53f}})
    {
        player->playerData->hunger = c.hunger;
        if (c.eat >= 0)
            player->Eat(c.eat);
        else
            for (int i = 0; i < -c.eat; ++i)
                player->HungerDecrease();
        EXPECT_FLOAT_EQ(player->playerData->hunger, c.after) << c.hunger;
        EXPECT_EQ(foodLabel->text, c.label) << c.hunger;
        EXPECT_NEAR(foodFill->fillAmount, c.fill, 1e-6f) << c.hunger;
    }
    player->playerData->thirst = 95.0f;
    player->Drink(10);
    EXPECT_FLOAT_EQ(player->playerData->thirst, 100.0f);
    EXPECT_EQ(waterLabel->text, "Sede: 0%");
    player->playerData->thirst = 0.0f;
    player->ThirstDecrease();
    EXPECT_EQ(waterLabel->text, "Sede: 100%");
}

// Thirst loses a point every 180 game minutes and hunger every 360. Stepping 179 frames and then
// one more pins the exact minute, so a count that is off by one fails on either side.
TEST_F(PlayerControllerTest, HungerAndThirstFallOnClockTicksOnlyWhileOnFootAndRestartFromZero)
{
    player->playerData->hunger = 50.0f;
    player->playerData->thirst = 50.0f;
    RunClock(); // one game minute a frame
    harness.Step(179);
    EXPECT_FLOAT_EQ(player->playerData->thirst, 50.0f);
    harness.Step(1);
    EXPECT_FLOAT_EQ(player->playerData->thirst, 49.0f);
    harness.Step(179);
    EXPECT_FLOAT_EQ(player->playerData->hunger, 50.0f);
    harness.Step(1);
    EXPECT_FLOAT_EQ(player->playerData->hunger, 49.0f);
    EXPECT_FLOAT_EQ(player->playerData->thirst, 48.0f);

    harness.Step(100);        // 100 minutes into the next hunger count
    farmer->SetActive(false); // as when he gets into a vehicle
    EXPECT_FALSE(player->isRegistered);
    // Long enough for two hunger points and four thirst points if the counts went on while he is
    // inactive.
    harness.Step(800);
    EXPECT_FLOAT_EQ(player->playerData->hunger, 49.0f);
    EXPECT_FLOAT_EQ(player->playerData->thirst, 48.0f);

    farmer->SetActive(true); // and gets out again: both counts start from zero
    EXPECT_TRUE(player->isRegistered);
    // Had the 100 minutes from before been kept, hunger would already fall after 260 frames. From
    // zero it holds through 359, while thirst has lost its one point at 180.
    harness.Step(359);
    EXPECT_FLOAT_EQ(player->playerData->hunger, 49.0f);
    EXPECT_FLOAT_EQ(player->playerData->thirst, 47.0f);
    harness.Step(1);
    EXPECT_FLOAT_EQ(player->playerData->hunger, 48.0f);
    EXPECT_FLOAT_EQ(player->playerData->thirst, 46.0f);
}

TEST_F(PlayerControllerTest, WalksAndRunsWithTheWalkActionAndTheMatchingSoundPlays)
{
    GameObject* walking = GameObject::Create("Walking");
    GameObject* running = GameObject::Create("Running");
    player->walkingSound = walking;
    player->runingSound = running;
    // He was already started by the fixture without these sounds, so switching him off and on
    // takes him through enabling again with both assigned.
    farmer->SetActive(false);
    farmer->SetActive(true);
    harness.Step();
    harness.StepSeconds(0.5f); // settle on the ground
    EXPECT_FALSE(walking->activeSelf());
    ASSERT_TRUE(player->isGrounded);

    Vector3 start = FarmerAt();
    input().InjectKey(KeyCode::W, true);
    harness.StepSeconds(1.0f);
    EXPECT_NEAR(FarmerAt().z - start.z, 5.0f, 0.25f);
    EXPECT_TRUE(walking->activeSelf());
    EXPECT_FALSE(running->activeSelf());

    input().InjectKey(KeyCode::LeftShift, true);
    // One frame for the run to take hold, so that the second measured below holds no walking.
    harness.Step();
    start = FarmerAt();
    harness.StepSeconds(1.0f);
    // Running is 9 m/s against 5 for walking, and the two sounds must swap, not play together.
    EXPECT_NEAR(FarmerAt().z - start.z, 9.0f, 0.3f);
    EXPECT_FALSE(walking->activeSelf());
    EXPECT_TRUE(running->activeSelf());
    input().InjectKey(KeyCode::W, false);
    input().InjectKey(KeyCode::LeftShift, false);
    harness.StepSeconds(0.1f);
    EXPECT_FALSE(running->activeSelf());
}

// W stays held throughout. With the stick pushed right he must move 5 m along x and hardly at all
// along z, which shows that the stick replaces the keyboard and is not added to it. Once the
// finger lifts, the held key counts again.
TEST_F(PlayerControllerTest, TheOnScreenStickOverridesTheWalkAction)
{
    GameObject* canvas = MakeCanvas("Controls");
    GameObject* stickBox = MakeBox("Stick", canvas, {100, 100, 200, 200}); // centre (200, 200)
    MakeBox("Knob", stickBox, {75, 75, 50, 50}, false);
    stickBox->AddComponent<engine::OnScreenStick>()->movementRange = 50;
    harness.StepSeconds(0.5f);

    input().InjectKey(KeyCode::W, true); // forward by keyboard
    // 50 pixels right of the stick's centre, the whole of its movement range.
    driver.TouchDown(0, {250, 200});     // full right on the stick
    harness.Step();
    Vector3 start = FarmerAt();
    harness.StepSeconds(1.0f);
    EXPECT_NEAR(FarmerAt().x - start.x, 5.0f, 0.25f);
    EXPECT_NEAR(FarmerAt().z - start.z, 0.0f, 0.05f);
    driver.TouchUp(0);
    start = FarmerAt();
    harness.StepSeconds(1.0f);
    EXPECT_NEAR(FarmerAt().z - start.z, 5.0f, 0.25f);
}

TEST_F(PlayerControllerTest, EveryOnScreenJumpTapJumpsEvenInAFrameWithoutAPhysicsStep)
{
    // Frames of 1/60 s against steps of 1/50 s: one frame in six runs no step. A tap in any of the six
    // positions must lift the farmer off the ground.
    GameObject* canvas = MakeCanvas("Controls");
    GameObject* jumpBox = MakeBox("Jump", canvas, {1100, 100, 100, 100});
    jumpBox->AddComponent<engine::TouchButton>()->buttonName = "Jump";
    for (int offset = 0; offset < 6; ++offset)
    {
        harness.StepSeconds(1.5f); // landed again
        ASSERT_TRUE(player->isGrounded) << offset;
        harness.Step(offset);
        float ground = FarmerAt().y;
        // Down and up arrive with no frame between them, so the finger is already gone when the
        // next frame runs and the jump cannot depend on finding the button held.
        driver.TouchDown(3, {1150, 150});
        driver.TouchUp(3);
        // The peak over half a second is kept, since he may be on his way down again by the last
        // frame.
        float top = ground;
        for (int i = 0; i < 30; ++i)
        {
            harness.Step();
            top = std::max(top, FarmerAt().y);
        }
        EXPECT_GT(top - ground, 1.0f) << "tap at frame offset " << offset;
    }
}

TEST_F(PlayerControllerTest, AFarmerBelowTheWorldIsBroughtBackWithinFiveSeconds)
{
    // The controller is switched off around the move so that it does not hold him to its own
    // position. The ground ends at x = 200, so at 300 nothing can catch him.
    cc->SetEnabled(false);
    farmer->transform()->SetPosition({300.0f, -20.0f, 0.0f});
    cc->SetEnabled(true);
    float waited = 0.0f;
    // The cap of six seconds turns a farmer who never comes back into a failed check instead of an
    // endless loop.
    while (FarmerAt().y < -10.0f && waited < 6.0f)
    {
        harness.Step();
        waited += harness.frameSeconds();
    }
    EXPECT_LE(waited, 5.0f + 1e-3f);
    EXPECT_NEAR(FarmerAt().x, -160.0f, 1e-3f);
    EXPECT_NEAR(FarmerAt().z, 10.0f, 1e-3f);
}

TEST_F(PlayerControllerTest, LookTurnsByMouseOnlyWhenTheSchemeOrTheButtonAllowsAndNeverFromTheStickZone)
{
    engine::Transform* cam = player->cameraTransform.get();
    auto yaw = [&] { return farmer->transform()->eulerAngles().y; };
    // Acts, runs one frame and tells whether the heading changed by more than a tenth of a degree.
    // DeltaAngle takes the short way round, so a turn from 359 to 1 counts as 2 degrees, not 358.
    auto turnsWith = [&](auto&& act)
    {
        float before = yaw();
        act();
        harness.Step();
        return std::fabs(engine::Mathf::DeltaAngle(before, yaw())) > 0.1f;
    };
    auto mouseMove = [&] { input().InjectMouseDelta({40.0f, 0.0f}); };

    EXPECT_FALSE(turnsWith(mouseMove)) << "touch scheme, no button";
    input().InjectMouseButton(0, true);
    // The button is down a frame before the mouse moves, so the turn is judged with the button
    // already held.
    harness.Step();
    EXPECT_TRUE(turnsWith(mouseMove)) << "left button held";
    input().InjectMouseButton(0, false);
    harness.Step();
    hub->steeringType = InputVehicles::SteeringType::Mouse;
    EXPECT_TRUE(turnsWith(mouseMove)) << "mouse scheme";

    // Touches: moving in the lower-left stick zone does nothing, elsewhere it turns while it moves.
    input().InjectTouch(5, engine::TouchPhase::Began, {100, 100});
    harness.Step();
    EXPECT_FALSE(turnsWith([&] { input().InjectTouch(5, engine::TouchPhase::Moved, {160, 120}); }));
    input().InjectTouch(5, engine::TouchPhase::Ended, {160, 120});
    input().InjectTouch(6, engine::TouchPhase::Began, {900, 500});
    harness.Step();
    EXPECT_TRUE(turnsWith([&] { input().InjectTouch(6, engine::TouchPhase::Moved, {960, 500}); }));
    // The finger is still down but sends no move, so the earlier movement must not go on turning
    // him.
    EXPECT_FALSE(turnsWith([] {})) << "a touch at rest";

    // Pitch is held within the look limit.
    input().InjectTouch(6, engine::TouchPhase::Moved, {960, 5000});
    harness.Step();
    EXPECT_FLOAT_EQ(player->xRotation, -80.0f);
    // An angle of -80 may be read back as 280; DeltaAngle gives -80 for either.
    EXPECT_NEAR(engine::Mathf::DeltaAngle(0.0f, cam->localEulerAngles().x), -80.0f, 1e-3f);
}

TEST_F(PlayerControllerTest, TheGamepadTurnsTheViewOnlyPastItsDeadZoneAndWithoutAMouse)
{
    auto yaw = [&] { return farmer->transform()->eulerAngles().y; };
    float before = yaw();
    input().InjectGamepadAxis(engine::GamepadAxis::RightStickX, 0.04f); // the binding doubles it: 0.08
    harness.Step(10);
    EXPECT_FLOAT_EQ(yaw(), before) << "inside the dead zone";
    input().InjectGamepadAxis(engine::GamepadAxis::RightStickX, 0.8f);
    harness.Step(10);
    EXPECT_GT(std::fabs(engine::Mathf::DeltaAngle(before, yaw())), 1.0f);
    // The delta is zero on purpose: the mouse being there is enough to silence the stick, which is
    // still held at 0.8.
    input().InjectMouseDelta({0.0f, 0.0f}); // a mouse shows up
    harness.Step();
    before = yaw();
    harness.Step(10);
    EXPECT_FLOAT_EQ(yaw(), before) << "with a mouse present";
}

TEST_F(PlayerControllerTest, InteractOpensTheFridgeOnlyBesideItAndFiresTheSwitchAhead)
{
    GameObject* screen = GameObject::Create("FridgeUI");
    screen->SetActive(false);
    auto* fridge = GameObject::Create("Fridge")->AddComponent<FridgeManager>();
    fridge->FridgeUI = screen;
    GameObject* zone = GameObject::Create("FridgeZone");
    zone->tag = "Fridge";
    // The zone reaches 1.5 m from the origin, where the farmer stands, so he begins inside it.
    zone->transform()->SetPosition({0.0f, 1.0f, 0.0f});
    auto* box = zone->AddComponent<engine::BoxCollider>();
    box->isTrigger = true;
    box->size = {3.0f, 2.0f, 3.0f};
    GameObject* lamp = GameObject::Create("LampSwitch");
    lamp->transform()->SetPosition({0.0f, 1.7f, 2.5f}); // straight ahead of the camera
    lamp->AddComponent<engine::BoxCollider>()->size = {0.5f, 0.5f, 0.2f};
    auto* call = lamp->AddComponent<CallEvent>();
    int started = 0;
    call->OnStartEvent.AddListener([&](const engine::Variant&) { ++started; });
    harness.StepSeconds(0.2f);
    ASSERT_TRUE(player->nearFridge);

    // One press does both jobs: it opens the fridge he stands beside and fires the switch his
    // camera points at.
    Tap(KeyCode::F);
    EXPECT_TRUE(screen->activeSelf());
    EXPECT_EQ(started, 1);
    EXPECT_TRUE(call->state);
    Tap(KeyCode::F);
    EXPECT_FALSE(screen->activeSelf());
    EXPECT_FALSE(call->state);

    screen->SetActive(true);
    input().InjectKey(KeyCode::S, true); // walk out of the fridge's reach
    // A second at walking pace takes him about 5 m back, well past the zone's edge.
    harness.StepSeconds(1.0f);
    input().InjectKey(KeyCode::S, false);
    harness.Step();
    ASSERT_FALSE(player->nearFridge);
    Tap(KeyCode::F);
    EXPECT_FALSE(screen->activeSelf()) << "away from the fridge the press only closes it";
}

// The load takes off up to three quarters of the pace and is held between 0 and 1, and the sprayer
// halves the result: 5 at load 0.5 gives 5 x 0.625 = 3.125, then 1.5625. Loads of 2 and -1 count
// as 1 and 0.
TEST(FarmerRulesTest, PaceFollowsTheLoadAndTheSprayer)
{
    struct Case
    {
        float base;
        float weight;
        bool sprayer;
        float speed;
    };
    for (Case c : {Case{5.0f, 0.0f, false, 5.0f}, Case{9.0f, 1.0f, false, 2.25f}, Case{9.0f, 2.0f, false, 2.25f},
                   Case{5.0f, 0.5f, true, 1.5625f}, Case{9.0f, -1.0f, true, 4.5f}})
        EXPECT_FLOAT_EQ(GaitSpeed(c.base, c.weight, c.sprayer), c.speed) << c.base << " " << c.weight;
    // The zone is the left 40% and the lower half of the screen, 512 by 360 here, with both edges
    // outside it.
    EXPECT_TRUE(InStickZone({511.0f, 359.0f}, 1280.0f, 720.0f));
    EXPECT_FALSE(InStickZone({512.0f, 100.0f}, 1280.0f, 720.0f));
    EXPECT_FALSE(InStickZone({100.0f, 360.0f}, 1280.0f, 720.0f));
}
} // namespace
