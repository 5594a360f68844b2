/*
 * Checks the zig-zag line as lists of points: the margin, the two spacings, the alternating
 * direction, the clean-up and the turn from map pixels to world points. Rectangular fields are
 * compared with points worked out by hand, and random ones with the slow versions in the literal
 * namespace. A field is a plain list of pixels handed to ZigZagPixels with its LineRules; CleanUp
 * takes the result after ToWorld, since it works on world positions.
 */
#include "gps/GuidanceLine.h"

#include <gtest/gtest.h>

#include <random>

#include "Literal.h"

using namespace engine;

namespace
{
std::vector<Vector2> Block(int x0, int y0, int w, int h)
{
    std::vector<Vector2> out;
    for (int y = y0; y < y0 + h; ++y)
        for (int x = x0; x < x0 + w; ++x)
            out.push_back({static_cast<float>(x), static_cast<float>(y)});
    return out;
}

// Passes and points share one spacing, and the last flag rounds a broken margin up to whole
// pixels.
gps::LineRules Bytes(float margin, float spacing) { return {margin, spacing, spacing, true}; }

// The pixel's y ends up in z, the axis on which CleanUp looks for equal neighbours.
std::vector<Vector3> ToWorld(const std::vector<Vector2>& pixels, float side)
{
    gps::WorldRect rect = gps::WorldRect::Of(nullptr);
    std::vector<Vector3> out;
    for (Vector2 p : pixels)
    {
        Vector2 xz = rect.ToWorldXZ(p, side, side);
        out.push_back({xz.x, 0.0f, xz.y});
    }
    return out;
}
} // namespace

TEST(GuidanceLine, HundredByFortyFieldAtMarginFiveSpacingFiveIsThisExactList)
{
    // Columns 10..109, rows 20..59.
    std::vector<Vector2> field = Block(10, 20, 100, 40);
    std::vector<Vector2> want;
    bool down = false;
    // Margin 5 leaves columns 15..104 and rows 25..54. In steps of 5 that is 18 passes, 15 to 100,
    // with 6 points, 25 to 50.
    for (int x = 15; x <= 104; x += 5)
    {
        std::vector<Vector2> pass;
        for (int y = 25; y <= 54; y += 5)
            pass.push_back({static_cast<float>(x), static_cast<float>(y)});
        if (down)
            std::reverse(pass.begin(), pass.end());
        down = !down;
        // Each later pass starts on the row where the one before ended: that first point goes.
        want.insert(want.end(), pass.begin() + (x == 15 ? 0 : 1), pass.end());
    }
    ASSERT_EQ(want.size(), 6u + 17u * 5u);
    // ZigZagPixels gives 18 × 6 = 108 points. CleanUp drops a point with the z of the one before
    // but another x, which happens at the 17 turns and leaves 91.
    std::vector<Vector3> line = gps::CleanUp(ToWorld(gps::ZigZagPixels(field, Bytes(5, 5)), 128));
    EXPECT_EQ(line, ToWorld(want, 128));
    // The turn into the second pass runs diagonally: from (15, 50) to (20, 45).
    EXPECT_EQ(line[5], ToWorld({{15, 50}}, 128)[0]);
    EXPECT_EQ(line[6], ToWorld({{20, 45}}, 128)[0]);
}

TEST(GuidanceLine, MarginSquareEdgesPerVariant)
{
    std::vector<Vector2> field = Block(0, 0, 30, 30); // columns a = 0 .. b = 29
    struct Case
    {
        float margin;
        bool roundUp;
        float x;
        bool inside;
    };
    const Case cases[] = {
        {5, true, 5, true},       {5, true, 4, false},  {5, true, 24, true},   {5, true, 25, false},
        {5, false, 5, true},      {5, false, 4, false}, {2.5f, true, 3, true}, {2.5f, true, 2, false},
        {2.5f, false, 15, false}, // float offsets of a broken margin never meet whole pixels
    };
    // Margin 2.5 rounded up acts as 3: the square around column 3 starts at 0, and the one around
    // column 2 at −1, off the field. Row 15 is far from the top and bottom edges, so x decides.
    for (const Case& c : cases)
    {
        gps::LineRules rules{c.margin, 1, 1, c.roundUp};
        gps::InnerSet inner(field, rules);
        EXPECT_EQ(inner.Contains(c.x, 15), c.inside) << "margin " << c.margin << " round " << c.roundUp << " x " << c.x;
    }
    // Too narrow for the margin: no line at all; a spacing of zero would never end, and lays nothing.
    EXPECT_TRUE(gps::ZigZagPixels(Block(0, 0, 8, 200), Bytes(5, 5)).empty());
    EXPECT_TRUE(gps::ZigZagPixels(field, {5, 0, 5, true}).empty());
    EXPECT_TRUE(gps::ZigZagPixels(field, {5, 5, -1, true}).empty());
}

TEST(GuidanceLine, HorizontalPassesStandOnePixelApartWithPointsEverySpacing)
{
    std::vector<Vector2> field = Block(0, 0, 20, 30);
    gps::LineRules horizontal{2, 1, 5, false}; // passes every pixel in x, points every 5 in y
    // Rows run 2, 7, 12, 17, 22, 27, since 29 − 2 = 27 is the last one allowed; that is why the
    // reversed pass starts at 27.
    std::vector<Vector2> pts = gps::ZigZagPixels(field, horizontal);
    ASSERT_FALSE(pts.empty());
    EXPECT_EQ(pts[0], Vector2(2, 2));
    EXPECT_EQ(pts[1], Vector2(2, 7));
    // Pass 1 (x = 3) comes reversed, starting at its highest point.
    auto second = std::find_if(pts.begin(), pts.end(), [](Vector2 p) { return p.x == 3; });
    ASSERT_NE(second, pts.end());
    EXPECT_EQ(*second, Vector2(3, 27));
    gps::LineRules vertical{2, 5, 1, false};
    // The steps are swapped: passes at x = 2, 7, 12, 17 with a point on each row, so column 3
    // stays empty.
    std::vector<Vector2> v = gps::ZigZagPixels(field, vertical);
    EXPECT_EQ(v[1], Vector2(2, 3));
    EXPECT_EQ(std::count_if(v.begin(), v.end(), [](Vector2 p) { return p.x == 3; }), 0);
}

TEST(GuidanceLine, MatchesThePlainLineOnRandomFields)
{
    std::mt19937 rng(3);
    for (int round = 0; round < 12; ++round)
    {
        // A blob: a rectangle with bites taken out.
        std::vector<Vector2> field;
        int w = 20 + static_cast<int>(rng() % 50), h = 20 + static_cast<int>(rng() % 50);
        int bx = static_cast<int>(rng() % w), by = static_cast<int>(rng() % h), br = 3 + static_cast<int>(rng() % 10);
        for (Vector2 p : Block(5, 7, w, h))
            if ((p.x - 5 - bx) * (p.x - 5 - bx) + (p.y - 7 - by) * (p.y - 7 - by) > br * br)
                field.push_back(p);
        // The line may not depend on the order in which the pixels of a field are listed.
        std::shuffle(field.begin(), field.end(), rng);
        float margin = static_cast<float>(2 + rng() % 6);
        float spacing = static_cast<float>(2 + rng() % 6);
        SCOPED_TRACE(testing::Message() << "round " << round << " margin " << margin << " spacing " << spacing);
        EXPECT_EQ(gps::ZigZagPixels(field, {margin, spacing, spacing, true}),
                  literal::ZigZag(field, margin, spacing, spacing, true));
        EXPECT_EQ(gps::ZigZagPixels(field, {margin, spacing, 1, false}),
                  literal::ZigZag(field, margin, spacing, 1, false));
        // CleanUp gets the slow line as input, so a difference here comes from CleanUp and not
        // from ZigZagPixels.
        std::vector<Vector3> world = ToWorld(literal::ZigZag(field, margin, spacing, spacing, true), 100);
        EXPECT_EQ(gps::CleanUp(world), literal::CleanUp(world));
    }
}

TEST(GuidanceLine, MapPointsRunOppositeToTheWorldAxes)
{
    gps::WorldRect none = gps::WorldRect::Of(nullptr);
    EXPECT_EQ(none.ToWorldXZ({0, 0}, 1024, 1024), Vector2(512, 512));
    EXPECT_EQ(none.ToWorldXZ({1024, 1024}, 1024, 1024), Vector2(0, 0));
    Bounds b(Vector3(0, 0, 0), Vector3(1000, 10, 1000));
    gps::WorldRect map = gps::WorldRect::Of(&b);
    EXPECT_EQ(map.ToWorldXZ({0, 0}, 1024, 1024), Vector2(500, 500));
    // x = 500 − 1000 × 512 / 1024 = 0 and z = 500 − 1000 × 256 / 1024 = 250.
    EXPECT_EQ(map.ToWorldXZ({512, 256}, 1024, 1024), Vector2(0, 250));
}
