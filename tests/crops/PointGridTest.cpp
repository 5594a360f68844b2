/*
 * Checks the spatial lookup for crops and the stage rules that crops grow by. PointGrid answers at
 * once from what was inserted, while CultureIndex queues additions and removals until Build
 * applies them. The CultureStages tests are tables of inputs and expected results, covering the
 * stages at both ends and beyond them.
 */
#include "crops/PointGrid.h"

#include <gtest/gtest.h>

#include "crops/CultureStages.h"

using engine::Vector3;

TEST(PointGridTest, RadiusQueriesIncludeTheRadiusAndOrderTiesByListOrder)
{
    PointGrid g(2.0f);
    g.Insert({1, 0, 0}, 5);
    g.Insert({-1, 0, 0}, 2);
    g.Insert({0, 0, 0.5f}, 9);
    // Just 0.0001 past the radius of the first query, while the two points at exactly 1 are inside
    // it.
    g.Insert({0, 0, 1.0001f}, 1);
    g.Insert({30, 0, 30}, 0);
    std::vector<PointGrid::Hit> hits;
    g.Query({0, 0, 0}, 1.0f, hits);
    ASSERT_EQ(hits.size(), 3u);
    EXPECT_EQ(hits[0].seq, 9u);
    EXPECT_EQ(hits[1].seq, 2u) << "equal distances come in list order";
    EXPECT_EQ(hits[2].seq, 5u);
    // The same vector is passed again and ends with five hits, not eight: a query replaces its
    // content. The far point is about 42.4 away, well within 100.
    g.Query({0, 0, 0}, 100.0f, hits);
    EXPECT_EQ(hits.size(), 5u);
    // Position and sequence number together name the entry; erasing it a second time reports
    // false.
    EXPECT_TRUE(g.Erase({1, 0, 0}, 5));
    EXPECT_FALSE(g.Erase({1, 0, 0}, 5));
    g.Query({0, 0, 0}, 1.0f, hits);
    EXPECT_EQ(hits.size(), 2u);
}

TEST(PointGridTest, NearestIsStrictlyCloserAndTheEarliestOfEquals)
{
    PointGrid g(1.0f);
    g.Insert({0.5f, 0, 0}, 3);
    g.Insert({-0.5f, 0, 0}, 4);
    EXPECT_FALSE(g.Nearest({0, 0, 0}, 0.5f)) << "exactly at the limit is not closer";
    // Both points are 0.5 away, so the lower sequence number decides: 3 wins over 4.
    auto n = g.Nearest({0, 0, 0}, 0.51f);
    ASSERT_TRUE(n);
    EXPECT_EQ(n->seq, 3u);
}

TEST(PointGridTest, TheIndexShowsOnlyWhatItsLastBuildApplied)
{
    CultureIndex index;
    index.Add({0, 0, 0}, 0);
    std::vector<PointGrid::Hit> hits;
    index.Query({0, 0, 0}, 1, hits);
    EXPECT_TRUE(hits.empty());
    index.Build();
    index.Query({0, 0, 0}, 1, hits);
    EXPECT_EQ(hits.size(), 1u);
    // Both changes wait together, so until the next Build the query still finds the old point 0
    // and not yet point 1.
    index.Remove({0, 0, 0}, 0);
    index.Add({0.2f, 0, 0}, 1);
    index.Query({0, 0, 0}, 1, hits);
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_EQ(hits[0].seq, 0u) << "a removed point stays until the next build";
    index.Build();
    index.Query({0, 0, 0}, 1, hits);
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_EQ(hits[0].seq, 1u);
    EXPECT_EQ(index.pendingChanges(), 0u);
}

TEST(CultureStagesTest, MidnightGrowthTakesTheFirstStageThenClimbsOnDaysDivisibleByFour)
{
    struct Case
    {
        const char* name;
        int stage, day, expected;
    };
    // Stage -1 takes the crop's first stage on whatever day: Soja on day 0 goes to 4. Later stages
    // climb by one when the day divides by four, and day 0 does, so Milho goes from 0 to 1. Milho
    // stays at 3, its last stage, even on day 8, and stages 16 and 17 never move. CultureBase
    // starts at 0 but does not climb from 3.
    const Case cases[] = {{"Milho", -1, 3, 0},      {"Soja", -1, 0, 4},  {"Trigo", -1, 7, 12},
                          {"Milho", 0, 0, 1},       {"Milho", 0, 1, 0},  {"Milho", 2, 8, 3},
                          {"Milho", 3, 8, 3},       {"Soja", 4, 4, 5},   {"Girassol", 10, 12, 11},
                          {"Milho", 16, 4, 16},     {"Soja", 17, 4, 17}, {"CultureBase", 3, 4, 3},
                          {"CultureBase", -1, 1, 0}};
    for (const Case& c : cases)
        EXPECT_EQ(CultureStages::GrowStage(c.name, c.stage, c.day), c.expected)
            << c.name << " " << c.stage << " day " << c.day;
}

TEST(CultureStagesTest, TheStageTableGivesSizesYieldsAndAtlasCells)
{
    EXPECT_EQ(CultureStages::GetCultureSizeBStage(-1), 0.0f);
    EXPECT_EQ(CultureStages::GetCultureSizeBStage(2), 2.5f);
    EXPECT_EQ(CultureStages::GetCultureSizeBStage(15), 1.75f);
    // Stages outside the table give zero rather than failing; 18 is past its end, as -2 is for the
    // amounts below.
    EXPECT_EQ(CultureStages::GetCultureSizeBStage(18), 0.0f);
    EXPECT_EQ(CultureStages::GET_AMOUNT_BY_STAGE(3), 5.0f);
    EXPECT_EQ(CultureStages::GET_AMOUNT_BY_STAGE(17), 0.5f);
    EXPECT_EQ(CultureStages::GET_AMOUNT_BY_STAGE(-2), 0.0f);
    EXPECT_EQ(CultureStages::GetMaterialStageOffset(6), engine::Vector2(0.5f, 0.5f));
    EXPECT_EQ(CultureStages::GetMaterialStageOffset(-1), engine::Vector2(0.1f, 0.1f));
    EXPECT_EQ(CultureStages::GetMaterialStageOffset(16), engine::Vector2(0.1f, 0.0f));
    EXPECT_EQ(CultureStages::GetCultureNameByStage(-2), "Soja");
    EXPECT_EQ(CultureStages::GetCultureNameByStage(16), "Caule");
    EXPECT_EQ(CultureStages::GetCultureNameByStage(17), "none");
    // The result is optional: a stage without a base quality, such as 16, gives an empty one, so
    // callers must test it before dereferencing.
    EXPECT_FALSE(CultureStages::QualityBase(16));
    EXPECT_EQ(*CultureStages::QualityBase(7), 90.0f);
}
