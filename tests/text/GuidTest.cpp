/*
 * Checks NewGuid's output format and uniqueness, then how an injected source and a seed change
 * what it returns. Source and seed are set through free functions, so they outlive a test: one
 * test resets its source, the other drops its own by seeding.
 */
#include "engine/text/Guid.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <string_view>

using engine::NewGuid;

namespace
{
/// Lowercase 8-4-4-4-12 hex, version nibble 4, variant bits 10.
bool IsVersionFour(const std::string& g)
{
    if (g.size() != 36)
        return false;
    for (std::size_t i = 0; i < g.size(); ++i)
    {
        // The dashes follow the group lengths: 8, then 8 + 1 + 4 = 13, then 18 and 23.
        bool dash = i == 8 || i == 13 || i == 18 || i == 23;
        bool hex = (g[i] >= '0' && g[i] <= '9') || (g[i] >= 'a' && g[i] <= 'f');
        if (dash ? g[i] != '-' : !hex)
            return false;
    }
    return g[14] == '4' && std::string_view("89ab").find(g[19]) != std::string_view::npos;
}
} // namespace

TEST(Guid, NewGuidIsLowercaseVersionFour)
{
    std::set<std::string> seen;
    for (int i = 0; i < 200; ++i)
    {
        std::string g = NewGuid();
        EXPECT_TRUE(IsVersionFour(g)) << g;
        seen.insert(g);
    }
    EXPECT_EQ(seen.size(), 200u);
}

TEST(Guid, InjectedSourceIsUsedUntilReset)
{
    int n = 0;
    engine::SetGuidSource([&n] { return "guid-" + std::to_string(++n); });
    EXPECT_EQ(NewGuid(), "guid-1");
    EXPECT_EQ(NewGuid(), "guid-2");
    // The source refers to the local n, so it must be gone before the test returns.
    engine::ResetGuidSource();
    EXPECT_EQ(NewGuid().size(), 36u);
    EXPECT_EQ(n, 2);
}

TEST(Guid, SeededGeneratorRepeatsItsSequenceAndDropsAnInjectedSource)
{
    engine::SetGuidSource([] { return std::string("fixed"); });
    engine::SeedGuids(42);
    const std::string a = NewGuid(), b = NewGuid();
    EXPECT_TRUE(IsVersionFour(a)) << a;
    EXPECT_NE(a, b);
    engine::SeedGuids(42);
    EXPECT_EQ(NewGuid(), a);
    EXPECT_EQ(NewGuid(), b);
    engine::SeedGuids(43);
    EXPECT_NE(NewGuid(), a);
}
