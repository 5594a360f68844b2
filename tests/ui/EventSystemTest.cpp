/*
 * Drives the interface with simulated mouse and touch input and checks which element reacts. Tests
 * build boxes on a canvas, attach listeners that append to a local vector, send presses, moves and
 * releases through the driver, then compare the vector with the expected sequence. That shows
 * missing calls as well as extra or misordered ones. The pointer queries are checked beside the
 * clicks, since an element can cover the screen without reacting. Rectangles are x, y, width,
 * height with y growing upwards, and a child's is relative to its parent.
 */
#include <vector>

#include "UiFixture.h"
#include "engine/math/Quaternion.h"
#include "engine/ui/Button.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiTree.h"

using engine::Button;
using engine::EventSystem;
using engine::GameObject;
using engine::Rect;
using engine::Variant;
using engine::Vector2;

namespace
{
class EventSystemTest : public UiFixture
{
  protected:
    // The listener copies the name but keeps a reference to clicks, so the vector must outlive the
    // last click sent to the button. Buttons that share one vector show by name which of them was
    // reached.
    Button* MakeButton(const std::string& name, GameObject* parent, Rect r, std::vector<std::string>& clicks)
    {
        GameObject* go = MakeBox(name, parent, r);
        auto* b = go->AddComponent<Button>();
        b->onClick.AddListener([&clicks, name](const Variant&) { clicks.push_back(name); });
        return b;
    }
};

TEST_F(EventSystemTest, ClickReachesTheTopMostButtonAndCountsAsOverTheInterface)
{
    std::vector<std::string> clicks;
    // The high canvas comes first in the scene, so sorting order, not scene order, must decide.
    GameObject* high = MakeCanvas("High", 5);
    GameObject* low = MakeCanvas("Low", 0);
    MakeButton("Back", low, {100, 100, 200, 100}, clicks);
    MakeButton("Sibling", low, {250, 100, 100, 100}, clicks); // later sibling: above Back
    MakeButton("Front", high, {400, 100, 100, 100}, clicks);
    MakeButton("UnderFront", low, {400, 100, 100, 100}, clicks);
    GameObject* parent = MakeButton("Parent", low, {700, 100, 200, 200}, clicks)->gameObject();
    MakeButton("Child", parent, {0, 0, 50, 50}, clicks); // children draw over their parent

    struct Case
    {
        Vector2 point;
        const char* expected; // nullptr: nothing clicked, not over the interface
    };
    // Back spans x 100 to 300 and Sibling 250 to 350, so 275 and 299.5 lie in both and must go to
    // the later one. Child covers (700..750, 100..150) on screen, which puts (720, 120) on it and
    // (850, 250) on the bare parent.
    const Case cases[] = {
        {{150, 150}, "Back"},   {{275, 150}, "Sibling"}, {{450, 150}, "Front"},  {{720, 120}, "Child"},
        {{850, 250}, "Parent"}, {{50, 50}, nullptr},     {{1000, 600}, nullptr}, {{299.5f, 199.5f}, "Sibling"},
    };
    for (const Case& c : cases)
    {
        clicks.clear();
        EXPECT_EQ(EventSystem::IsPointerOverUI(c.point), c.expected != nullptr) << c.point.x << "," << c.point.y;
        driver.ClickAt(c.point);
        if (c.expected)
            EXPECT_EQ(clicks, std::vector<std::string>{c.expected}) << c.point.x << "," << c.point.y;
        else
            EXPECT_TRUE(clicks.empty()) << c.point.x << "," << c.point.y;
        // This query takes no point: it answers for the pointer where the click just left it, so
        // it has to follow ClickAt.
        EXPECT_EQ(EventSystem::IsPointerOverGameObject(), c.expected != nullptr);
    }
}

TEST_F(EventSystemTest, AParentTurnedAndScaledAboutItsPivotCarriesItsChildrenOnScreenAndForThePointer)
{
    std::vector<std::string> clicks;
    GameObject* canvas = MakeCanvas("Canvas");
    // A 200 x 100 area whose pivot is its centre (500, 300), turned a quarter left and doubled.
    GameObject* area = MakeBox("Area", canvas, {400, 250, 200, 100}, false);
    // With the pivot at the centre, anchoredPosition places the centre: 400 + 200 / 2 = 500 and
    // 250 + 100 / 2 = 300. The area stays where it was, and the turn and the scale now work about
    // that point.
    area->GetComponent<engine::RectTransform>()->pivot = {0.5f, 0.5f};
    area->GetComponent<engine::RectTransform>()->anchoredPosition = {500, 300};
    area->transform()->SetLocalRotation(engine::Quaternion::Euler(0, 0, 90));
    area->transform()->SetLocalScale({2, 2, 1});
    // Its child fills the area's right 20 x 20 corner box: (580..600, 250..270) before the turn.
    MakeButton("Corner", area, {180, 0, 20, 20}, clicks);

    const engine::UiNode* corner = nullptr;
    // The vector is kept in a variable because corner points into it.
    std::vector<engine::UiNode> nodes = engine::CollectUiNodes();
    for (const engine::UiNode& n : nodes)
        if (n.gameObject->name() == "Corner")
            corner = &n;
    ASSERT_NE(corner, nullptr);
    ASSERT_TRUE(corner->turned);
    // (x, y) about (500, 300) goes to (500 - 2 (y - 300), 300 + 2 (x - 500)).
    const Vector2 expected[4] = {{600, 460}, {600, 500}, {560, 500}, {560, 460}};
    // The quad keeps the corner order of the unturned box, starting at its bottom left: (580, 250)
    // goes to (500 + 100, 300 + 160) = (600, 460). Bottom right, top right and top left follow.
    for (int i = 0; i < 4; ++i)
    {
        EXPECT_NEAR(corner->quad[i].x, expected[i].x, 1e-3f) << "corner " << i;
        EXPECT_NEAR(corner->quad[i].y, expected[i].y, 1e-3f) << "corner " << i;
    }
    // For a turned node, rect is the upright box around the quad: x runs from 560 to 600, twice
    // the unscaled width of 20.
    EXPECT_NEAR(corner->rect.x, 560, 1e-3f);
    EXPECT_NEAR(corner->rect.width, 40, 1e-3f);

    driver.ClickAt({590, 260});
    EXPECT_TRUE(clicks.empty()) << "where it would sit unturned";
    driver.ClickAt({580, 480});
    EXPECT_EQ(clicks, std::vector<std::string>{"Corner"});

    // Turned by 45 degrees the pointer must fall inside the turned square, not just its bounds.
    area->transform()->SetLocalScale({1, 1, 1});
    area->transform()->SetLocalRotation(engine::Quaternion::Euler(0, 0, 45));
    MakeButton("Middle", area, {90, 40, 20, 20}, clicks); // centred on the pivot
    // The click on Corner is still in the vector and would spoil the next comparison.
    clicks.clear();
    driver.ClickAt({500, 313}); // inside: the square's corner reaches 14.1 up
    EXPECT_EQ(clicks, std::vector<std::string>{"Middle"});
    clicks.clear();
    // Turned by 45 degrees, the square holds the points whose distances from the pivot in x and y
    // add up to at most 14.1. Here 11 + 11 = 22 is out, while 0 + 13 above is in.
    driver.ClickAt({511, 311}); // inside the bounds, outside the turned square
    EXPECT_TRUE(clicks.empty());
}

TEST_F(EventSystemTest, TextInsideAButtonPassesTheClickUp)
{
    std::vector<std::string> clicks;
    GameObject* canvas = MakeCanvas("Canvas");
    Button* b = MakeButton("Ok", canvas, {100, 100, 200, 60}, clicks);
    // The label fills the button and has no click handler of its own, so a click on it has to end
    // at the button.
    GameObject* label = MakeBox("Label", b->gameObject(), {0, 0, 200, 60}, false);
    label->AddComponent<engine::Text>()->text = "OK";
    ASSERT_TRUE(driver.Click(label));
    EXPECT_EQ(clicks, std::vector<std::string>{"Ok"});
}

TEST_F(EventSystemTest, HiddenDisabledAndNonTargetElementsAreNotHit)
{
    std::vector<std::string> clicks;
    GameObject* canvas = MakeCanvas("Canvas");
    // The buttons stand 200 apart, so a click at the middle of one cannot reach another, and any
    // name in clicks tells which rule failed.
    Button* inactive = MakeButton("Inactive", canvas, {0, 0, 100, 100}, clicks);
    inactive->gameObject()->SetActive(false);
    Button* noTarget = MakeButton("NoTarget", canvas, {200, 0, 100, 100}, clicks);
    noTarget->GetComponent<engine::Image>()->raycastTarget = false;
    Button* offImage = MakeButton("ImageOff", canvas, {400, 0, 100, 100}, clicks);
    offImage->GetComponent<engine::Image>()->SetEnabled(false);
    Button* locked = MakeButton("Locked", canvas, {600, 0, 100, 100}, clicks);
    locked->interactable = false;
    GameObject* hiddenCanvas = MakeCanvas("Hidden");
    MakeButton("InHiddenCanvas", hiddenCanvas, {800, 0, 100, 100}, clicks);
    // The button and its object stay enabled; turning off the canvas above them has to be enough.
    hiddenCanvas->GetComponent<engine::Canvas>()->SetEnabled(false);

    for (float x : {50.0f, 250.0f, 450.0f, 650.0f, 850.0f})
        driver.ClickAt({x, 50});
    EXPECT_TRUE(clicks.empty());
    // A locked button still covers the screen; the others do not.
    EXPECT_TRUE(EventSystem::IsPointerOverUI({650, 50}));
    EXPECT_FALSE(EventSystem::IsPointerOverUI({50, 50}));
    EXPECT_FALSE(EventSystem::IsPointerOverUI({250, 50}));
    EXPECT_FALSE(EventSystem::IsPointerOverUI({850, 50}));
}

TEST_F(EventSystemTest, ReleasingAwayFromTheButtonIsNoClick)
{
    std::vector<std::string> clicks;
    GameObject* canvas = MakeCanvas("Canvas");
    MakeButton("Ok", canvas, {100, 100, 100, 100}, clicks);
    // A click needs the press and the release on the same element. The first drag starts on the
    // button and ends off it, the second does the reverse.
    driver.Drag({150, 150}, {600, 600});
    EXPECT_TRUE(clicks.empty());
    driver.Drag({600, 600}, {150, 150});
    EXPECT_TRUE(clicks.empty());
}

TEST_F(EventSystemTest, SliderFollowsThePressAndTheDragAndReportsItsValues)
{
    GameObject* canvas = MakeCanvas("Canvas");
    // The slider is 400 wide from x = 100, so a press at 200 gives (200 - 100) / 400 = 0.25 of the
    // range 0 to 10, that is 2.5.
    auto* slider = MakeBox("Slider", canvas, {100, 100, 400, 20})->AddComponent<engine::Slider>();
    slider->minValue = 0;
    slider->maxValue = 10;
    std::vector<float> seen;
    slider->onValueChanged.AddListener([&](const Variant& v) { seen.push_back(v.AsFloat()); });

    driver.PressAt({200, 110}); // a quarter of the way
    EXPECT_FLOAT_EQ(slider->value(), 2.5f);
    driver.MoveTo({400, 110});
    driver.MoveTo({900, 110}); // past the end: clamped
    driver.Release();
    // The press and the two moves report one value each; the release adds none.
    EXPECT_EQ(seen, (std::vector<float>{2.5f, 7.5f, 10.0f}));

    slider->wholeNumbers = true;
    seen.clear();
    driver.ClickAt({190, 110}); // 2.25 rounds to 2
    driver.ClickAt({191, 110}); // still 2: no call
    EXPECT_EQ(seen, std::vector<float>{2.0f});

    // The value is already 2, so this call is silent. The next is clamped to minValue and reported
    // as 0, not -5, and the last changes the value without telling the listener.
    slider->SetValue(2.0f);
    slider->SetValue(-5.0f);
    slider->SetValueWithoutNotify(7.0f);
    EXPECT_EQ(seen, (std::vector<float>{2.0f, 0.0f}));
    EXPECT_FLOAT_EQ(slider->value(), 7.0f);
}

TEST_F(EventSystemTest, ToggleFlipsOnClickAndReportsTheState)
{
    GameObject* canvas = MakeCanvas("Canvas");
    GameObject* box = MakeBox("Toggle", canvas, {100, 100, 40, 40});
    auto* check = MakeBox("Check", box, {5, 5, 30, 30})->GetComponent<engine::Image>();
    // The check mark lies over the middle of the box; with its target off, the pointer meets the
    // box that carries the toggle.
    check->raycastTarget = false;
    auto* toggle = box->AddComponent<engine::Toggle>();
    toggle->graphic = check;
    // Fixes the starting state before the listener is added, so the first click must turn the
    // toggle on. The image's enabled flag then follows the state.
    toggle->SetIsOnWithoutNotify(false);
    std::vector<bool> seen;
    toggle->onValueChanged.AddListener([&](const Variant& v) { seen.push_back(v.AsBool()); });

    ASSERT_TRUE(driver.Click(box));
    EXPECT_TRUE(toggle->isOn());
    EXPECT_TRUE(check->enabled());
    ASSERT_TRUE(driver.Click(box));
    EXPECT_FALSE(toggle->isOn());
    EXPECT_FALSE(check->enabled());
    toggle->SetIsOn(false); // unchanged: no call
    EXPECT_EQ(seen, (std::vector<bool>{true, false}));
}

TEST_F(EventSystemTest, DropdownOpensPicksAnOptionAndClosesOnAClickElsewhere)
{
    GameObject* canvas = MakeCanvas("Canvas");
    GameObject* box = MakeBox("Dropdown", canvas, {100, 400, 200, 30});
    auto* caption = MakeBox("Label", box, {0, 0, 200, 30}, false)->AddComponent<engine::Text>();
    // The label is not assigned to the dropdown here; the dropdown finds the text among its
    // children and shows the first option once there is one.
    auto* dd = box->AddComponent<engine::Dropdown>();
    dd->AddOptions({"Muito Baixo", "Baixo", "Médio", "Alto"});
    EXPECT_EQ(caption->text, "Muito Baixo");
    std::vector<int> seen;
    dd->onValueChanged.AddListener([&](const Variant& v) { seen.push_back(v.AsInt()); });

    driver.ClickAt({200, 415});
    ASSERT_TRUE(dd->isExpanded());
    // Rows hang below: row i spans y in [400 - 30 (i + 1), 400 - 30 i).
    Vector2 third{200, 400 - 30 * 2.5f};
    // The point is (200, 325), in row 2, which spans y 310 to 340. That is below the dropdown's
    // own box, so just the open list can be hit there.
    EXPECT_TRUE(EventSystem::IsPointerOverUI(third));
    driver.ClickAt(third);
    EXPECT_FALSE(dd->isExpanded());
    EXPECT_EQ(dd->value(), 2);
    EXPECT_EQ(caption->text, "Médio");

    driver.ClickAt({200, 415});
    ASSERT_TRUE(dd->isExpanded());
    // Closing this way picks nothing: the value chosen before stays the sole entry in seen.
    driver.ClickAt({1000, 100});
    EXPECT_FALSE(dd->isExpanded());
    EXPECT_FALSE(EventSystem::IsPointerOverUI(third));
    EXPECT_EQ(seen, std::vector<int>{2});
}

TEST_F(EventSystemTest, EventTriggerRelaysEnterDownUpAndExitInOrder)
{
    GameObject* canvas = MakeCanvas("Canvas");
    auto* trigger = MakeBox("Pad", canvas, {100, 100, 100, 100})->AddComponent<engine::EventTrigger>();
    std::vector<std::string> seen;
    trigger->pointerEnter.AddListener([&](const Variant&) { seen.push_back("enter"); });
    trigger->pointerDown.AddListener([&](const Variant&) { seen.push_back("down"); });
    trigger->pointerUp.AddListener([&](const Variant&) { seen.push_back("up"); });
    trigger->pointerExit.AddListener([&](const Variant&) { seen.push_back("exit"); });

    // Starting outside makes the next move a real entry. The press at the same point must not add
    // a second "enter".
    driver.MoveTo({20, 20});
    driver.MoveTo({150, 150});
    driver.PressAt({150, 150});
    driver.MoveTo({500, 500}); // leaves while held
    driver.Release();          // the release still reaches the pressed element
    EXPECT_EQ(seen, (std::vector<std::string>{"enter", "down", "exit", "up"}));
}

TEST_F(EventSystemTest, TouchesAreTestedAtTheirOwnPositions)
{
    std::vector<std::string> clicks;
    GameObject* canvas = MakeCanvas("Canvas");
    MakeButton("Ok", canvas, {100, 100, 100, 100}, clicks);
    // Fingers are looked up by id, not by position in a list, so the ids do not start at 0.
    driver.TouchDown(3, {150, 150});
    driver.TouchDown(4, {900, 600});
    EXPECT_TRUE(EventSystem::IsPointerOverGameObject(3));
    EXPECT_FALSE(EventSystem::IsPointerOverGameObject(4));
    EXPECT_FALSE(EventSystem::IsPointerOverGameObject(7)); // no such finger
    // Finger 4 lifts first, over empty screen. This must neither click nor disturb the press that
    // finger 3 still holds on the button.
    driver.TouchUp(4);
    driver.TouchUp(3);
    EXPECT_EQ(clicks, std::vector<std::string>{"Ok"});
}

TEST(EventSystemStatic, WithoutAnEventSystemNothingIsOverTheInterface)
{
    // A plain TEST with its own harness, because the fixture's tests rely on an event system. The
    // static queries have to answer false when current() is null.
    engine::testing::HarnessOptions options;
    options.installPlatform = false;
    engine::testing::Harness harness(options);
    EXPECT_EQ(EventSystem::current(), nullptr);
    EXPECT_FALSE(EventSystem::IsPointerOverUI({10, 10}));
    EXPECT_FALSE(EventSystem::IsPointerOverGameObject());
}
} // namespace
