/*
 * Checks that CheckedHttpUrl trims an address and lets through only http and https ones with a
 * host, and that Sha256Hex gives lower-case hex.
 */
#include <gtest/gtest.h>

#include "engine/net/UrlCheck.h"

using namespace engine;

TEST(CheckedHttpUrl, TrimsAndKeepsOnlyHttpAndHttps)
{
    struct Case
    {
        const char* in;
        const char* out; // null: refused
    };
    // Blanks at the ends are cut, but one inside refuses the address. A scheme in capitals passes
    // and keeps its spelling.
    const Case cases[] = {
        {"  https://example.org/list.txt \r\n", "https://example.org/list.txt"},
        {"HTTP://127.0.0.1:8080/a", "HTTP://127.0.0.1:8080/a"},
        {"http://user@host/x", "http://user@host/x"},
        {"file:///etc/passwd", nullptr},
        {"ftp://host/x", nullptr},
        {"javascript:alert(1)", nullptr},
        {"http://", nullptr},
        {"http:///path", nullptr},
        {"http://host/a b", nullptr},
        {"http://host/a\nb", nullptr},
        {"", nullptr},
        {"   ", nullptr},
        {"example.org/list.txt", nullptr},
    };
    for (const auto& c : cases)
    {
        auto got = CheckedHttpUrl(c.in);
        if (c.out)
        {
            ASSERT_TRUE(got.has_value()) << c.in;
            EXPECT_EQ(*got, c.out);
        }
        else
            EXPECT_FALSE(got.has_value()) << c.in;
    }
}

TEST(Sha256Hex, KnownDigest)
{
    EXPECT_EQ(Sha256Hex("abc"), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
    // SHA-256 gives 32 bytes whatever the input length, written as two hex digits each.
    EXPECT_EQ(Sha256Hex("").size(), 64u);
}
