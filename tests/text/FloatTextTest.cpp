/*
 * Tests float text in both directions: the shortest text must read back to the same bits, and the
 * parser must take plain numbers with a decimal point and refuse everything else listed.
 */
#include "engine/text/FloatText.h"

#include <gtest/gtest.h>

#include <cstring>
#include <limits>

using engine::ParseFloat;
using engine::ShortestFloat;

TEST(FloatText, ShortestTextReadsBackBitForBit)
{
    // Includes the extremes of the range, a subnormal, negative zero and 16777217, which a float
    // cannot hold and stores as 16777216.
    const float values[] = {0.1f,
                            -3.3333333f,
                            1e6f,
                            1.0f / 3.0f,
                            16777217.0f,
                            std::numeric_limits<float>::min(),
                            std::numeric_limits<float>::denorm_min(),
                            std::numeric_limits<float>::max(),
                            -0.0f,
                            123456.789f};
    for (float v : values)
    {
        std::string text = ShortestFloat(v);
        float back = 1.0f;
        ASSERT_TRUE(ParseFloat(text, back)) << text;
        // Compares bits, because == treats -0 and 0 as equal and would miss a lost sign.
        EXPECT_EQ(std::memcmp(&v, &back, sizeof v), 0) << text;
    }
}

TEST(FloatText, ShortestTextUsesAPointAndNoNoise)
{
    EXPECT_EQ(ShortestFloat(0.1f), "0.1");
    EXPECT_EQ(ShortestFloat(-2.5f), "-2.5");
    EXPECT_EQ(ShortestFloat(100.0f), "100");
}

TEST(FloatText, ParseAcceptsInvariantNumbers)
{
    struct Case
    {
        const char* text;
        float expected;
    };
    const Case cases[] = {{"2.5", 2.5f}, {" 2.5 ", 2.5f}, {"+3", 3.0f}, {"-0.125", -0.125f}, {"1e3", 1000.0f}};
    for (const Case& c : cases)
    {
        float v = 0.0f;
        EXPECT_TRUE(ParseFloat(c.text, v)) << c.text;
        EXPECT_EQ(v, c.expected) << c.text;
    }
}

TEST(FloatText, ParseRefusesOtherTextAndKeepsTheValue)
{
    for (const char* text : {"", "   ", "1,5", "abc", "1.5x", "1e50", "++1", "+-1", "0x10"})
    {
        // A recognisable start value shows that a refused text, such as the out-of-range 1e50,
        // leaves the output untouched.
        float v = 7.0f;
        EXPECT_FALSE(ParseFloat(text, v)) << text;
        EXPECT_EQ(v, 7.0f) << text;
    }
}
