/*
 * Checks how tagged text is split into styled runs and how a text widget uses the result. A table
 * feeds strings to ParseRichText and compares every field of every run, covering nesting, unclosed
 * tags and malformed ones. A second test checks that the widget strips tags for display without
 * changing its stored string.
 */
#include <gtest/gtest.h>

#include "engine/ui/RichText.h"
#include "engine/ui/Text.h"

using engine::Color;
using engine::ParseRichText;
using engine::TextRun;

namespace
{
// The defaults stand for text no tag has touched: no colour of its own, and size 0.
TextRun Piece(std::string text, std::optional<Color> color = {}, bool bold = false, bool italic = false, int size = 0)
{
    return {std::move(text), color, bold, italic, size};
}

TEST(RichText, ParsesNestedAndUnclosedTags)
{
    // The named green is 128 / 255 per channel, written as 0.502, within the 1e-3 tolerance used
    // below.
    const Color red{1, 0, 0, 1}, green{0, 0.502f, 0, 1};
    struct Case
    {
        const char* input;
        std::vector<TextRun> runs;
    };
    // A new run starts where the style changes, and spaces stay with their run: the third case
    // yields plain, bold, bold italic and plain again. Tags with no text between or after them
    // yield no run.
    const Case cases[] = {
        {"plain", {Piece("plain")}},
        {"<color=red>Saldo Insuficiente!</color>", {Piece("Saldo Insuficiente!", red)}},
        {"a <b>b <i>c</i></b> d", {Piece("a "), Piece("b ", {}, true), Piece("c", {}, true, true), Piece(" d")}},
        {"<color=green>R$ 1.234,56", {Piece("R$ 1.234,56", green)}}, // left open: closed at the end
        {"<color=#FF000080>x</color>y", {Piece("x", Color{1, 0, 0, 128 / 255.0f}), Piece("y")}},
        {"<color=#0f0>x", {Piece("x", Color{0, 1, 0, 1})}},
        {"<size=30>big</size> small", {Piece("big", {}, false, false, 30), Piece(" small")}},
        {"<color=red>a<color=green>b</color>c</color>", {Piece("a", red), Piece("b", green), Piece("c", red)}},
        // A closing tag closes up to its match, dropping the tags opened inside it.
        {"<color=red><b>a</color>b", {Piece("a", red, true), Piece("b")}},
        // Unknown or malformed tags stay as text; a stray closing tag too.
        {"1 < 2 <u>x</u>", {Piece("1 < 2 <u>x</u>")}},
        {"<color=nada>x</color>", {Piece("<color=nada>x</color>")}},
        {"<size=abc>x", {Piece("<size=abc>x")}},
        {"a</b>", {Piece("a</b>")}},
        {"<b>", {}},
        {"Pre\xC3\xA7o: <b>\xE2\x80\xA2</b> 30\xC2\xB0",
         {Piece("Pre\xC3\xA7o: "), Piece("\xE2\x80\xA2", {}, true), Piece(" 30\xC2\xB0")}},
    };
    for (const Case& c : cases)
    {
        std::vector<TextRun> got = ParseRichText(c.input);
        // Fatal on a mismatch, because the loop below indexes both lists with the same i. It ends
        // the whole test, so later cases do not run.
        ASSERT_EQ(got.size(), c.runs.size()) << c.input;
        for (std::size_t i = 0; i < got.size(); ++i)
        {
            EXPECT_EQ(got[i].text, c.runs[i].text) << c.input;
            EXPECT_EQ(got[i].bold, c.runs[i].bold) << c.input;
            EXPECT_EQ(got[i].italic, c.runs[i].italic) << c.input;
            EXPECT_EQ(got[i].size, c.runs[i].size) << c.input;
            // Must come before the channel checks, which read both optionals.
            ASSERT_EQ(got[i].color.has_value(), c.runs[i].color.has_value()) << c.input;
            if (got[i].color)
            {
                EXPECT_NEAR(got[i].color->r, c.runs[i].color->r, 1e-3f) << c.input;
                EXPECT_NEAR(got[i].color->g, c.runs[i].color->g, 1e-3f) << c.input;
                EXPECT_NEAR(got[i].color->b, c.runs[i].color->b, 1e-3f) << c.input;
                EXPECT_NEAR(got[i].color->a, c.runs[i].color->a, 1e-3f) << c.input;
            }
        }
    }
}

TEST(RichText, TextKeepsTheRawStringAndStripsTagsOnlyForDisplay)
{
    engine::Text text;
    text.text = "Resolu\xC3\xA7\xC3\xA3o: 2 - <color=red>Precisa recarregar o Mapa para aplicar</color>";
    EXPECT_EQ(text.displayedText(), "Resolu\xC3\xA7\xC3\xA3o: 2 - Precisa recarregar o Mapa para aplicar");
    text.richText = false;
    EXPECT_EQ(text.displayedText(), text.text);
}
} // namespace
