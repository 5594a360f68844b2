/*
 * Checks when coroutines start, resume and stop, by letting a Worker append entries stamped with
 * the frame number to the journal. Tests take Time::frameCount just before starting a routine and
 * expect entries at fixed offsets from it, as each harness step advances the count by one. The
 * journal is shared by all workers, so the order of its entries also shows the order in which
 * routines resumed.
 */
#include <gtest/gtest.h>

#include "engine/runtime/RoutineScheduler.h"
#include "engine/runtime/Time.h"
#include "engine/scene/Scene.h"
#include "engine/testing/Harness.h"
#include "tests/support/TestComponents.h"

using namespace engine;
using testsupport::Journal;
using testsupport::JournalText;

namespace
{
// Supplies one small routine for each kind of wait. Entries begin with the worker's name, which
// lets a test tell two workers apart or filter the journal by prefix.
class Worker : public Behaviour
{
    ENGINE_COMPONENT(Worker, Behaviour)
  public:
    std::string name = "w";
    bool flag = false;

    Routine Frames(int n)
    {
        Journal().push_back(name + ".begin@" + std::to_string(Time::frameCount));
        for (int i = 0; i < n; ++i)
        {
            co_await NextFrame{};
            Journal().push_back(name + ".frame@" + std::to_string(Time::frameCount));
        }
        Journal().push_back(name + ".end");
    }
    Routine Seconds(float s)
    {
        co_await WaitForSeconds(s);
        Journal().push_back(name + ".waited@" + std::to_string(Time::frameCount));
    }
    Routine Until()
    {
        // The predicate reads flag through this, so a change made by the test between steps is
        // seen at the next check.
        co_await WaitUntil([this] { return flag; });
        Journal().push_back(name + ".until@" + std::to_string(Time::frameCount));
    }
    Routine Outer()
    {
        Journal().push_back(name + ".outer-start");
        // Awaiting a Routine directly runs it as part of this one: the outer body goes on in the
        // same frame in which the inner one ends, without a frame in between.
        co_await Frames(2);
        Journal().push_back(name + ".outer-end@" + std::to_string(Time::frameCount));
    }
    Routine WaitFor(RoutineHandle other)
    {
        // Waits on a routine that was started separately and runs on its own, unlike the nested
        // call in Outer.
        co_await other;
        Journal().push_back(name + ".other-done@" + std::to_string(Time::frameCount));
    }
    Routine StopsItself()
    {
        co_await NextFrame{};
        // Stopping does not unwind the segment that is running. The next line still executes, and
        // the routine ends at the following co_await, which is not resumed.
        StopAllCoroutines();
        Journal().push_back(name + ".after-stop");
        co_await NextFrame{};
        Journal().push_back(name + ".never");
    }
};

engine::testing::HarnessOptions Bare()
{
    engine::testing::HarnessOptions o;
    o.installPlatform = false;
    return o;
}

class RoutineTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        testsupport::ClearJournal();
        h.NewScene();
        // Steps before the worker exists, so the frame count a test reads belongs to a scene that
        // is already running.
        h.Step(1);
        w = GameObject::Create("W")->AddComponent<Worker>();
    }
    engine::testing::Harness h{Bare()};
    Worker* w = nullptr;
};
} // namespace

TEST_F(RoutineTest, FirstSegmentRunsInsideStartThenOnePerFrame)
{
    std::uint64_t f0 = Time::frameCount;
    RoutineHandle r = w->StartCoroutine(w->Frames(2));
    // No step has run yet, so the first entry must come from inside StartCoroutine.
    EXPECT_EQ(JournalText(), "w.begin@" + std::to_string(f0));
    EXPECT_TRUE(r.running());
    h.Step(2);
    EXPECT_EQ(JournalText(), "w.begin@" + std::to_string(f0) + " w.frame@" + std::to_string(f0 + 1) + " w.frame@" +
                                 std::to_string(f0 + 2) + " w.end");
    EXPECT_FALSE(r.running());
}

TEST_F(RoutineTest, WaitForSecondsResumesOnTheFirstFrameAtOrAfter)
{
    // 60 fps: 0.05 s is passed during the third frame after the start.
    std::uint64_t f0 = Time::frameCount;
    w->StartCoroutine(w->Seconds(0.05f));
    h.Step(5);
    // Three frames of 1/60 s make 0.05 s. The two further steps would expose a second resume,
    // since the whole journal is compared.
    EXPECT_EQ(JournalText(), "w.waited@" + std::to_string(f0 + 3));
    testsupport::ClearJournal();
    std::uint64_t f1 = Time::frameCount;
    w->StartCoroutine(w->Seconds(0.0f));
    h.Step(2);
    EXPECT_EQ(JournalText(), "w.waited@" + std::to_string(f1 + 1)) << "never the frame that started it";
}

TEST_F(RoutineTest, WaitUntilAndWaitForAnotherRoutine)
{
    w->StartCoroutine(w->Until());
    h.Step(3);
    EXPECT_EQ(JournalText("w.until"), "");
    w->flag = true;
    h.Step(1);
    // The count read after the step is still that of the frame just run, so the routine resumed in
    // the first frame after the flag changed.
    EXPECT_EQ(JournalText("w.until"), "w.until@" + std::to_string(Time::frameCount));

    testsupport::ClearJournal();
    std::uint64_t f0 = Time::frameCount;
    w->StartCoroutine(w->Outer());
    h.Step(4);
    // Frames(2) begins in frame f0 and ends in f0 + 2, and the outer entry carries that same
    // number.
    EXPECT_NE(JournalText().find("w.end w.outer-end@" + std::to_string(f0 + 2)), std::string::npos) << JournalText();

    testsupport::ClearJournal();
    RoutineHandle child = w->StartCoroutine(w->Frames(1));
    w->StartCoroutine(w->WaitFor(child));
    h.Step(3);
    EXPECT_NE(JournalText().find("w.other-done"), std::string::npos);
}

TEST_F(RoutineTest, DueRoutinesResumeInStartOrder)
{
    Worker* second = GameObject::Create("W2")->AddComponent<Worker>();
    second->name = "b";
    w->name = "a";
    // The second worker's routine starts first although its object was created later, so start
    // order and creation order differ here.
    second->StartCoroutine(second->Frames(1));
    w->StartCoroutine(w->Frames(1));
    // Drops the two begin entries written during the starts, leaving just the resumes to compare.
    testsupport::ClearJournal();
    h.Step(1);
    EXPECT_EQ(JournalText(), "b.frame@" + std::to_string(Time::frameCount) + " b.end a.frame@" +
                                 std::to_string(Time::frameCount) + " a.end");
}

TEST_F(RoutineTest, StopsWithDeactivationAndDestroyButNotWithDisable)
{
    RoutineHandle r = w->StartCoroutine(w->Frames(10));
    w->SetEnabled(false);
    h.Step(1);
    EXPECT_TRUE(r.running()) << "disabling the component alone keeps its routines";
    w->gameObject()->SetActive(false);
    // Checked before any step: deactivating the object stops its routines inside SetActive.
    EXPECT_FALSE(r.running());

    w->gameObject()->SetActive(true);
    RoutineHandle r2 = w->StartCoroutine(w->Frames(10));
    Destroy(w->gameObject());
    // Destruction waits for the end of the frame, so a step must pass before the handle reads as
    // stopped.
    h.Step(2);
    EXPECT_FALSE(r2.running());
    EXPECT_EQ(h.runtime().routines().runningCount(), 0u);
}

TEST_F(RoutineTest, StopOneStopAllAndStopFromInside)
{
    RoutineHandle a = w->StartCoroutine(w->Frames(10));
    RoutineHandle b = w->StartCoroutine(w->Frames(10));
    w->StopCoroutine(a);
    EXPECT_FALSE(a.running());
    EXPECT_TRUE(b.running());
    w->StopAllCoroutines();
    EXPECT_FALSE(b.running());

    testsupport::ClearJournal();
    w->StartCoroutine(w->StopsItself());
    h.Step(3);
    // An exact comparison, so it also fails if the entry after the second wait ever appears.
    EXPECT_EQ(JournalText(), "w.after-stop");
}
