/*
 * Checks how anchors, pivots, sizes and a reference resolution become rectangles on screen. Two
 * table-driven tests work on bare objects, so a wrong formula shows without a scene in play. The
 * last one builds a canvas, a panel and a child through the fixture and checks that parent offsets
 * and canvas scale combine.
 */
#include "UiFixture.h"
#include "engine/ui/CanvasScaler.h"

using engine::Rect;
using engine::RectTransform;
using engine::Vector2;

namespace
{
void ExpectRect(const Rect& got, const Rect& want, const std::string& what)
{
    EXPECT_NEAR(got.x, want.x, 1e-3f) << what;
    EXPECT_NEAR(got.y, want.y, 1e-3f) << what;
    EXPECT_NEAR(got.width, want.width, 1e-3f) << what;
    EXPECT_NEAR(got.height, want.height, 1e-3f) << what;
}

TEST(RectTransform, PlacesByAnchorsPivotSizeAndPosition)
{
    const Rect parent{100, 50, 400, 200};
    struct Case
    {
        const char* what;
        Vector2 anchorMin, anchorMax, pivot, sizeDelta, position;
        Rect expected;
    };
    // Anchors pick an area of the parent, sizeDelta is added to its size, and position moves the
    // pivot point. In the last case the anchors span x 100 to 500 at y 250, so the pivot lands at
    // (300, 220) and the 30-unit height puts the lower edge at 190.
    const Case cases[] = {
        {"centred", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {100, 40}, {0, 0}, {250, 130, 100, 40}},
        {"lower-left pivot", {0, 0}, {0, 0}, {0, 0}, {100, 40}, {10, 5}, {110, 55, 100, 40}},
        {"top-right corner", {1, 1}, {1, 1}, {1, 1}, {100, 40}, {-10, -10}, {390, 200, 100, 40}},
        {"stretched with margins", {0, 0}, {1, 1}, {0.5f, 0.5f}, {-20, -20}, {0, 0}, {110, 60, 380, 180}},
        {"top stretch row", {0, 1}, {1, 1}, {0.5f, 1}, {0, 30}, {0, -30}, {100, 190, 400, 30}},
    };
    for (const Case& c : cases)
    {
        RectTransform rt;
        rt.anchorMin = c.anchorMin;
        rt.anchorMax = c.anchorMax;
        rt.pivot = c.pivot;
        rt.sizeDelta = c.sizeDelta;
        rt.anchoredPosition = c.position;
        ExpectRect(rt.RectIn(parent), c.expected, c.what);
        // Offsets describe the same rectangle from the anchors' corners.
        RectTransform copy;
        copy.anchorMin = c.anchorMin;
        copy.anchorMax = c.anchorMax;
        copy.pivot = c.pivot;
        // The copy gets no sizeDelta or position, so both must follow from the offsets. Setting
        // the second corner has to leave the first in place.
        copy.SetOffsetMin(rt.offsetMin());
        copy.SetOffsetMax(rt.offsetMax());
        ExpectRect(copy.RectIn(parent), c.expected, std::string(c.what) + " through offsets");
    }
}

TEST(CanvasScaler, MatchesWidthOrHeightInLogSpace)
{
    engine::CanvasScaler s;
    s.uiScaleMode = engine::ScaleMode::ScaleWithScreenSize;
    s.referenceResolution = {800, 600};
    struct Case
    {
        int w, h;
        float match, expected;
    };
    // At 1600 x 600 the width ratio is 2 and the height ratio 1. Blending their logarithms at
    // match 0.5 gives the square root of 2, where a plain average would give 1.5.
    const Case cases[] = {
        {1600, 1200, 0.0f, 2.0f},       {1600, 600, 0.0f, 2.0f}, {1600, 600, 1.0f, 1.0f},
        {1600, 600, 0.5f, 1.41421356f}, {400, 300, 0.5f, 0.5f},
    };
    for (const Case& c : cases)
    {
        s.matchWidthOrHeight = c.match;
        EXPECT_NEAR(s.ScaleFor(c.w, c.h), c.expected, 1e-4f) << c.w << "x" << c.h << " match " << c.match;
    }
    s.uiScaleMode = engine::ScaleMode::ConstantPixelSize;
    s.scaleFactor = 0.0f; // nonsense from a file: one pixel per unit
    EXPECT_FLOAT_EQ(s.ScaleFor(1280, 720), 1.0f);
}

class CanvasLayoutTest : public UiFixture
{
};

TEST_F(CanvasLayoutTest, ScreenRectsFollowTheParentsAndTheCanvasScale)
{
    engine::GameObject* canvas = MakeCanvas("Canvas");
    auto* scaler = canvas->AddComponent<engine::CanvasScaler>();
    scaler->uiScaleMode = engine::ScaleMode::ScaleWithScreenSize;
    scaler->referenceResolution = {640, 360}; // half the screen: two pixels per unit
    engine::GameObject* panel = MakeBox("Panel", canvas, {10, 20, 100, 50});
    engine::GameObject* child = MakeBox("Child", panel, {5, 5, 10, 10});
    ExpectRect(panel->GetComponent<RectTransform>()->GetScreenRect(), {20, 40, 200, 100}, "panel");
    // Offsets add up in canvas units before scaling: 10 + 5 = 15 and 20 + 5 = 25 double to 30 and
    // 50.
    ExpectRect(child->GetComponent<RectTransform>()->GetScreenRect(), {30, 50, 20, 20}, "child");
    auto* full = MakeBox("Full", canvas, {0, 0, 0, 0})->GetComponent<RectTransform>();
    full->Stretch();
    ExpectRect(full->GetScreenRect(), {0, 0, 1280, 720}, "stretched");
}
} // namespace
