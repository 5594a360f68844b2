/*
 * Pins down the random number generator: seeded runs repeat exactly, and sources stuck at 0 or
 * UINT32_MAX make the ends of the ranges testable without luck. Source and seed are static state
 * shared by the tests, so the fixture clears the source after each one.
 */
#include "engine/text/Random.h"

#include "engine/text/Guid.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

using engine::Random;

namespace
{
class RandomTest : public ::testing::Test
{
  protected:
    void TearDown() override { Random::SetSource(nullptr); }

    static std::vector<float> Draws()
    {
        std::vector<float> out;
        for (int i = 0; i < 20; ++i)
        {
            out.push_back(Random::value());
            out.push_back(Random::Range(-5.0f, 5.0f));
            out.push_back(static_cast<float>(Random::Range(0, 100)));
            out.push_back(Random::insideUnitCircle().x);
            out.push_back(Random::onUnitSphere().z);
        }
        return out;
    }
};
} // namespace

TEST_F(RandomTest, SameSeedGivesTheSameSequence)
{
    Random::InitState(1234);
    std::vector<float> first = Draws();
    Random::InitState(1234);
    EXPECT_EQ(Draws(), first);
    Random::InitState(1235);
    EXPECT_NE(Draws(), first);
}

TEST_F(RandomTest, InitStateDropsAnInjectedSource)
{
    Random::InitState(9);
    float seeded = Random::value();
    Random::SetSource([] { return 0u; });
    EXPECT_EQ(Random::value(), 0.0f);
    Random::InitState(9);
    EXPECT_EQ(Random::value(), seeded);
}

TEST_F(RandomTest, SeedAllRepeatsTheNumbersAndTheGuidsTogether)
{
    Random::SeedAll(77);
    const std::vector<float> draws = Draws();
    const std::string guid = engine::NewGuid();
    Random::SeedAll(77);
    // The numbers do not shift the GUID either: a hundred draws came before it in the first run,
    // none in this one.
    EXPECT_EQ(engine::NewGuid(), guid) << "a GUID taken first does not shift the numbers";
    EXPECT_EQ(Draws(), draws);
}

TEST_F(RandomTest, RangesReachTheirEnds)
{
    Random::SetSource([] { return 0u; });
    EXPECT_EQ(Random::Range(-50, 50), -50);
    EXPECT_EQ(Random::Range(2.0f, 3.0f), 2.0f);
    // The top draw must land on the last integer: a plain remainder would give 4294967295 % 100 =
    // 95, that is 45 instead of 49.
    Random::SetSource([] { return UINT32_MAX; });
    EXPECT_EQ(Random::value(), 1.0f);
    EXPECT_EQ(Random::Range(-50, 50), 49);      // max is excluded
    EXPECT_EQ(Random::Range(2.0f, 3.0f), 3.0f); // max is included
    EXPECT_EQ(Random::Range(0.1f, 0.7f), 0.7f);
    // This span is 4294967295, too wide for a signed 32-bit difference.
    EXPECT_EQ(Random::Range(INT32_MIN, INT32_MAX), INT32_MAX - 1);
}

TEST_F(RandomTest, EmptyIntRangeGivesMin)
{
    EXPECT_EQ(Random::Range(5, 5), 5);
    EXPECT_EQ(Random::Range(5, 1), 5);
}

TEST_F(RandomTest, DrawsStayInsideTheirShapes)
{
    Random::InitState(77);
    int low = 0;
    for (int i = 0; i < 2000; ++i)
    {
        int n = Random::Range(-50, 50);
        ASSERT_GE(n, -50);
        ASSERT_LT(n, 50);
        low += n < 0;
        float f = Random::Range(1.0f, 2.0f);
        ASSERT_GE(f, 1.0f);
        ASSERT_LE(f, 2.0f);
        ASSERT_LE(Random::insideUnitCircle().sqrMagnitude(), 1.0f);
        ASSERT_LE(Random::insideUnitSphere().sqrMagnitude(), 1.0f);
        ASSERT_NEAR(Random::onUnitSphere().magnitude(), 1.0f, 1e-5f);
    }
    // About 1000 of the 2000 draws should be negative, with a standard deviation near 22, so the
    // band is wide.
    EXPECT_GT(low, 800); // both halves are drawn
    EXPECT_LT(low, 1200);
}

TEST_F(RandomTest, AStuckSourceDoesNotHangTheShapes)
{
    // The corner lies outside both shapes, so redrawing until a point fits would never end.
    Random::SetSource([] { return UINT32_MAX; }); // always the corner (1, 1, 1)
    EXPECT_NEAR(Random::insideUnitCircle().magnitude(), 1.0f, 1e-5f);
    EXPECT_NEAR(Random::insideUnitSphere().magnitude(), 1.0f, 1e-5f);
    // A point this close to the centre has almost no length to normalise.
    Random::SetSource([] { return UINT32_MAX / 2; }); // always the centre
    EXPECT_NEAR(Random::onUnitSphere().magnitude(), 1.0f, 1e-5f);
}
