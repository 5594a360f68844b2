/*
 * Drives the input module one frame at a time: events are injected, the harness steps, and the
 * static Input queries or the module's own state are then checked. Injected events wait for the
 * next step, so a check made before stepping still sees the old state. The recording tests write a
 * temporary file in one harness and replay it in another, or hand-write the lines to test how the
 * reader treats bad ones. InputWalker, WalkerRun and Play supply a moving object whose end
 * position sums up a whole play-through, which makes two runs easy to compare.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include <filesystem>
#include <fstream>

#include "engine/input/Input.h"
#include "engine/input/InputActions.h"
#include "engine/input/InputModule.h"
#include "engine/runtime/Screen.h"
#include "engine/runtime/Time.h"
#include "engine/scene/GameObject.h"
#include "engine/testing/Harness.h"

using namespace engine;

namespace
{
/// Walks with the key axes and the Walk action, like a player would.
class InputWalker : public Behaviour
{
    ENGINE_COMPONENT(InputWalker, Behaviour)
  public:
    // Must be set before the first Update, which uses it without a null check. WalkerRun assigns
    // it right after AddComponent, before any frame is stepped.
    std::shared_ptr<InputActionAsset> actions;

  protected:
    void Update() override
    {
        Vector2 walk = actions->FindAction("PlayerControls/Walk")->ReadValue<Vector2>();
        // Mixes three sources so that an error in replaying one of them shifts the end position:
        // key axis plus action on x, mouse on y, action on z.
        Vector3 step(Input::GetAxis("Horizontal") + walk.x, Input::GetAxis("Mouse X"), walk.y);
        // The press lasts one frame, so a jump adds 1 * deltaTime to the height: about 0.0167 at
        // 60 frames a second.
        if (actions->FindAction("PlayerControls/Jump")->WasPressedThisFrame())
            step.y += 1.0f;
        transform()->SetPosition(transform()->position() + step * Time::deltaTime);
    }
};

struct WalkerRun
{
    // Declared first and so destroyed last: the asset reference in actions is dropped while the
    // harness still exists.
    engine::testing::Harness h;
    InputModule* input;
    Transform* walker;
    std::shared_ptr<InputActionAsset> actions;

    // The scene comes first because the walker is created in it. No frame is stepped here, so
    // recording or replay can still be started before the walker's first Update.
    WalkerRun()
    {
        h.NewScene();
        input = h.runtime().GetModule<InputModule>();
        actions = InputActionAsset::Load("input/QuorvaneInputActions");
        actions->Enable();
        auto* go = GameObject::Create("Walker");
        go->AddComponent<InputWalker>()->actions = actions;
        walker = go->transform();
    }
};

// A play-through: keys, the stick, the mouse and a jump over 90 frames.
void Play(WalkerRun& r)
{
    // Each event is injected before the Step of the same pass, so an event given at f is seen in
    // that pass's frame. The release tests of f are exact, so the script is the same in each run.
    for (int f = 0; f < 90; ++f)
    {
        if (f == 2)
            r.input->InjectKey(KeyCode::D, true);
        if (f == 20)
            r.input->InjectGamepadAxis(GamepadAxis::LeftStickY, 0.6f);
        if (f == 30)
            r.input->InjectKey(KeyCode::Space, true);
        if (f == 31)
            r.input->InjectKey(KeyCode::Space, false);
        // D has been held for 38 frames by now, more than the 20 it takes to ease to 1 at 0.05 a
        // frame. The five frames without a key before A is pressed bring in the fall back towards
        // 0 as well.
        if (f == 40)
            r.input->InjectKey(KeyCode::D, false);
        if (f == 45)
            r.input->InjectKey(KeyCode::A, true);
        // x runs from 250 at f = 50 to 277 at f = 59. After the first move each one is 3 pixels,
        // which gives 0.3 on "Mouse X" at 0.1 per pixel.
        if (f >= 50 && f < 60)
            r.input->InjectMouseMove({100.0f + static_cast<float>(f) * 3.0f, 200.0f});
        if (f == 70)
            r.input->InjectGamepadAxis(GamepadAxis::LeftStickY, 0.0f);
        r.h.Step(1);
    }
}

// The process id keeps test processes running at the same time out of each other's files. Within
// one process the same name gives the same path, so each test uses its own name.
std::string TempFile(const std::string& name)
{
    return (std::filesystem::temp_directory_path() / (name + "-" + std::to_string(::getpid()))).string();
}
} // namespace

TEST(InputModule, KeyDownAndUpLastOneFrameAndHeldLastsUntilRelease)
{
    engine::testing::Harness h;
    h.NewScene();
    auto* input = h.runtime().GetModule<InputModule>();
    input->InjectKey(KeyCode::F6, true);
    EXPECT_FALSE(Input::GetKey(KeyCode::F6)) << "injected input waits for the next frame";
    h.Step(1);
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::F6));
    EXPECT_TRUE(Input::GetKey(KeyCode::F6));
    h.Step(1);
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::F6));
    EXPECT_TRUE(Input::GetKey(KeyCode::F6));
    input->InjectKey(KeyCode::F6, false);
    h.Step(1);
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::F6));
    EXPECT_FALSE(Input::GetKey(KeyCode::F6));
    h.Step(1);
    EXPECT_FALSE(Input::GetKeyUp(KeyCode::F6));

    // A mouse button can be read both by its number and as a KeyCode; pressing button 0 must leave
    // button 1 alone.
    input->InjectMouseButton(0, true);
    h.Step(1);
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_TRUE(Input::GetKey(KeyCode::Mouse0));
    EXPECT_FALSE(Input::GetMouseButton(1));
}

TEST(InputModule, KeyNamesRoundTrip)
{
    // Starts at 1 to leave out value 0. Two keys with the same name would fail here, since the
    // lookup can return just one of them.
    for (int k = 1; k < static_cast<int>(KeyCode::Count); ++k)
    {
        auto key = static_cast<KeyCode>(k);
        EXPECT_EQ(Input::KeyFromName(Input::KeyName(key)), key) << Input::KeyName(key);
    }
    // The lookup accepts a lower-case spelling, and an unknown name gives None.
    EXPECT_EQ(Input::KeyFromName("leftshift"), KeyCode::LeftShift);
    EXPECT_EQ(Input::KeyFromName("Nope"), KeyCode::None);
}

TEST(InputModule, MouseAxesTouchesAndTiltFollowInjectedEvents)
{
    engine::testing::Harness h;
    h.NewScene();
    auto* input = h.runtime().GetModule<InputModule>();
    // Sets a known starting position, so that the next move has an exact delta.
    input->InjectMouseMove({100, 50});
    h.Step(1);
    // From (100, 50) to (110, 45) is +10 and -5 pixels. At 0.1 per unit that makes 1.0 and -0.5,
    // and a scroll of 2 makes 0.2.
    input->InjectMouseMove({110, 45});
    input->InjectScroll({0, 2});
    h.Step(1);
    EXPECT_EQ(Input::mousePosition(), Vector2(110, 45));
    EXPECT_FLOAT_EQ(Input::GetAxis("Mouse X"), 1.0f);
    EXPECT_FLOAT_EQ(Input::GetAxis("Mouse Y"), -0.5f);
    EXPECT_FLOAT_EQ(Input::GetAxis("Mouse ScrollWheel"), 0.2f);
    // Mouse axes hold the movement of one frame, so a frame without a move reads 0. An unknown
    // axis name reads 0 too.
    h.Step(1);
    EXPECT_FLOAT_EQ(Input::GetAxis("Mouse X"), 0.0f);
    EXPECT_EQ(Input::GetAxis("No Such Axis"), 0.0f);

    // 3 is the finger's id, while GetTouch takes an index into the current touches, so this finger
    // is found at 0.
    input->InjectTouch(3, TouchPhase::Began, {10, 10});
    h.Step(1);
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    // No new event arrives, yet the phase moves on from Began to Stationary by itself.
    h.Step(1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);
    input->InjectTouch(3, TouchPhase::Moved, {15, 30});
    h.Step(1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, Vector2(5, 20));
    // An ended touch stays readable for one frame so that its Ended phase can be seen; the step
    // after that removes it.
    input->InjectTouch(3, TouchPhase::Ended, {15, 30});
    h.Step(1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    h.Step(1);
    EXPECT_EQ(Input::touchCount(), 0);

    input->InjectTilt({0.5f, 0, -0.8f});
    h.Step(1);
    EXPECT_FLOAT_EQ(Input::acceleration().x, 0.5f);
}

TEST(InputModule, KeyAxesEaseInSnapOnReversalAndFallBack)
{
    engine::testing::Harness h; // 60 frames a second
    h.NewScene();
    auto* input = h.runtime().GetModule<InputModule>();
    // The axis climbs 3 units a second: 3 / 60 = 0.05 after one frame and 1 after 20, so the 30
    // further steps also show that it stops at 1. The raw axis jumps there at once.
    input->InjectKey(KeyCode::D, true);
    h.Step(1);
    EXPECT_NEAR(Input::GetAxis("Horizontal"), 0.05f, 1e-5f);
    EXPECT_EQ(Input::GetAxisRaw("Horizontal"), 1.0f);
    h.Step(30);
    EXPECT_EQ(Input::GetAxis("Horizontal"), 1.0f);
    // Both events land in one frame, so the axis goes from 1 straight to the other side. Without
    // the snap to 0 it would still be positive after this step.
    input->InjectKey(KeyCode::D, false);
    input->InjectKey(KeyCode::LeftArrow, true);
    h.Step(1);
    EXPECT_NEAR(Input::GetAxis("Horizontal"), -0.05f, 1e-5f) << "reversing starts from rest";
    // One frame covers the 0.05 back to rest, and the value must stop at exactly 0 without passing
    // it.
    input->InjectKey(KeyCode::LeftArrow, false);
    h.Step(1);
    EXPECT_EQ(Input::GetAxis("Horizontal"), 0.0f);
}

TEST(InputModule, ListenersGetSdlFormOfInjectedEvents)
{
    engine::testing::Harness h;
    h.NewScene();
    auto* input = h.runtime().GetModule<InputModule>();
    std::vector<SDL_Event> seen;
    int id = input->AddEventListener([&](const SDL_Event& e) { seen.push_back(e); });
    input->InjectKey(KeyCode::E, true);
    // The engine counts y from the bottom, so 5 below the top edge is height - 5 here and 5 in the
    // SDL event.
    input->InjectMouseMove({20, static_cast<float>(Screen::height) - 5.0f});
    h.Step(1);
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].type, SDL_KEYDOWN);
    EXPECT_EQ(seen[0].key.keysym.sym, SDLK_e);
    EXPECT_EQ(seen[1].type, SDL_MOUSEMOTION);
    EXPECT_EQ(seen[1].motion.x, 20);
    EXPECT_EQ(seen[1].motion.y, 5) << "SDL counts y from the top";
    input->RemoveEventListener(id);
    input->InjectKey(KeyCode::E, false);
    h.Step(1);
    EXPECT_EQ(seen.size(), 2u);
}

TEST(InputModule, ReplayDrivesASecondRunToTheSameState)
{
    std::string file = TempFile("lavoura-replay.jsonl");
    Vector3 recorded;
    {
        // The inner scope tears down the first harness before the second is built; just the end
        // position is carried over.
        WalkerRun first;
        ASSERT_TRUE(first.input->StartRecording(file));
        Play(first);
        first.input->StopRecording();
        recorded = first.walker->position();
    }
    // Without movement both runs would end at the start, and the comparison below would prove
    // nothing.
    ASSERT_GT(recorded.magnitude(), 0.1f) << "the play-through must move the walker";
    {
        WalkerRun second;
        ASSERT_TRUE(second.input->StartReplay(file));
        // Live input during a replay is ignored.
        second.input->InjectKey(KeyCode::W, true);
        for (int f = 0; f < 90; ++f)
            second.h.Step(1);
        // Compared exactly, with no tolerance: the same events in the same frames with the same
        // frame times must give the same floats.
        EXPECT_EQ(second.walker->position(), recorded);
        EXPECT_EQ(second.h.CountLog(LogKind::Warning), 0);
    }
    std::filesystem::remove(file);
}

TEST(InputModule, ReplaySkipsBadLinesAndReadsTheRest)
{
    std::string file = TempFile("lavoura-bad-replay.jsonl");
    {
        std::ofstream out(file);
        out << "{\"frame\": 0, \"key\": \"W\", \"down\": true}\n"
            << "not json at all\n"
            << "{\"frame\": 0, \"key\": \"NoKey\", \"down\": true}\n"
            << "{\"key\": \"S\", \"down\": true}\n"
            << "{\"frame\": 1, \"axis\": \"LeftStickX\", \"value\": 0.5}\n"
            << "{\"frame\": 1, \"mouse\": [30, 40]}\n"
            << "{\"frame\": 2, \"key\": \"W\", \"down\": false}\n";
    }
    engine::testing::Harness h;
    h.NewScene();
    auto* input = h.runtime().GetModule<InputModule>();
    ASSERT_TRUE(input->StartReplay(file));
    h.Step(1);
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::W));
    EXPECT_FALSE(Input::GetKey(KeyCode::S));
    h.Step(1);
    EXPECT_FLOAT_EQ(input->state().Axis(GamepadAxis::LeftStickX), 0.5f);
    EXPECT_EQ(Input::mousePosition(), Vector2(30, 40));
    h.Step(1);
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::W));
    // The third step plays frame 2, the last one in the file, and the replay ends with it.
    EXPECT_FALSE(input->replaying());
    EXPECT_EQ(h.CountLog(LogKind::Warning), 3);
    EXPECT_TRUE(h.LogContains("line 2"));

    EXPECT_FALSE(input->StartReplay(file + ".missing"));
    std::filesystem::remove(file);
}

// Typed text is recorded, so a replayed session types the same into its fields: the listeners get it again as
// text events of whole characters, however long, and a bad text line is skipped.
TEST(InputModule, TypedTextIsRecordedAndTypedAgainByTheReplay)
{
    std::string file = TempFile("lavoura-typed.jsonl");
    // 39 characters but 41 bytes in UTF-8, as each ã takes two. That is more than the 32-byte text
    // buffer of an SDL2 event, so it has to arrive in pieces.
    const std::string longName = "pacote_de_mods_da_fazenda_são_joão_2026";
    auto typed = [](InputModule* input, std::vector<std::string>& seen)
    {
        return input->AddEventListener(
            [&seen](const SDL_Event& e)
            {
                if (e.type == SDL_TEXTINPUT)
                    seen.emplace_back(e.text.text);
            });
    };
    {
        engine::testing::Harness h;
        h.NewScene();
        auto* input = h.runtime().GetModule<InputModule>();
        ASSERT_TRUE(input->StartRecording(file));
        input->InjectText("mods");
        // Two steps put "mods" in frame 0 and the long name in frame 2, the frame that the bad
        // lines appended below also use.
        h.Step(2);
        input->InjectText(longName);
        h.Step(1);
        input->StopRecording();
    }
    std::ofstream(file, std::ios::app) << "{\"frame\": 2, \"text\": \"\"}\n{\"frame\": 2, \"text\": 5}\n";
    engine::testing::Harness h;
    h.NewScene();
    auto* input = h.runtime().GetModule<InputModule>();
    std::vector<std::string> seen;
    typed(input, seen);
    ASSERT_TRUE(input->StartReplay(file));
    h.Step(4);
    std::string joined;
    // Piece 0 is "mods"; the rest together must give the long name.
    for (std::size_t i = 1; i < seen.size(); ++i)
        joined += seen[i];
    ASSERT_GE(seen.size(), 3u);
    EXPECT_EQ(seen[0], "mods");
    EXPECT_EQ(joined, longName) << "split into pieces SDL can hold, no character cut";
    for (const std::string& piece : seen)
        EXPECT_LE(piece.size(), InputEvent::kMaxTextBytes);
    EXPECT_EQ(h.CountLog(LogKind::Warning), 2) << "the empty text and the number are skipped";
    std::filesystem::remove(file);
}

TEST(InputModule, RecordingStartsWithWhatIsAlreadyHeld)
{
    std::string file = TempFile("lavoura-held.jsonl");
    {
        engine::testing::Harness h;
        h.NewScene();
        auto* input = h.runtime().GetModule<InputModule>();
        input->InjectKey(KeyCode::D, true);
        input->InjectGamepadAxis(GamepadAxis::RightTrigger, 0.75f);
        // This step turns both inputs into held state before recording starts. No event follows,
        // so the file can know of them only if StartRecording or a later frame writes what is
        // held.
        h.Step(1);
        ASSERT_TRUE(input->StartRecording(file));
        h.Step(2);
    }
    engine::testing::Harness h;
    h.NewScene();
    auto* input = h.runtime().GetModule<InputModule>();
    ASSERT_TRUE(input->StartReplay(file));
    h.Step(1);
    EXPECT_TRUE(Input::GetKey(KeyCode::D));
    EXPECT_FLOAT_EQ(input->state().Axis(GamepadAxis::RightTrigger), 0.75f);
    std::filesystem::remove(file);
}

TEST(InputModule, SessionLineFrameTimesAndLengthComeBackFromARecording)
{
    std::string file = TempFile("lavoura-session.jsonl");
    // Such values have no exact binary form, so the file must keep enough digits to restore the
    // same float.
    const float times[] = {0.016f, 0.05f, 0.007f};
    {
        engine::testing::Harness h;
        h.NewScene();
        auto* input = h.runtime().GetModule<InputModule>();
        RecordedSession session;
        session.map = "Duver Odov";
        // Above 2147483647, the signed 32-bit maximum, but within the unsigned range, so a seed
        // passed through a signed int would not come back.
        session.seed = 4000000000u;
        ASSERT_TRUE(input->StartRecording(file, &session));
        for (float dt : times)
            h.Step(1, dt);
        input->StopRecording();
        h.Step(1, 0.1f); // after the end: not part of the session
    }
    engine::testing::Harness h;
    h.NewScene();
    auto* input = h.runtime().GetModule<InputModule>();
    ASSERT_TRUE(input->StartReplay(file));
    ASSERT_TRUE(input->replaySession());
    EXPECT_EQ(input->replaySession()->map, "Duver Odov");
    EXPECT_EQ(input->replaySession()->seed, 4000000000u);
    EXPECT_TRUE(input->replaySession()->perFrameTimes());
    EXPECT_EQ(input->replayLength(), std::optional<std::uint64_t>(3));
    for (float dt : times)
    {
        // ReplayFrameTime tells the length of the coming frame, so it is asked before each Step
        // and handed to it. After the third frame it is empty.
        ASSERT_EQ(input->ReplayFrameTime(), std::optional<float>(dt)) << "exact, not rounded";
        h.Step(1, *input->ReplayFrameTime());
    }
    EXPECT_FALSE(input->replaying());
    EXPECT_FALSE(input->ReplayFrameTime());
    EXPECT_EQ(h.CountLog(LogKind::Warning), 0);
    std::filesystem::remove(file);
}

TEST(InputModule, AFrameTimeFarAheadOfTheNextFrameIsSkippedNotMadeRoomFor)
{
    std::string file = TempFile("lavoura-gap.jsonl");
    // 4294967295 is the largest unsigned 32-bit number. A list of times indexed by frame would
    // need over four billion entries to reach it, so the line is dropped, and frame 1 after it
    // still follows frame 0.
    std::ofstream(file) << "{\"session\":{\"frameTime\":0.02,\"map\":\"Duver Odov\",\"seed\":1}}\n"
                        << "{\"frame\":0,\"dt\":0.02}\n"
                        << "{\"frame\":4294967295,\"dt\":0.5}\n"
                        << "{\"frame\":1,\"dt\":0.03}\n";
    engine::testing::Harness h;
    h.NewScene();
    auto* input = h.runtime().GetModule<InputModule>();
    ASSERT_TRUE(input->StartReplay(file));
    // Checked before any step: the frame times are already read and judged in StartReplay.
    EXPECT_EQ(h.CountLog(LogKind::Warning), 1);
    EXPECT_EQ(input->ReplayFrameTime(), std::optional<float>(0.02f));
    h.Step(1, 0.02f);
    EXPECT_EQ(input->ReplayFrameTime(), std::optional<float>(0.03f));
    h.Step(1, 0.03f);
    EXPECT_FALSE(input->replaying()) << "the replay ends after its two frames";
    std::filesystem::remove(file);
}

TEST(InputModule, ReplayWithABadSessionLineIsRefused)
{
    // In order: no map, a negative seed, a seed one past the 32-bit range, a frame time of 0, a
    // frame time that is an unsuitable word, and a session that is no object.
    const char* lines[] = {
        R"({"session": {"seed": 1, "frameTime": 0.02}})",
        R"({"session": {"map": "Duver Odov", "seed": -1, "frameTime": 0.02}})",
        R"({"session": {"map": "Duver Odov", "seed": 4294967296, "frameTime": 0.02}})",
        R"({"session": {"map": "Duver Odov", "seed": 1, "frameTime": 0}})",
        R"({"session": {"map": "Duver Odov", "seed": 1, "frameTime": "sometimes"}})",
        R"({"session": "Duver Odov"})",
    };
    std::string file = TempFile("lavoura-bad-session.jsonl");
    for (const char* line : lines)
    {
        SCOPED_TRACE(line);
        // Opening the file anew empties it, so each case stands alone. The second line is valid,
        // which leaves the session line as the reason for the refusal.
        std::ofstream(file) << line << "\n{\"frame\": 0, \"key\": \"W\", \"down\": true}\n";
        // A new harness for each line keeps the error count at one per case.
        engine::testing::Harness h;
        h.NewScene();
        auto* input = h.runtime().GetModule<InputModule>();
        EXPECT_FALSE(input->StartReplay(file));
        EXPECT_FALSE(input->replaying());
        EXPECT_EQ(h.CountLog(LogKind::Error), 1);
    }
    std::filesystem::remove(file);
}
