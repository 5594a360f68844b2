/*
 * Tests the terrain description without a scene: Height is evaluated directly for hills, flat
 * areas and roads, Sanitize is given bad values, and GroundMap paints patches into a texture. Each
 * test fills a TerrainData by hand and switches on just the features it measures.
 */
#include <gtest/gtest.h>

#include "terrain/GroundMap.h"
#include "terrain/TerrainData.h"

using namespace engine;

namespace
{
TerrainData OneHill()
{
    TerrainData d;
    // Without the roll, the hill is the sole source of height and exact values can be expected.
    d.rollAmplitude = 0.0f;
    TerrainData::Hill h;
    h.center = {0, 0};
    h.height = 8.0f;
    h.topRadius = 30.0f;
    h.grade = 0.1f;
    h.rounding = 8.0f;
    d.hills.push_back(h);
    return d;
}
} // namespace

TEST(TerrainDataTest, HillFlanksKeepTheirGradeBetweenTheRoundedFootAndBrow)
{
    // The flank needs 8 / 0.1 = 80 m, which puts the foot at 30 + 80 = 110 m. At 70 m the height
    // is (110 - 70) * 0.1 = 4 m. The rounding reaches 8 m to either side of foot and brow, so the
    // slope is exact only in between.
    TerrainData d = OneHill();
    // Foot at 110 m, brow at 30 m; straight between 102 and 38 m.
    struct Case
    {
        float r, height;
    } cases[] = {{0, 8}, {30 - 8, 8}, {38, 7.2f}, {70, 4}, {102, 0.8f}, {110 + 8, 0}, {200, 0}};
    for (const Case& c : cases)
        EXPECT_NEAR(d.Height(0, -c.r), c.height, 1e-4f) << "at " << c.r << " m from the top";
    for (float z = -101.0f; z < -39.0f; z += 5.0f)
        EXPECT_NEAR(d.Height(0, z + 1.0f) - d.Height(0, z), 0.1f, 1e-4f) << "grade at z " << z;
}

TEST(TerrainDataTest, FlatAreasAreLevelAndRoadsAreLevelAcross)
{
    TerrainData d;
    d.rollAmplitude = 3.0f;
    d.rollWavelength = 50.0f;
    d.flat.push_back({{-20, -20}, {20, 20}, 10});
    TerrainData::Road road;
    // Half the width is 3 m, so the samples at 97.5 and 103 lie within the road and on its very
    // edge.
    road.width = 6.0f;
    road.shoulder = 2.0f;
    road.points = {{100, -200}, {100, 200}};
    d.roads.push_back(road);
    for (float x = -20; x <= 20; x += 5)
        for (float z = -20; z <= 20; z += 5)
            EXPECT_FLOAT_EQ(d.Height(x, z), 0.0f);
    bool rolls = false;
    for (float z = -150; z <= 150; z += 7)
    {
        float centre = d.Height(100, z);
        EXPECT_FLOAT_EQ(d.Height(97.5f, z), centre) << "z " << z;
        EXPECT_FLOAT_EQ(d.Height(103, z), centre) << "z " << z;
        // At x = 130 the ground is well clear of the road and must vary along z; otherwise the
        // level checks would prove nothing.
        rolls = rolls || std::fabs(d.Height(130, z) - d.Height(130, z + 20)) > 0.2f;
    }
    EXPECT_TRUE(rolls) << "away from flats and roads the ground rolls";
}

TEST(TerrainDataTest, OutOfRangeValuesFallBackToSafeOnes)
{
    TerrainData d;
    d.size = {-5, 0};
    d.cells = 0;
    d.chunks = 99999;
    d.groundResolution = 3;
    // The fifth value is the grade. At zero the flank's length would be a division by zero.
    d.hills.push_back({"bad", {0, 0}, 5, 10, 0.0f, 2});
    d.Sanitize("test");
    EXPECT_EQ(d.size, Vector2(1000, 1000));
    EXPECT_EQ(d.cells, 250);
    EXPECT_EQ(d.chunks, 1);
    EXPECT_EQ(d.groundResolution, 512);
    EXPECT_FLOAT_EQ(d.Height(0, 0), 0.0f) << "a hill with no grade is dropped, not divided by zero";
}

TEST(TerrainDataTest, GroundMapRunsBothAxesOppositeToTheWorld)
{
    TerrainData d;
    d.size = {100, 100};
    d.groundResolution = 20;
    d.ground = "Grass1";
    d.patches.push_back({"Concrete", {-50, -50}, {-40, -40}}); // the map's smallest x and z
    // Covers the corner that holds texel 0, so the check on that texel shows what an unknown name
    // leaves there.
    d.patches.push_back({"NoSuchGround", {40, 40}, {50, 50}});
    auto map = GroundMap::Paint(d, "test");
    ASSERT_EQ(map->width(), 20);
    Rgba8 concrete, grass;
    ASSERT_TRUE(GroundMap::ColorOf("Concrete", concrete));
    ASSERT_TRUE(GroundMap::ColorOf("Grass1", grass));
    // Row 0 is v = 0: the largest z. Column 0 is u = 0: the largest x.
    EXPECT_EQ(map->GetPixels32()[19 * 20 + 19], concrete) << "u = 1, v = 1 lies at the smallest x and z";
    EXPECT_EQ(map->GetPixels32()[0], grass) << "an unknown ground type paints the base grass";
    EXPECT_EQ(map->GetPixels32()[10 * 20 + 10], grass);
}
