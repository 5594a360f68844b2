/*
 * Checks the index map functions on small textures built in memory, without a scene or harness.
 * The brush tests fill a map with one ground, paint it in another colour and collect the texels
 * that took that colour, so coverage is compared as a set of coordinates or its size. The rest
 * covers file lengths, soil names, resizing and the step from world to map coordinates.
 */
#include "terrain/IndexMap.h"

#include <gtest/gtest.h>

#include <set>
#include <utility>

#include "terrain/GroundTypes.h"

using namespace engine;

namespace
{
/// A side x side RGBA map of one ground kind.
Texture2D MapOf(int side, int ground)
{
    Texture2D t(side, side, TextureFormat::RGBA32);
    t.wrapMode = TextureWrapMode::Clamp;
    // The ground number is used directly as a table index, so it must be a valid row.
    Rgba8 c = GroundTypes::TextureIDs[static_cast<std::size_t>(ground)];
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x)
            t.SetPixel(x, y, c.ToColor());
    return t;
}

// Colours are turned back into bytes before they are compared, so the match is exact and a blended
// texel does not count. The set makes the order of painting irrelevant.
std::set<std::pair<int, int>> Painted(const Texture& t, Rgba8 c)
{
    std::set<std::pair<int, int>> out;
    for (int y = 0; y < t.height(); ++y)
        for (int x = 0; x < t.width(); ++x)
            if (Rgba8::FromColor(t.GetPixel(x, y)) == c)
                out.insert({x, y});
    return out;
}

// Must differ from the ground the maps are filled with, or untouched texels would count as
// painted.
const Rgba8 kPaint = GroundTypes::TextureIDs[3];
} // namespace

TEST(IndexMapTest, FileLengthsGiveTheirSideAndFormatOrNothing)
{
    struct Case
    {
        std::size_t length;
        int textureSize;
        int side;
        TextureFormat format;
    };
    // The length alone settles side and format in these rows: 4096 x 4096 x 4 bytes gives side
    // 4096 even with a texture size of 512. One byte short, an empty file and a side of 300 all
    // give side 0.
    const Case cases[] = {
        {512u * 512 * 4, 1024, 512, TextureFormat::RGBA32},     {1024u * 1024 * 3, 1024, 1024, TextureFormat::RGB24},
        {1024u * 1024 * 4, 1024, 1024, TextureFormat::RGBA32},  {2048u * 2048 * 4, 1024, 2048, TextureFormat::RGBA32},
        {4096u * 4096 * 3, 1024, 4096, TextureFormat::RGB24},   {4096u * 4096 * 4, 512, 4096, TextureFormat::RGBA32},
        {1024u * 1024 * 4 - 1, 1024, 0, TextureFormat::RGBA32}, {0, 1024, 0, TextureFormat::RGBA32},
        {300u * 300 * 4, 1024, 0, TextureFormat::RGBA32},
    };
    for (const Case& c : cases)
    {
        IndexMap::FileShape s = IndexMap::ShapeOfFile(c.length, c.textureSize);
        EXPECT_EQ(s.side, c.side) << c.length;
        // Side 0 means that no shape fits, so the format is not compared then.
        if (c.side)
        {
            EXPECT_EQ(s.format, c.format) << c.length;
        }
    }
}

TEST(IndexMapTest, ABrushPastTheBorderPaintsTheBorderAndNeverWraps)
{
    Texture2D map = MapOf(16, 0);
    // u 0.999 x 16 falls in column 15, and width 9 reaches four texels each way, from 11 to 19.
    // Columns 16 to 19 are clamped to 15, where wrapping would have painted columns 0 to 3.
    IndexMap::Paint(map, {{0.999f, 0.5f}, kPaint, 9, 1, 0.0f}, BrushShape::Square);
    auto painted = Painted(map, kPaint);
    // Columns 11..15, the last one taken by every offset that ran past it.
    EXPECT_EQ(painted, (std::set<std::pair<int, int>>{{11, 8}, {12, 8}, {13, 8}, {14, 8}, {15, 8}}));
}

TEST(IndexMapTest, BrushShapesCoverTheirTexels)
{
    struct Case
    {
        BrushShape shape;
        int w, h;
        float rotation;
        std::size_t texels;
    };
    // Widths 2 and 3 both reach one texel each side; a circle takes its radius from the width only.
    const Case cases[] = {{BrushShape::Square, 0, 0, 0, 1},       {BrushShape::Square, 1, 1, 0, 1},
                          {BrushShape::Square, 2, 1, 0, 3},       {BrushShape::Square, 3, 3, 0, 9},
                          {BrushShape::Circle, 9, 3, 0, 23},      {BrushShape::Circle, 9, 9, 0, 49},
                          {BrushShape::Rectangle, 5, 1, 90.0f, 5}};
    for (const Case& c : cases)
    {
        // A fresh map for each case, so paint from the case before is not counted.
        Texture2D map = MapOf(32, 0);
        IndexMap::Paint(map, {{0.5f, 0.5f}, kPaint, c.w, c.h, c.rotation}, c.shape);
        EXPECT_EQ(Painted(map, kPaint).size(), c.texels) << static_cast<int>(c.shape) << " " << c.w << "x" << c.h;
    }
    // A 5 x 1 rectangle turned a quarter lies along v.
    Texture2D map = MapOf(32, 0);
    IndexMap::Paint(map, {{0.5f, 0.5f}, kPaint, 5, 1, 90.0f}, BrushShape::Rectangle);
    // The count of 5 would be the same without the turn, so the coordinates are compared here.
    EXPECT_EQ(Painted(map, kPaint), (std::set<std::pair<int, int>>{{16, 14}, {16, 15}, {16, 16}, {16, 17}, {16, 18}}));
}

TEST(IndexMapTest, ABrokenCentreOrAMissingMapPaintsNothing)
{
    Texture2D map = MapOf(8, 0);
    // Converting NaN to an integer is undefined in C++, so the centre has to be refused before a
    // texel is worked out from it.
    EXPECT_TRUE(IndexMap::Paint(map, {{std::nanf(""), 0.5f}, kPaint, 3, 3, 0}, BrushShape::Square).empty());
    EXPECT_TRUE(Painted(map, kPaint).empty());
    EXPECT_EQ(IndexMap::SoilNameAt(nullptr, {0.5f, 0.5f}), "Null");
}

TEST(IndexMapTest, QueriesReadTheGroundWithinToleranceAndBlendsAsNull)
{
    Texture2D map(4, 1, TextureFormat::RGBA32);
    map.wrapMode = TextureWrapMode::Clamp;
    map.SetPixel(0, 0, Rgba8(252, 3, 1).ToColor());
    map.SetPixel(1, 0, Rgba8(252, 3, 1).ToColor());
    map.SetPixel(2, 0, GroundTypes::TextureIDs[2].ToColor());
    map.SetPixel(3, 0, GroundTypes::TextureIDs[2].ToColor());
    // With four texels, u 0.125 and 0.875 are the centres of the first and last, so no neighbour
    // mixes in. At u 0.5 the sample lies on the edge between texels 1 and 2 and takes half of
    // each.
    EXPECT_EQ(IndexMap::SoilNameAt(&map, {0.125f, 0.5f}), "Grass1");
    EXPECT_EQ(IndexMap::SoilNameAt(&map, {0.875f, 0.5f}), "FieldDirt");
    // Halfway between the two colours: far from both.
    EXPECT_EQ(IndexMap::SoilNameAt(&map, {0.5f, 0.5f}), "Null");
}

TEST(IndexMapTest, ResizingKeepsEveryTexelAGroundColour)
{
    for (auto [from, to] : {std::pair{512, 1024}, std::pair{1024, 512}, std::pair{512, 4096 / 4}})
    {
        Texture2D map = MapOf(from, 0);
        // The circle gives the map a long border between two grounds, where a smoothing resize
        // would make in-between colours that belong to no ground.
        IndexMap::Paint(map, {{0.5f, 0.5f}, GroundTypes::TextureIDs[2], from / 3, from / 3, 0}, BrushShape::Circle);
        auto resized = IndexMap::ResizeNearest(map, to);
        // Stops the test on a wrong width, because the loops below run up to the requested side.
        ASSERT_EQ(resized->width(), to);
        std::size_t field = 0;
        for (int y = 0; y < to; ++y)
            for (int x = 0; x < to; ++x)
            {
                Rgba8 c = Rgba8::FromColor(resized->GetPixel(x, y));
                ASSERT_GE(GroundTypes::IndexOf(c), 0) << x << "," << y;
                field += GroundTypes::IndexOf(c) == 2;
            }
        // Without this, a result that had lost the circle and kept only ground 0 would pass.
        EXPECT_GT(field, 0u);
    }
}

TEST(IndexMapTest, WorldPointsMapOppositeToBothAxes)
{
    // The bounds are given as centre and size, so x runs from -500 to 500 and z from -250 to 250.
    // World x becomes u and world z becomes v, both reversed: the lowest corner is (1, 1) and the
    // highest (0, 0).
    Bounds terrain({0, 0, 0}, {1000, 10, 500});
    Vector2 lowCorner = IndexMap::WorldToUV(terrain, {-500, 0, -250});
    Vector2 highCorner = IndexMap::WorldToUV(terrain, {500, 0, 250});
    EXPECT_FLOAT_EQ(lowCorner.x, 1.0f);
    EXPECT_FLOAT_EQ(lowCorner.y, 1.0f);
    EXPECT_FLOAT_EQ(highCorner.x, 0.0f);
    EXPECT_FLOAT_EQ(highCorner.y, 0.0f);
}
