/*
 * Checks when a press counts as belonging to the interface. Tests inject touches or mouse input,
 * step a frame so that the checker sees it, then read the static clickedUI flag. What decides is
 * where the press began, not where it is now; IsPointerReallyOverUI answers for the present
 * position instead. The fixture supplies one button as the interface to hit.
 */
#include <gtest/gtest.h>

#include "core/UIInputChecker.h"
#include "engine/input/InputModule.h"
#include "engine/runtime/Screen.h"
#include "engine/testing/Harness.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

using namespace engine;

namespace
{
class UIInputCheckerTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        Screen::width = 1280;
        Screen::height = 720;
        // Static state outlives the harness, so it is cleared before and after each test to keep
        // one test's fingers out of the next.
        UIInputChecker::blockedFingers.clear();
        h.NewScene("Touch");
        input = h.runtime().GetModule<InputModule>();
        ASSERT_NE(input, nullptr);
        GameObject* canvas = GameObject::Create("Canvas");
        canvas->AddComponent<RectTransform>();
        canvas->AddComponent<Canvas>();
        GameObject* button = GameObject::Create("Button", canvas->transform());
        auto* rt = button->AddComponent<RectTransform>();
        // With anchors and pivot in the corner at (0, 0), the button covers 0 to 200 on both axes:
        // onUi at (100, 100) lies inside and onWorld at (800, 500) outside.
        rt->anchorMin = rt->anchorMax = rt->pivot = Vector2::zero();
        rt->anchoredPosition = {0, 0};
        rt->sizeDelta = {200, 200};
        button->AddComponent<Image>();
        checker = GameObject::Create("WorldManager")->AddComponent<UIInputChecker>();
        h.Step(1);
    }
    void TearDown() override { UIInputChecker::blockedFingers.clear(); }

    engine::testing::Harness h;
    InputModule* input = nullptr;
    UIInputChecker* checker = nullptr;
    const Vector2 onUi{100, 100};
    const Vector2 onWorld{800, 500};
};

TEST_F(UIInputCheckerTest, ATouchBegunOnTheInterfaceStaysBlockedUntilItEnds)
{
    input->InjectTouch(3, TouchPhase::Began, onUi);
    h.Step(1);
    EXPECT_TRUE(UIInputChecker::clickedUI);
    input->InjectTouch(3, TouchPhase::Moved, onWorld);
    h.Step(2);
    EXPECT_TRUE(UIInputChecker::clickedUI) << "slid onto the world, still set";
    input->InjectTouch(3, TouchPhase::Ended, onWorld);
    h.Step(1);
    EXPECT_FALSE(UIInputChecker::clickedUI);
}

TEST_F(UIInputCheckerTest, OnlyTouchesThatBeganOnTheInterfaceCount)
{
    input->InjectTouch(1, TouchPhase::Began, onWorld);
    h.Step(1);
    EXPECT_FALSE(UIInputChecker::clickedUI);
    input->InjectTouch(1, TouchPhase::Moved, onUi);
    h.Step(1);
    EXPECT_FALSE(UIInputChecker::clickedUI) << "slid onto the interface: not blocked";
    input->InjectTouch(2, TouchPhase::Began, onUi);
    h.Step(1);
    EXPECT_TRUE(UIInputChecker::clickedUI) << "two fingers, one on the interface";
    input->InjectTouch(2, TouchPhase::Canceled, onUi);
    h.Step(1);
    EXPECT_FALSE(UIInputChecker::clickedUI);
    // Finger 1 still rests on the button, so the position test says yes although clickedUI is
    // false for it. An id without a touch gives false.
    EXPECT_TRUE(UIInputChecker::IsPointerReallyOverUI(1));
    EXPECT_FALSE(UIInputChecker::IsPointerReallyOverUI(42)) << "no such finger";
}

TEST_F(UIInputCheckerTest, AMouseDragBegunOnTheInterfaceCountsAsAFinger)
{
    input->InjectMouseMove(onUi);
    h.Step(1);
    // The id -1 asks about the mouse.
    EXPECT_TRUE(UIInputChecker::IsPointerReallyOverUI(-1));
    // The cursor was moved a frame earlier, so the press begins on the button.
    input->InjectMouseButton(0, true);
    h.Step(1);
    EXPECT_TRUE(UIInputChecker::clickedUI);
    input->InjectMouseMove(onWorld);
    h.Step(1);
    EXPECT_TRUE(UIInputChecker::clickedUI);
    input->InjectMouseButton(0, false);
    h.Step(1);
    EXPECT_FALSE(UIInputChecker::clickedUI);
    // The cursor still lies over the world after the last move. The release before it ended the
    // earlier drag, so this press is judged afresh by its own starting point.
    input->InjectMouseButton(0, true);
    h.Step(1);
    EXPECT_FALSE(UIInputChecker::clickedUI) << "a press on the world is camera look";
    input->InjectMouseButton(0, false);
    h.Step(1);
}
} // namespace
