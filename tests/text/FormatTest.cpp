/*
 * Tests number formatting through tables of value, specifier and expected text, run by ExpectTable
 * under a given culture. ToString formats one value and Format fills the placeholders of a
 * pattern. Calls that name no culture use Brazilian conventions, with a comma for decimals and a
 * point for groups. The two differ on a bad specifier: ToString falls back to the default text,
 * while Format copies the placeholder as written.
 */
#include "engine/text/Format.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using engine::Culture;
using engine::Format;
using engine::FormatArg;
using engine::ToString;

namespace
{
struct Case
{
    FormatArg value;
    const char* spec;
    const char* expected;
};

// The specifier is added to the message because all rows fail at the same source line.
void ExpectTable(const std::vector<Case>& cases, const Culture& culture)
{
    for (const Case& c : cases)
        EXPECT_EQ(ToString(c.value, c.spec, culture), c.expected) << "spec \"" << c.spec << "\"";
}
} // namespace

TEST(Format, StandardSpecifiersInPtBR)
{
    ExpectTable(
        {
            {1234.56, "C", "R$ 1.234,56"},
            {-1234.56, "C", "-R$ 1.234,56"},
            {50000, "C", "R$ 50.000,00"},
            {1234567.891, "C0", "R$ 1.234.568"},
            {0.99f, "C", "R$ 0,99"},
            {1234.5678, "F2", "1234,57"},
            {-3.14159, "F1", "-3,1"},
            {12, "F1", "12,0"},
            {7.5, "F", "7,50"},
            {1234567, "N0", "1.234.567"},
            {1234.5f, "N2", "1.234,50"},
            {-987654.321, "N", "-987.654,32"},
            {999.999, "N2", "1.000,00"},
            {0.123, "P1", "12,3%"},
            {0.456f, "P1", "45,6%"},
            {1, "P1", "100,0%"},
            {-0.5, "P0", "-50%"},
            {0.25, "P", "25,00%"},
            {5, "D2", "05"},
            {-5, "D2", "-05"},
            {123, "D2", "123"},
            {7, "d3", "007"},
        },
        Culture::PtBR());
}

// A 0 in a pattern forces a digit, while # shows one only when needed: 2.0 gives 2,00 with "0.00"
// but 2 with "0.##", and 0.5 loses its leading zero with "#.##". Quoted text is copied without its
// quotes.
TEST(Format, CustomPatternsInPtBR)
{
    ExpectTable(
        {
            {2.4999, "0", "2"},
            {37.6f, "0", "38"},
            {7, "00", "07"},
            {3.14159, "0.0", "3,1"},
            {2.0, "0.00", "2,00"},
            {1234567.8, "#,##0", "1.234.568"},
            {0, "#,##0", "0"},
            {1234.5, "#,##0.00", "1.234,50"},
            {1.5, "0.##", "1,5"},
            {2.0, "0.##", "2"},
            {0.5, "#.##", ",5"},
            {0.5, "0%", "50%"},
            {12.0f, "0 'km/h'", "12 km/h"},
            {-1.25, "0.0", "-1,3"},
        },
        Culture::PtBR());
}

// The switch to an exponent depends on the type: a float changes at 1e7, while a double of fifteen
// digits is still written out and 1e15 is not. Small values change between 0.0001 and 1.5e-5.
TEST(Format, DefaultTextIsShortestWithTheCulturesComma)
{
    ExpectTable(
        {
            {0.1f, "", "0,1"},
            {1.0f / 3.0f, "", "0,33333334"},
            {0.1, "", "0,1"},
            {1.0 / 3.0, "", "0,3333333333333333"},
            {2.5f, "", "2,5"},
            {12.0f, "", "12"},
            {-0.0f, "", "0"},
            {1e15, "", "1E+15"},
            {123456789012345.0, "", "123456789012345"},
            {1.5e-5, "", "1,5E-05"},
            {0.0001, "", "0,0001"},
            {1e7f, "", "1E+07"},
            {-42, "", "-42"},
            {true, "", "True"},
            {"Soja", "", "Soja"},
        },
        Culture::PtBR());
}

TEST(Format, InvariantCultureUsesPointAndComma)
{
    ExpectTable(
        {
            {1234.5, "N2", "1,234.50"},
            {1234.5, "C", "¤1,234.50"},
            {0.456, "P1", "45.6 %"},
            {0.1f, "", "0.1"},
            {1234.5, "#,##0.0", "1,234.5"},
        },
        Culture::Invariant());
}

// Standard specifiers round the exact binary value, ties to even; custom patterns round 15 (float: 7)
// significant digits half away from zero.
TEST(Format, RoundingFollowsTheSpecifierKind)
{
    // The same 2.5 gives 2 with F0 and 3 with the pattern "0". A custom pattern rounds twice,
    // first to its significant digits and then to the pattern, which is how 1.005 reaches 1,01.
    ExpectTable(
        {
            {0.125, "F2", "0,12"}, // exact tie: to even
            {0.375, "F2", "0,38"}, // exact tie: to even
            {2.675, "F2", "2,67"}, // stored just below the tie
            {2.5, "F0", "2"},
            {3.5, "F0", "4"},
            {-2.5, "N0", "-2"},
            {1234.5, "C0", "R$ 1.234"},
            {0.05, "F1", "0,1"}, // stored just above the tie
            {2.5, "0", "3"},     // custom: away from zero
            {-2.5, "0", "-3"},
            {0.125, "0.00", "0,13"},
            {1.005, "0.00", "1,01"}, // 1.00499999999999989... is 1.005 at 15 digits
            {1.005f, "0.00", "1,01"},
            {0.4999999999999999, "0", "1"}, // 0.500000000000000 at 15 digits
        },
        Culture::PtBR());
}

// The sign depends on the rounded digits, not on the input: -0.4 rounds to 0 with F0 and so loses
// its minus.
TEST(Format, NeverShowsAMinusOnZero)
{
    ExpectTable(
        {
            {-0.001, "C", "R$ 0,00"},
            {-0.4, "F0", "0"},
            {-0.0, "N2", "0,00"},
            {-0.3, "0", "0"},
            {-0.0001, "P1", "0,0%"},
        },
        Culture::PtBR());
}

TEST(Format, CompositePatternFillsPlaceholdersInAnyOrder)
{
    EXPECT_EQ(Format("Baixando {0}: {1:P1}", "pacote", 0.456f), "Baixando pacote: 45,6%");
    EXPECT_EQ(Format("{1}x {0:C} (sem juros)", 1500.0f, 3), "3x R$ 1.500,00 (sem juros)");
    // One argument may be used several times with different specifiers. 2.25 is an exact tie at
    // one decimal and goes to the even 2,2.
    EXPECT_EQ(Format("{0}/{0:F1}/{0:C0}", 2.25), "2,25/2,2/R$ 2");
    EXPECT_EQ(Format("Salvando... {0}%", 45), "Salvando... 45%");
    EXPECT_EQ(Format("sem argumentos"), "sem argumentos");
    std::string name = "Trigo";
    EXPECT_EQ(Format("{0} de {1}", ToString(1200.0f, "F0"), name), "1200 de Trigo");
}

TEST(Format, CultureIsChosenPerCall)
{
    // The culture comes first and applies to this call alone; the next line is back to the
    // default. 1234.25 is again a tie that goes to even.
    EXPECT_EQ(Format(Culture::Invariant(), "{0} {1:N1}", 1.5f, 1234.25), "1.5 1,234.2");
    EXPECT_EQ(Format("{0} {1:N1}", 1.5f, 1234.25), "1,5 1.234,2");
}

TEST(Format, EscapedBracesAreLiteral)
{
    EXPECT_EQ(Format("{{0}} = {0}", 5), "{0} = 5");
    EXPECT_EQ(Format("}}{{"), "}{");
    // Braces are read from the left: the first two make a literal brace, then {0} is filled, and
    // the last two make the closing one.
    EXPECT_EQ(Format("{{{0}}}", "x"), "{x}");
}

// The cases are an index without an argument, a name instead of a number, a missing end, D on a
// fraction, an unknown letter, too large a precision and an empty placeholder. The rest of the
// text is still filled in.
TEST(Format, BadPlaceholdersAreCopiedAsWritten)
{
    EXPECT_EQ(Format("{1} e {0}", "a"), "{1} e a");
    EXPECT_EQ(Format("{x} {0", 1), "{x} {0");
    EXPECT_EQ(Format("{0:D2}", 1.5), "{0:D2}");
    EXPECT_EQ(Format("{0:Q}", 1.5), "{0:Q}");
    EXPECT_EQ(Format("{0:F100}", 1.5), "{0:F100}");
    EXPECT_EQ(Format("{}", 1), "{}");
    EXPECT_EQ(Format("a } b", 1), "a } b");
}

TEST(Format, ToStringFallsBackToTheDefaultText)
{
    EXPECT_EQ(ToString(2.5, "D2"), "2,5");
    EXPECT_EQ(ToString(2.5, "Z"), "2,5");
    EXPECT_EQ(ToString("texto", "C"), "texto");
}

TEST(Format, LimitsDoNotBreakTheText)
{
    // The magnitude of this value does not fit in a long long, so simply negating it would
    // overflow.
    EXPECT_EQ(ToString(std::numeric_limits<long long>::min(), "N0"), "-9.223.372.036.854.775.808");
    EXPECT_EQ(ToString(std::numeric_limits<double>::quiet_NaN(), "C"), "NaN");
    EXPECT_EQ(ToString(-std::numeric_limits<float>::infinity(), "F2"), "-∞");
    // 1e300 has 301 digits before the decimal mark, and groups of three need (301 - 1) / 3 = 100
    // separators.
    EXPECT_EQ(ToString(1e300, "C0").size(), std::string("R$ ").size() + 301 + 100);
    EXPECT_EQ(ToString(std::numeric_limits<float>::max(), ""), "3,4028235E+38");
}
