/*
 * Checks how long a hint stays on its label. The fixture wires a label to the component and runs
 * one step; the tests then show hints and move harness time past the expected end. The duration
 * and the running count belong to the component, so one ShowHint call affects the next.
 */
#include <gtest/gtest.h>

#include "core/HintLabel.h"
#include "engine/testing/Harness.h"

using namespace engine;

namespace
{
class HintLabelTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        h.NewScene("Hints");
        label = GameObject::Create("HintText")->AddComponent<Text>();
        hint = GameObject::Create("WorldManager")->AddComponent<HintLabel>();
        hint->hintLabel = label;
        h.Step(1);
    }
    engine::testing::Harness h; // 60 frames a second
    Text* label = nullptr;
    HintLabel* hint = nullptr;
};

TEST_F(HintLabelTest, AHintStaysThreeSecondsUntilADurationIsGiven)
{
    EXPECT_EQ(HintLabel::Instance.get(), hint);
    hint->ShowHint("Pressione F");
    EXPECT_EQ(label->text, "Pressione F");
    h.StepSeconds(2.9f);
    EXPECT_EQ(label->text, "Pressione F");
    h.StepSeconds(0.2f);
    EXPECT_EQ(label->text, "");
    EXPECT_FALSE(hint->show);
}

TEST_F(HintLabelTest, AGivenDurationStaysInForceForLaterHints)
{
    hint->ShowHint("Balde cheio", 10.0f);
    h.StepSeconds(10.1f);
    EXPECT_EQ(label->text, "");
    hint->ShowHint("Plataforma recolhida");
    h.StepSeconds(9.5f);
    EXPECT_EQ(label->text, "Plataforma recolhida") << "10 s, not the first 3 s";
    h.StepSeconds(0.6f);
    EXPECT_EQ(label->text, "");
}

TEST_F(HintLabelTest, AHintShownDuringAnotherEndsWithTheRunningCount)
{
    hint->ShowHint("primeira");
    h.StepSeconds(2.0f);
    // The count began with the first hint: 2.0 + 1.1 = 3.1 s passes the 3 s limit, although this
    // text has been up for only 1.1 s.
    hint->ShowHint("segunda");
    h.StepSeconds(1.1f);
    EXPECT_EQ(label->text, "");
}
} // namespace
