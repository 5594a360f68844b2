/*
 * Pins down the frame loop: the order of its phases, how many fixed steps a frame runs, and how
 * quitting waits for those who hold it. Modules and components record what is called on them, in a
 * shared journal or in counters, while the harness steps frames of a chosen length. For the quit
 * tests the module's EndFrame matters most, since Quit itself goes on stepping frames and that is
 * where a hold is released or progress noted.
 */
#include <gtest/gtest.h>

#include "engine/runtime/RuntimeModule.h"
#include "engine/runtime/Time.h"
#include "engine/scene/Scene.h"
#include "engine/testing/Harness.h"
#include "tests/support/TestComponents.h"

using namespace engine;
using testsupport::JournalText;

namespace
{
// Writes into the same journal as the Recorder component, so the calls of modules and components
// show up in one sequence.
class JournalModule : public RuntimeModule
{
  public:
    void BeginFrame() override { testsupport::Journal().push_back("M.BeginFrame"); }
    void FixedStep(float) override { testsupport::Journal().push_back("M.FixedStep"); }
    void AfterUpdate() override { testsupport::Journal().push_back("M.AfterUpdate"); }
    void Render() override { testsupport::Journal().push_back("M.Render"); }
    void Present() override { testsupport::Journal().push_back("M.Present"); }
    void EndFrame() override { testsupport::Journal().push_back("M.EndFrame"); }
};

// Counts the two kinds of update apart, as fixed steps need not match frames one to one.
class Counter : public Behaviour
{
    ENGINE_COMPONENT(Counter, Behaviour)
  public:
    int fixed = 0;
    int frames = 0;

  protected:
    void FixedUpdate() override { ++fixed; }
    void Update() override { ++frames; }
};

engine::testing::HarnessOptions Bare()
{
    engine::testing::HarnessOptions o;
    o.installPlatform = false;
    return o;
}
} // namespace

TEST(FrameLoopTest, PhasesRunInFrameOrder)
{
    engine::testing::Harness h(Bare());
    h.runtime().AddModule(std::make_unique<JournalModule>());
    h.NewScene();
    GameObject::Create("R")->AddComponent<testsupport::Recorder>()->label = "R";
    h.Step(1, 0.02f);
    // Drops what the first frame wrote, so the text below describes one ordinary frame.
    testsupport::ClearJournal();
    // A frame of 0.02 s is exactly one fixed step long, so each fixed phase appears once.
    h.Step(1, 0.02f);
    EXPECT_EQ(JournalText(), "M.BeginFrame R.FixedUpdate M.FixedStep R.Update M.AfterUpdate R.LateUpdate M.Render "
                             "R.OnGUI M.Present M.EndFrame");
}

TEST(FrameLoopTest, FixedStepsFollowFrameTimeAndAreCappedPerFrame)
{
    struct Case
    {
        float frame;
        int frames;
        int expectedFixed;
    };
    // 0.02 s steps; a long frame runs at most 0.3333 s of them (16 steps).
    const Case cases[] = {{0.02f, 50, 50}, {1.0f / 60.0f, 60, 50}, {0.05f, 4, 10}, {1.0f, 1, 16}, {0.005f, 3, 0}};
    // 60 frames of 1/60 s make 1 s, or 50 steps; 4 of 0.05 s make 10; the 1 s frame is cut to
    // 0.3333 / 0.02 = 16 whole steps; 3 of 0.005 s make 0.015 s, too little for one.
    for (const Case& c : cases)
    {
        engine::testing::Harness h(Bare());
        h.NewScene();
        auto* counter = GameObject::Create("C")->AddComponent<Counter>();
        h.Step(c.frames, c.frame);
        EXPECT_EQ(counter->fixed, c.expectedFixed) << "frame " << c.frame << " x" << c.frames;
        EXPECT_EQ(counter->frames, c.frames);
    }
    EXPECT_FLOAT_EQ(Time::fixedDeltaTime, 0.02f);
}

TEST(FrameLoopTest, QuitTellsEveryComponentAndWaitsForHolders)
{
    engine::testing::Harness h(Bare());
    testsupport::RegisterTestTypes();
    h.NewScene();
    GameObject* g = GameObject::Create("Q");
    g->AddComponent<testsupport::Recorder>()->label = "Q";
    // Deactivated before quitting, to show that the quit notice does not depend on being active.
    g->SetActive(false);
    h.runtime().HoldQuit();
    int framesBefore = static_cast<int>(Time::frameCount);
    // Something releases the hold after 10 frames, as a save routine would.
    struct Releaser : RuntimeModule
    {
        int left = 10;
        void EndFrame() override
        {
            // Tests for exactly zero, so the single hold is released once even if more frames
            // follow.
            if (--left == 0)
                Runtime::Current()->ReleaseQuit();
        }
    };
    h.runtime().AddModule(std::make_unique<Releaser>());
    testsupport::ClearJournal();
    // Does not return until the hold is gone, stepping frames of this length meanwhile; the
    // releaser gets its turns from those frames.
    h.runtime().Quit(1.0f / 60.0f);
    EXPECT_EQ(JournalText("Q.Quit"), "Q.Quit") << "inactive components hear of the quit too";
    EXPECT_EQ(static_cast<int>(Time::frameCount) - framesBefore, 10);
    EXPECT_EQ(h.runtime().quitHolds(), 0);
}

TEST(FrameLoopTest, QuitWaitsWithoutLimitWhileTheHolderMovesOnAndGivesUpOnlyWhenItStalls)
{
    // A holder that moves on each frame for `progressFrames` frames and then, if `release`, lets go.
    struct Holder : RuntimeModule
    {
        int progressFrames = 0;
        bool release = true;
        int frames = 0;
        // With progressFrames at 0 this neither notes progress nor releases, because the count is
        // already 1 at the first check. Otherwise the release comes in the same frame as the last
        // progress.
        void EndFrame() override
        {
            ++frames;
            if (frames <= progressFrames)
                Runtime::Current()->NoteQuitProgress();
            if (release && frames == progressFrames)
                Runtime::Current()->ReleaseQuit();
        }
    };
    struct Case
    {
        const char* name;
        int progressFrames;
        bool release;
        int expectFrames; // frames the quit stepped
        bool gaveUp;
    };
    // At 1/60 s a frame and a 2 s idle limit: 120 frames without progress end the wait.
    const Case cases[] = {
        {"long but moving", 20000, true, 20000, false},
        {"stalls at once", 0, false, 120, true},
        {"moves, then stalls", 500, false, 620, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        engine::testing::Harness h(Bare());
        h.NewScene();
        // The runtime owns the module; the returned pointer is kept only to set it up and read its
        // count.
        auto* holder = h.runtime().AddModule(std::make_unique<Holder>());
        holder->progressFrames = c.progressFrames;
        holder->release = c.release;
        h.runtime().HoldQuit();
        // The idle time starts again with each note of progress: 500 moving frames and then 2 s *
        // 60 = 120 idle ones make 620.
        h.runtime().Quit(1.0f / 60.0f, 2.0f);
        // Adding up 1/60 s in floats may reach the limit one frame early or late.
        EXPECT_NEAR(holder->frames, c.expectFrames, 1);
        // Checked both ways: the message must appear when the wait is abandoned and must be absent
        // when the hold was released.
        EXPECT_EQ(h.LogContains("Quit went ahead"), c.gaveUp);
    }
}
