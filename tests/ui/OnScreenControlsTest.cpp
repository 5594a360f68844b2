#include "UiFixture.h"
#include "engine/ui/OnScreenStick.h"
#include "engine/ui/SteeringWheelControl.h"
#include "engine/ui/TouchButton.h"

using engine::GameObject;
using engine::OnScreenControls;
using engine::Vector2;

namespace
{
class OnScreenControlsTest : public UiFixture
{
  protected:
    GameObject* canvas = MakeCanvas("Controls");
};

// Reads a touch button the way driving code does, in Update and LateUpdate ("U1", "L0", ...).
class ButtonReader : public engine::Behaviour
{
    ENGINE_COMPONENT(ButtonReader, engine::Behaviour)
  public:
    engine::TouchButton* button = nullptr;
    std::vector<std::string> seen;

  protected:
    void Update() override { seen.push_back(button->clicked() ? "U1" : "U0"); }
    void LateUpdate() override { seen.push_back(button->clicked() ? "L1" : "L0"); }
};

TEST_F(OnScreenControlsTest, TouchButtonIsPressedWhileHeldAndClickedUntilItsNextUpdate)
{
    GameObject* go = MakeBox("Throttle", canvas, {100, 100, 80, 80});
    auto* button = go->AddComponent<engine::TouchButton>();
    button->buttonName = "Throttle";
    // Listed after the button, so the button's Update runs first in each frame.
    auto* reader = GameObject::Create("Reader")->AddComponent<ButtonReader>();
    reader->button = button;

    driver.TouchDown(0, {140, 140});
    EXPECT_TRUE(button->pressed());
    EXPECT_TRUE(button->clicked()); // set after Update, still set for the rest of the frame
    EXPECT_TRUE(OnScreenControls::GetButton("Throttle"));
    EXPECT_FALSE(OnScreenControls::GetButton("Brake"));
    harness.Step();
    EXPECT_TRUE(button->pressed());
    EXPECT_FALSE(button->clicked()); // cleared by the button's own Update
    driver.TouchMove(0, {600, 600}); // sliding off keeps it held until the finger lifts
    EXPECT_TRUE(button->pressed());
    driver.TouchUp(0);
    EXPECT_FALSE(button->pressed());
    EXPECT_FALSE(OnScreenControls::GetButton("Throttle"));
    // The press lands after Update; later code in that frame sees the click, the next frame does not.
    ASSERT_GE(reader->seen.size(), 4u);
    EXPECT_EQ(std::vector<std::string>(reader->seen.begin(), reader->seen.begin() + 4),
              (std::vector<std::string>{"U0", "L1", "U0", "L0"}));
}

TEST_F(OnScreenControlsTest, SteeringWheelTurnsWithTheDragClampsAndReturnsOnRelease)
{
    GameObject* go = MakeBox("Wheel", canvas, {400, 200, 200, 200}); // centre (500, 300)
    auto* wheel = go->AddComponent<engine::SteeringWheelControl>();
    wheel->maxAngle = 180.0f;

    driver.TouchDown(1, {500, 399}); // top of the wheel
    driver.TouchMove(1, {600, 300}); // a quarter turn clockwise
    EXPECT_NEAR(wheel->angle(), 90.0f, 1e-3f);
    EXPECT_NEAR(wheel->value(), 0.5f, 1e-4f);
    EXPECT_NEAR(go->transform()->localEulerAngles().z, 270.0f, 1e-2f); // drawn turned clockwise
    for (Vector2 p : {Vector2{500, 200}, Vector2{400, 300}, Vector2{500, 400}, Vector2{600, 300}})
        driver.TouchMove(1, p); // a full turn more
    EXPECT_FLOAT_EQ(wheel->angle(), 180.0f);
    EXPECT_FLOAT_EQ(wheel->value(), 1.0f);
    driver.TouchMove(1, {502, 301}); // inside the dead zone: no change
    EXPECT_FLOAT_EQ(wheel->value(), 1.0f);
    for (Vector2 p : {Vector2{500, 400}, Vector2{400, 300}, Vector2{500, 200}, Vector2{600, 300}, Vector2{500, 400},
                      Vector2{400, 300}, Vector2{500, 200}})
        driver.TouchMove(1, p); // back the other way, past the left lock
    EXPECT_FLOAT_EQ(wheel->value(), -1.0f);
    EXPECT_TRUE(wheel->isHeld());
    driver.TouchUp(1);
    EXPECT_FALSE(wheel->isHeld());
    EXPECT_FLOAT_EQ(wheel->value(), 0.0f);
}

TEST_F(OnScreenControlsTest, StickValueIsTheKnobOffsetOverItsRangeReadByAxisName)
{
    GameObject* go = MakeBox("Stick", canvas, {100, 100, 200, 200}); // centre (200, 200)
    GameObject* knob = MakeBox("Knob", go, {75, 75, 50, 50}, false);
    auto* stick = go->AddComponent<engine::OnScreenStick>();
    stick->movementRange = 50;
    stick->horizontalAxis = "LoaderX";
    stick->verticalAxis = "LoaderY";
    auto* knobRt = knob->GetComponent<engine::RectTransform>();

    driver.TouchDown(0, {225, 200});
    EXPECT_FLOAT_EQ(OnScreenControls::GetAxis("LoaderX"), 0.5f);
    EXPECT_FLOAT_EQ(OnScreenControls::GetAxis("LoaderY"), 0.0f);
    driver.TouchMove(0, {200, 0}); // far below: held at the edge of the range
    EXPECT_FLOAT_EQ(OnScreenControls::GetAxis("LoaderY"), -1.0f);
    EXPECT_FLOAT_EQ(knobRt->anchoredPosition.y, -50.0f);
    EXPECT_FLOAT_EQ(OnScreenControls::GetAxis("Unknown"), 0.0f);
    driver.TouchUp(0);
    EXPECT_FLOAT_EQ(OnScreenControls::GetAxis("LoaderY"), 0.0f);
    EXPECT_EQ(knobRt->anchoredPosition, Vector2::zero());
}
} // namespace
