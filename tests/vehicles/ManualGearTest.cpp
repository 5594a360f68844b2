/*
 * Checks a gear lever that is a knob inside a scroll view, in both directions: a dragged knob
 * picks a gear, and a gear shown from code moves the knob. The fixture loads a test scene and
 * keeps pointers to the lever, its scroll view and the knob. Drags go through DragTo, and the
 * outcome is read back from the gear fields, the label, the log or the knob itself. A last test,
 * outside the fixture, loads a gearbox preset and compares its values.
 */
#include <gtest/gtest.h>

#include "engine/content/Resources.h"
#include "engine/content/SceneLoader.h"
#include "engine/scene/Scene.h"
#include "engine/testing/Harness.h"
#include "vehicles/ExtraVehicleTypes.h"
#include "vehicles/GearboxPresset.h"
#include "vehicles/ManualGear.h"

using namespace engine;

namespace
{
class ManualGearTest : public ::testing::Test
{
  protected:
    // A failed ASSERT here keeps the test body from running, so the tests use the three pointers
    // without checking them again.
    void SetUp() override
    {
        RegisterExtraVehicleTypes();
        Scene& scene = h.NewScene();
        ASSERT_TRUE(LoadSceneFile(scene, "scenes/tests/gear_lever_and_cameras.json"));
        h.Step();
        GameObject* lever = GameObject::Find("/Interface/GearLever");
        ASSERT_NE(lever, nullptr);
        gear = lever->GetComponent<ManualGear>();
        ASSERT_NE(gear, nullptr);
        scroll = gear->gearScroll.get();
        ASSERT_NE(scroll, nullptr);
        knob = scroll->content.get();
        ASSERT_NE(knob, nullptr);
    }
    // Puts the knob where a drag would leave it and lets the scroll view report the move.
    void DragTo(Vector2 p)
    {
        knob->anchoredPosition = p;
        // A scroll by zero still raises the change from which the gear is picked, and pulls a knob
        // that is out of range back in.
        scroll->ScrollBy({0.0f, 0.0f});
    }

    engine::testing::Harness h;
    ManualGear* gear = nullptr;
    ScrollRect* scroll = nullptr;
    RectTransform* knob = nullptr;
};

TEST_F(ManualGearTest, KnobPositionsPickTheGear)
{
    struct Case
    {
        Vector2 knob;
        int gear;
        const char* label;
    };
    // The rows run in order on one lever: {60, -20} gives 3 only because {80, -165} came just
    // before it.
    const Case cases[] = {
        {{35, -40}, -1, "R"}, {{100, -100}, 0, "N"}, {{80, -42}, 2, "2"},   {{80, -130}, 2, "2"}, // band edge
        {{80, -60}, 2, "2"},  {{80, -165}, 3, "3"},  {{60, -20}, 3, "3"}, // out of reach: unchanged
        {{0, 0}, 1, "1"},     {{170, -61}, 0, "N"},  {{170, -165}, 7, "7"}, {{124, -163}, 5, "5"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.knob.x) + "," + std::to_string(c.knob.y));
        DragTo(c.knob);
        EXPECT_EQ(gear->closestGearIndex, c.gear);
        EXPECT_EQ(gear->lastGear, c.gear);
        EXPECT_EQ(gear->gearLabel->text, c.label);
    }
}

TEST_F(ManualGearTest, AChangeLogsAndClicksOnceAndTheKnobStaysInTheSlots)
{
    h.ClearLog();
    DragTo({80, -165});
    // One unit off the slot still picks gear 3, so no second line is logged.
    DragTo({81, -164});
    EXPECT_TRUE(h.LogContains("Marcha atual: 3"));
    int lines = 0;
    for (const auto& e : h.log())
        lines += e.text.starts_with("Marcha atual") ? 1 : 0;
    EXPECT_EQ(lines, 1);
    DragTo({300, 50});
    EXPECT_EQ(knob->anchoredPosition.x, 170.0f);
    EXPECT_EQ(knob->anchoredPosition.y, 0.0f);
    DragTo({-50, -400});
    EXPECT_EQ(knob->anchoredPosition.x, 0.0f);
    EXPECT_EQ(knob->anchoredPosition.y, -165.0f);
}

TEST_F(ManualGearTest, ShowingAGearPlacesTheKnob)
{
    // Gear 9 rests at {0, 0}, the spot where a drag picks 1, so the two directions are not inverse
    // for every number.
    const std::tuple<int, Vector2, const char*> cases[] = {
        {0, {100, -100}, "N"}, {-1, {35, -40}, "R"}, {3, {80, -165}, "3"}, {6, {170, -40}, "6"}, {9, {0, 0}, "9"}};
    for (const auto& [g, at, label] : cases)
    {
        gear->UpdateVisualGear(g);
        EXPECT_EQ(gear->closestGearIndex, g);
        EXPECT_EQ(gear->lastGear, g);
        EXPECT_EQ(knob->anchoredPosition.x, at.x) << g;
        EXPECT_EQ(knob->anchoredPosition.y, at.y) << g;
        EXPECT_EQ(gear->gearLabel->text, label);
    }
}

TEST(GearboxPresset, PopularCarComesFromContent)
{
    engine::testing::Harness h;
    RegisterExtraVehicleTypes();
    auto preset = Resources::Load<GearboxPresset>("vehicles/gearboxes/popular_car");
    ASSERT_NE(preset, nullptr);
    EXPECT_EQ(preset->gearBoxName, "Popular Car");
    EXPECT_EQ(preset->gearRatios, (std::vector<float>{4.35f, 2.5f, 1.66f, 1.23f, 1.0f, 0.85f}));
    EXPECT_TRUE(preset->automaticTransmission);
    EXPECT_EQ(preset->shiftUpRPM, 2500.0f);
    EXPECT_EQ(preset->shiftDownRPM, 1500.0f);
}
} // namespace
