#include "engine/text/Format.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <optional>

// Rounding, chosen to match how the game's texts were specified (.NET-style numeric formats):
// - Standard specifiers (C, F, N, P) round the exact binary value to the asked decimals, ties to even
//   (what std::to_chars does, and what current .NET runtimes do): 0.125 "F2" -> "0,12", 2.675 "F2" -> "2,67"
//   because 2.675 is stored as 2.67499999...
// - Custom patterns ("0", "0.00", "#,##0") first round to 15 significant digits (7 for a float), then
//   half away from zero, as .NET custom formats do: 2.5 "0" -> "3", 1.005f "0.00" -> "1,01".
// - A result whose printed digits are all zero carries no minus sign: a player never sees "-R$ 0,00".
// Game rules never round through text; they use Mathf::Round (half to even).

namespace engine
{
const Culture& Culture::PtBR()
{
    static const Culture c{",", ".", "R$", " ", "%", "True", "False"};
    return c;
}

const Culture& Culture::Invariant()
{
    static const Culture c{};
    return c;
}

namespace
{
constexpr int kMaxPrecision = 99;

/// A decimal number as digits with the point after `point` of them.
struct Decimal
{
    bool negative = false;
    std::string digits;
    int point = 0;

    /// At least one integer digit and `fraction` fractional digits.
    void Pad(int fraction)
    {
        if (point < 1)
        {
            digits.insert(0, static_cast<std::size_t>(1 - point), '0');
            point = 1;
        }
        if (static_cast<int>(digits.size()) < point)
            digits.append(static_cast<std::size_t>(point) - digits.size(), '0');
        int have = static_cast<int>(digits.size()) - point;
        if (have < fraction)
            digits.append(static_cast<std::size_t>(fraction - have), '0');
    }

    /// Keeps `fraction` decimals, a dropped 5..9 rounding the rest away from zero.
    void RoundHalfUp(int fraction)
    {
        Pad(fraction);
        std::size_t keep = static_cast<std::size_t>(point) + static_cast<std::size_t>(fraction);
        if (digits.size() <= keep)
            return;
        bool up = digits[keep] >= '5';
        digits.resize(keep);
        for (std::size_t i = keep; up && i-- > 0;)
        {
            if (digits[i] == '9')
                digits[i] = '0';
            else
            {
                ++digits[i];
                up = false;
            }
        }
        if (up)
        {
            digits.insert(digits.begin(), '1');
            ++point;
        }
    }

    bool IsZero() const { return digits.find_first_not_of('0') == std::string::npos; }
};

/// Parses to_chars output, fixed ("-12.50") or scientific ("1.25e+01").
Decimal FromChars(std::string_view text)
{
    Decimal d;
    if (!text.empty() && text[0] == '-')
    {
        d.negative = true;
        text.remove_prefix(1);
    }
    int exponent = 0;
    if (auto e = text.find_first_of("eE"); e != std::string_view::npos)
    {
        std::string_view exp = text.substr(e + 1);
        if (!exp.empty() && exp[0] == '+')
            exp.remove_prefix(1);
        std::from_chars(exp.data(), exp.data() + exp.size(), exponent);
        text = text.substr(0, e);
    }
    auto dot = text.find('.');
    d.point = static_cast<int>(dot == std::string_view::npos ? text.size() : dot) + exponent;
    for (char c : text)
        if (c != '.')
            d.digits.push_back(c);
    return d;
}

Decimal FromInt(std::int64_t v)
{
    Decimal d;
    d.negative = v < 0;
    // Through unsigned so that the lowest int64 has a magnitude.
    std::uint64_t mag = d.negative ? 0 - static_cast<std::uint64_t>(v) : static_cast<std::uint64_t>(v);
    d.digits = std::to_string(mag);
    d.point = static_cast<int>(d.digits.size());
    return d;
}

/// Exact value rounded to `fraction` decimals, ties to even.
Decimal FixedDecimal(double v, int fraction)
{
    char buf[512]; // the largest double has 309 integer digits
    auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, fraction);
    return FromChars(std::string_view(buf, static_cast<std::size_t>(r.ptr - buf)));
}

/// The value rounded to a number of significant digits, as custom patterns see it.
Decimal SignificantDecimal(double v, int significant)
{
    char buf[64];
    auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::scientific, significant - 1);
    return FromChars(std::string_view(buf, static_cast<std::size_t>(r.ptr - buf)));
}

/// Shortest text that reads back to the same value.
Decimal ShortestDecimal(const FormatArg& v)
{
    char buf[64];
    auto r =
        v.kind() == FormatArg::Kind::Float
            ? std::to_chars(buf, buf + sizeof buf, static_cast<float>(v.doubleValue()), std::chars_format::scientific)
            : std::to_chars(buf, buf + sizeof buf, v.doubleValue(), std::chars_format::scientific);
    Decimal d = FromChars(std::string_view(buf, static_cast<std::size_t>(r.ptr - buf)));
    while (d.digits.size() > 1 && d.digits.back() == '0')
        d.digits.pop_back();
    return d;
}

std::string Group(std::string_view integer, const Culture& culture)
{
    std::string out;
    for (std::size_t i = 0; i < integer.size(); ++i)
    {
        if (i > 0 && (integer.size() - i) % 3 == 0)
            out += culture.groupSeparator;
        out += integer[i];
    }
    return out;
}

/// Writes the number without its sign, with at least `minInt` integer digits.
std::string Body(Decimal d, int fraction, bool grouped, const Culture& culture, int minInt = 1)
{
    d.Pad(fraction);
    if (d.point < minInt)
    {
        d.digits.insert(0, static_cast<std::size_t>(minInt - d.point), '0');
        d.point = minInt;
    }
    std::string_view all(d.digits);
    std::string_view integer = all.substr(0, static_cast<std::size_t>(d.point));
    std::size_t strip = 0;
    while (strip < integer.size() && integer[strip] == '0' && integer.size() - strip > static_cast<std::size_t>(minInt))
        ++strip;
    integer.remove_prefix(strip);
    std::string out = grouped ? Group(integer, culture) : std::string(integer);
    if (fraction > 0)
    {
        out += culture.decimalSeparator;
        out += all.substr(static_cast<std::size_t>(d.point), static_cast<std::size_t>(fraction));
    }
    return out;
}

std::string Sign(const Decimal& d) { return d.negative && !d.IsZero() ? "-" : ""; }

bool IsNumber(const FormatArg& v)
{
    return v.kind() == FormatArg::Kind::Int || v.kind() == FormatArg::Kind::Double ||
           v.kind() == FormatArg::Kind::Float;
}

std::string DefaultText(const FormatArg& v, const Culture& culture)
{
    switch (v.kind())
    {
    case FormatArg::Kind::Int:
        return std::to_string(v.intValue());
    case FormatArg::Kind::Bool:
        return v.intValue() ? culture.trueText : culture.falseText;
    case FormatArg::Kind::String:
        return std::string(v.text());
    case FormatArg::Kind::Double:
    case FormatArg::Kind::Float:
        break;
    }
    double x = v.doubleValue();
    if (std::isnan(x))
        return "NaN";
    if (std::isinf(x))
        return x < 0 ? "-∞" : "∞";
    if (x == 0.0)
        return "0";
    Decimal d = ShortestDecimal(v);
    // Past this many integer digits (or below 0.0001) the text turns to exponent form.
    int maxDigits = v.kind() == FormatArg::Kind::Float ? 7 : 15;
    if (d.point > maxDigits || d.point < -3)
    {
        int exponent = d.point - 1;
        std::string out = Sign(d) + d.digits.substr(0, 1);
        if (d.digits.size() > 1)
            out += culture.decimalSeparator + d.digits.substr(1);
        std::string digits = std::to_string(std::abs(exponent));
        out += exponent < 0 ? "E-" : "E+";
        return out + (digits.size() < 2 ? "0" : "") + digits;
    }
    int fraction = std::max(0, static_cast<int>(d.digits.size()) - d.point);
    return Sign(d) + Body(d, fraction, false, culture);
}

/// The value exactly rounded to `fraction` decimals after scaling by 10^shift (2 for percent).
Decimal Standard(const FormatArg& v, int fraction, int shift)
{
    Decimal d =
        v.kind() == FormatArg::Kind::Int ? FromInt(v.intValue()) : FixedDecimal(v.doubleValue(), fraction + shift);
    d.point += shift;
    return d;
}

std::optional<std::string> StandardFormat(const FormatArg& v, char letter, int precision, const Culture& culture)
{
    switch (letter)
    {
    case 'D':
    {
        if (v.kind() != FormatArg::Kind::Int)
            return std::nullopt;
        Decimal d = FromInt(v.intValue());
        return Sign(d) + Body(d, 0, false, culture, std::max(precision, 1));
    }
    case 'F':
    case 'N':
    {
        Decimal d = Standard(v, precision < 0 ? 2 : precision, 0);
        return Sign(d) + Body(d, precision < 0 ? 2 : precision, letter == 'N', culture);
    }
    case 'C':
    {
        int fraction = precision < 0 ? 2 : precision;
        Decimal d = Standard(v, fraction, 0);
        return Sign(d) + culture.currencySymbol + culture.currencySpacing + Body(d, fraction, true, culture);
    }
    case 'P':
    {
        int fraction = precision < 0 ? 2 : precision;
        Decimal d = Standard(v, fraction, 2);
        return Sign(d) + Body(d, fraction, true, culture) + culture.percentSuffix;
    }
    default:
        return std::nullopt;
    }
}

/// Patterns of digit placeholders: '0' always shown, '#' shown when significant, '.' the decimal point,
/// ',' between integer placeholders for grouping, '%' times a hundred; quoted or escaped text is literal.
std::optional<std::string> CustomFormat(const FormatArg& v, std::string_view pattern, const Culture& culture)
{
    std::string prefix, suffix;
    int minInt = 0, minFrac = 0, maxFrac = 0, shift = 0;
    bool grouped = false, seenDigit = false, seenPoint = false, afterDigits = false;
    for (std::size_t i = 0; i < pattern.size(); ++i)
    {
        char c = pattern[i];
        std::string literal;
        if (c == '0' || c == '#')
        {
            if (afterDigits)
                return std::nullopt; // text between placeholder groups is not supported
            seenDigit = true;
            if (seenPoint)
            {
                ++maxFrac;
                if (c == '0')
                    minFrac = maxFrac;
            }
            else if (c == '0' || minInt > 0)
                ++minInt;
            continue;
        }
        if (c == '.' && !seenPoint && !afterDigits)
        {
            seenPoint = true;
            continue;
        }
        if (c == ',' && seenDigit && !seenPoint && !afterDigits)
        {
            grouped = true;
            continue;
        }
        if (c == '%')
        {
            shift += 2;
            literal = "%";
        }
        else if (c == '\\' && i + 1 < pattern.size())
            literal = pattern[++i];
        else if (c == '\'' || c == '"')
        {
            std::size_t end = pattern.find(c, i + 1);
            if (end == std::string_view::npos)
                return std::nullopt;
            literal = pattern.substr(i + 1, end - i - 1);
            i = end;
        }
        else
            literal = c;
        if (seenDigit)
        {
            afterDigits = true;
            suffix += literal;
        }
        else
            prefix += literal;
    }
    if (!seenDigit)
        return std::nullopt;

    Decimal d;
    if (v.kind() == FormatArg::Kind::Int)
        d = FromInt(v.intValue());
    else
        d = SignificantDecimal(v.doubleValue(), v.kind() == FormatArg::Kind::Float ? 7 : 15);
    d.point += shift;
    d.RoundHalfUp(maxFrac);
    int fraction = maxFrac;
    while (fraction > minFrac && d.digits[static_cast<std::size_t>(d.point + fraction - 1)] == '0')
        --fraction;
    return Sign(d) + prefix + Body(d, fraction, grouped, culture, minInt) + suffix;
}

std::optional<std::string> FormatValue(const FormatArg& v, std::string_view spec, const Culture& culture)
{
    if (spec.empty() || !IsNumber(v))
        return DefaultText(v, culture);
    double x = v.doubleValue();
    if (v.kind() != FormatArg::Kind::Int && !std::isfinite(x))
        return DefaultText(v, culture);
    char letter = spec[0];
    if ((letter >= 'A' && letter <= 'Z') || (letter >= 'a' && letter <= 'z'))
    {
        int precision = -1;
        if (spec.size() > 1)
        {
            auto r = std::from_chars(spec.data() + 1, spec.data() + spec.size(), precision);
            if (r.ec != std::errc() || r.ptr != spec.data() + spec.size() || precision > kMaxPrecision)
                return std::nullopt;
        }
        return StandardFormat(v, static_cast<char>(letter & ~0x20), precision, culture);
    }
    return CustomFormat(v, spec, culture);
}
} // namespace

std::string ToString(const FormatArg& value, std::string_view spec, const Culture& culture)
{
    if (auto text = FormatValue(value, spec, culture))
        return *text;
    return DefaultText(value, culture);
}

namespace detail
{
std::string FormatArgs(const Culture& culture, std::string_view pattern, const FormatArg* args, std::size_t count)
{
    std::string out;
    out.reserve(pattern.size() + 16);
    for (std::size_t i = 0; i < pattern.size(); ++i)
    {
        char c = pattern[i];
        if ((c == '{' || c == '}') && i + 1 < pattern.size() && pattern[i + 1] == c)
        {
            out += c;
            ++i;
            continue;
        }
        if (c != '{')
        {
            out += c;
            continue;
        }
        std::size_t close = pattern.find('}', i);
        if (close == std::string_view::npos)
        {
            out.append(pattern.substr(i));
            break;
        }
        std::string_view item = pattern.substr(i + 1, close - i - 1);
        std::string_view spec;
        if (auto colon = item.find(':'); colon != std::string_view::npos)
        {
            spec = item.substr(colon + 1);
            item = item.substr(0, colon);
        }
        std::size_t index = 0;
        auto r = std::from_chars(item.data(), item.data() + item.size(), index);
        std::optional<std::string> text;
        if (!item.empty() && r.ec == std::errc() && r.ptr == item.data() + item.size() && index < count)
            text = FormatValue(args[index], spec, culture);
        out += text ? *text : std::string(pattern.substr(i, close - i + 1));
        i = close;
    }
    return out;
}
} // namespace detail
} // namespace engine
