#include <cmath>

#include "../ui/UiFixture.h"
#include "engine/math/Mathf.h"
#include "engine/ui/Text.h"
#include "vehicles/DebugInfo.h"
#include "vehicles/SteeringWheelWidget.h"

using engine::GameObject;
using engine::Vector2;

namespace
{
// A wheel of 200 x 200 whose centre is (500, 300) on screen, with its debug text.
class SteeringWheelWidgetTest : public UiFixture
{
  protected:
    SteeringWheelWidgetTest()
    {
        GameObject* canvas = MakeCanvas("Controls");
        GameObject* go = MakeBox("Wheel", canvas, {400, 200, 200, 200});
        wheel = go->AddComponent<SteeringWheelWidget>();
        info = GameObject::Create("Debug")->AddComponent<DebugInfo>();
        text = info->gameObject()->AddComponent<engine::Text>();
        text->raycastTarget = false;
        info->debugText = text;
        info->steeringWheelController = wheel;
        harness.Step();
    }
    // Moves the finger through the points, a frame each.
    void Through(std::initializer_list<Vector2> points)
    {
        for (Vector2 p : points)
            driver.TouchMove(1, p);
        harness.Step();
    }
    SteeringWheelWidget* wheel = nullptr;
    DebugInfo* info = nullptr;
    engine::Text* text = nullptr;
};

TEST_F(SteeringWheelWidgetTest, DraggingRoundTheCentreTurnsItWithOneSignOnBothSidesUpToTheLock)
{
    EXPECT_FLOAT_EQ(wheel->steeringWheel->color.a, 0.5f);
    driver.TouchDown(1, {500, 399}); // the top of the wheel
    Through({{600, 300}});           // a quarter turn clockwise, on the right half
    EXPECT_NEAR(wheel->wheelAngle, 90.0f, 1e-3f);
    EXPECT_FLOAT_EQ(wheel->GetInput(), 0.18f);
    EXPECT_TRUE(wheel->isPressed());
    EXPECT_FLOAT_EQ(wheel->steeringWheel->color.a, 1.0f);
    EXPECT_NEAR(wheel->transform()->localEulerAngles().z, 270.0f, 1e-2f); // drawn turned clockwise

    // Past the bottom onto the left half the angle from up shrinks again, and still counts clockwise.
    const float nearBottom = 180.0f - std::atan2(10.0f, 100.0f) * engine::Mathf::Rad2Deg; // (510, 200)
    Through({{510, 200}});
    EXPECT_NEAR(wheel->wheelAngle, nearBottom, 1e-3f);
    Through({{400, 300}});
    EXPECT_NEAR(wheel->wheelAngle, 90.0f + 2.0f * (nearBottom - 90.0f), 1e-3f);
    Through({{500, 399}, {600, 300}, {510, 200}}); // on past the lock
    EXPECT_FLOAT_EQ(wheel->wheelAngle, 500.0f);
    EXPECT_FLOAT_EQ(wheel->GetInput(), 1.0f);

    Through({{600, 300}}); // back anticlockwise on the right half
    EXPECT_NEAR(wheel->wheelAngle, 500.0f - (nearBottom - 90.0f), 1e-3f);
}

TEST_F(SteeringWheelWidgetTest, TheDeadZoneAroundTheCentreLeavesTheAngle)
{
    driver.TouchDown(1, {500, 399});
    Through({{600, 300}});
    float before = wheel->wheelAngle;
    Through({{503, 297}}); // 4.2 px from the centre
    EXPECT_FLOAT_EQ(wheel->wheelAngle, before);
}

TEST_F(SteeringWheelWidgetTest, LetGoItEasesBackToExactlyZero)
{
    driver.TouchDown(1, {500, 399});
    Through({{600, 300}});
    driver.TouchUp(1);
    EXPECT_FALSE(wheel->isPressed());
    harness.Step();
    float first = wheel->wheelAngle;
    EXPECT_GT(first, 0.0f);
    EXPECT_LT(first, 90.0f);
    harness.StepSeconds(2.0f);
    EXPECT_EQ(wheel->wheelAngle, 0.0f);
    EXPECT_FLOAT_EQ(wheel->steeringWheel->color.a, 0.5f);
}

TEST_F(SteeringWheelWidgetTest, InputRoundsToTwoDecimalsHalvesToEvenAndAngleRoundsDown)
{
    struct Case
    {
        float angle;
        float input;
        int whole;
    };
    // 500 x 0.125 = 62.5 gives 0.125, which rounds to the even 0.12; -0.375 goes to -0.38.
    for (Case c : {Case{62.5f, 0.12f, 62}, Case{-187.5f, -0.38f, -188}, Case{91.0f, 0.18f, 91}, Case{-0.4f, 0.0f, -1}})
    {
        wheel->wheelAngle = c.angle;
        EXPECT_FLOAT_EQ(wheel->GetInput(), c.input) << c.angle;
        EXPECT_EQ(wheel->GetAngle(), c.whole) << c.angle;
    }
}

TEST_F(SteeringWheelWidgetTest, DebugTextShowsValueAngleAndPressedState)
{
    driver.TouchDown(1, {500, 399});
    Through({{600, 300}});
    EXPECT_EQ(text->text, "Input value: 0,18 Angle value: 90 Pressed: True");
    driver.TouchUp(1);
    wheel->wheelAngle = 0.0f;
    harness.Step();
    EXPECT_EQ(text->text, "Input value: 0 Angle value: 0 Pressed: False");
}
} // namespace
