/*
 * Drives timed calls by method name on a Recorder through a stepped harness and reads the outcome
 * back from a shared text journal. SetUp builds a new scene, steps one frame and clears the
 * journal, so a test compares only what its own calls add. Frames last 0.1 s here, which turns a
 * delay in seconds into a count of steps.
 */
#include <gtest/gtest.h>

#include "engine/runtime/Time.h"
#include "engine/scene/Scene.h"
#include "engine/testing/Harness.h"
#include "tests/support/TestComponents.h"

using namespace engine;
using testsupport::JournalText;
using testsupport::Recorder;

namespace
{
class InvokeTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        testsupport::RegisterTestTypes();
        h.NewScene();
        r = GameObject::Create("R")->AddComponent<Recorder>();
        r->label = "R";
        other = GameObject::Create("Other");
        // Gets the new component's first-frame messages out of the way before the journal is
        // emptied.
        h.Step(1);
        testsupport::ClearJournal();
    }
    static engine::testing::HarnessOptions Bare()
    {
        engine::testing::HarnessOptions o;
        o.installPlatform = false;
        o.frameSeconds = 0.1f;
        return o;
    }
    std::string Calls() { return JournalText("R.Mark") + "|" + JournalText("R.Ping"); }
    engine::testing::Harness h{Bare()};
    Recorder* r = nullptr;
    GameObject* other = nullptr;
};
} // namespace

TEST_F(InvokeTest, CallsByNameWithEachKindOfArgument)
{
    r->Invoke("Ping", 0.0f);
    r->Invoke("Mark", 0.0f, std::string("texto"));
    r->Invoke("MarkInt", 0.0f, 3);
    r->Invoke("MarkFloat", 0.0f, 0.5f);
    r->Invoke("MarkBool", 0.0f, true);
    r->Invoke("MarkObject", 0.0f, static_cast<Object*>(other));
    h.Step(1);
    EXPECT_NE(
        JournalText().find("R.Ping R.Mark:texto R.MarkInt:3 R.MarkFloat:0.500000 R.MarkBool:true R.MarkObject:Other"),
        std::string::npos)
        << JournalText();
}

TEST_F(InvokeTest, DelayedCallFiresOnceAfterItsDelayAndKeepsRunningWhileInactive)
{
    r->Invoke("Ping", 0.25f);
    r->gameObject()->SetActive(false);
    // Two frames reach 0.2 s, short of the 0.25 s delay; the third reaches 0.3 s and fires the
    // call.
    h.Step(2);
    EXPECT_EQ(JournalText("R.Ping"), "");
    h.Step(1);
    EXPECT_EQ(JournalText("R.Ping"), "R.Ping");
    h.Step(5);
    EXPECT_EQ(JournalText("R.Ping"), "R.Ping");
}

TEST_F(InvokeTest, RepeatingCallsRunUntilCancelled)
{
    r->InvokeRepeating("Ping", 0.1f, 0.2f);
    EXPECT_TRUE(r->IsInvoking("Ping"));
    h.Step(6); // fires at 0.1, 0.3 and 0.5 s
    EXPECT_EQ(JournalText("R.Ping"), "R.Ping R.Ping R.Ping");
    // The next call would be due at 0.7 s, so one is still pending after six steps for the cancel
    // to remove.
    r->CancelInvoke("Ping");
    EXPECT_FALSE(r->IsInvoking());
    h.Step(5);
    EXPECT_EQ(JournalText("R.Ping"), "R.Ping R.Ping R.Ping");
}

TEST_F(InvokeTest, DestroyStopsPendingCallsAndUnknownNamesAreLogged)
{
    r->Invoke("Ping", 0.2f);
    Destroy(r->gameObject());
    // Five frames run well past the 0.2 s delay, so an empty journal means the call was dropped
    // with its object.
    h.Step(5);
    EXPECT_EQ(JournalText("R.Ping"), "");
    Recorder* r2 = GameObject::Create("R2")->AddComponent<Recorder>();
    r2->Invoke("NoSuchMethod", 0.0f);
    // Checked without a step: the name is looked up inside Invoke, and a failed lookup queues
    // nothing.
    EXPECT_TRUE(h.LogContains("no method 'NoSuchMethod'"));
    EXPECT_FALSE(r2->IsInvoking());
}
