/*
 * Splits marked-up text into runs of uniform style. ParseRichText scans once, collecting literal
 * characters in a buffer and keeping a stack of open tags; whenever a tag changes the stack, the
 * buffer is first flushed as a run styled by the tags open until then. ReadTag decides whether a
 * bracketed piece is a tag at all, and what it rejects falls back to literal text. StripRichText
 * reuses the same parse, so both agree on what counts as a tag.
 */
#include "engine/ui/RichText.h"

#include <algorithm>
#include <cctype>
#include <charconv>

namespace engine
{
namespace
{
enum class TagKind
{
    Color,
    Bold,
    Italic,
    Size
};

struct OpenTag
{
    TagKind kind;
    Color color;
    int size = 0;
};

struct ParsedTag
{
    TagKind kind;
    bool closing = false;
    Color color;
    int size = 0;
};

std::string Lower(std::string_view s)
{
    std::string out(s);
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return std::tolower(c); });
    return out;
}

std::string_view Unquote(std::string_view v)
{
    // Quotes come off only as a matching pair; a lone or mixed quote stays and is part of the
    // value.
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
        return v.substr(1, v.size() - 2);
    return v;
}

// Reads the tag body between '<' and '>'; nullopt when it is not a tag we know.
std::optional<ParsedTag> ReadTag(std::string_view body)
{
    ParsedTag tag;
    if (!body.empty() && body.front() == '/')
    {
        tag.closing = true;
        body.remove_prefix(1);
    }
    std::string_view name = body, value;
    if (auto eq = body.find('='); eq != std::string_view::npos)
    {
        name = body.substr(0, eq);
        value = Unquote(body.substr(eq + 1));
    }
    std::string lname = Lower(name);
    if (tag.closing)
    {
        // A closing tag takes no value, so "/color=red" is rejected and stays literal.
        if (!value.empty() || body.find('=') != std::string_view::npos)
            return std::nullopt;
        if (lname == "color")
            tag.kind = TagKind::Color;
        else if (lname == "b")
            tag.kind = TagKind::Bold;
        else if (lname == "i")
            tag.kind = TagKind::Italic;
        else if (lname == "size")
            tag.kind = TagKind::Size;
        else
            return std::nullopt;
        return tag;
    }
    if (lname == "b" && value.empty())
        tag.kind = TagKind::Bold;
    else if (lname == "i" && value.empty())
        tag.kind = TagKind::Italic;
    else if (lname == "color")
    {
        tag.kind = TagKind::Color;
        // A leading '#' selects the hex form, anything else the name table; a failure in either
        // rejects the whole tag.
        if (!(value.starts_with('#') ? ParseHexColor(value, tag.color) : NamedColor(value, tag.color)))
            return std::nullopt;
    }
    else if (lname == "size")
    {
        tag.kind = TagKind::Size;
        float size = 0;
        auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), size);
        // The number must use up the whole value, so "12px" is rejected.
        if (ec != std::errc() || end != value.data() + value.size() || size <= 0.0f || size > 1000.0f)
            return std::nullopt;
        // Adding a half before truncating rounds to the nearest whole size: 14.5 becomes 15.
        tag.size = static_cast<int>(size + 0.5f);
    }
    else
        return std::nullopt;
    return tag;
}

TextRun StyleOf(const std::vector<OpenTag>& open)
{
    TextRun run;
    // Tags run from outermost to innermost, so an inner colour or size overwrites the outer one,
    // while bold and italic add up.
    for (const OpenTag& t : open)
    {
        switch (t.kind)
        {
        case TagKind::Color:
            run.color = t.color;
            break;
        case TagKind::Bold:
            run.bold = true;
            break;
        case TagKind::Italic:
            run.italic = true;
            break;
        case TagKind::Size:
            run.size = t.size;
            break;
        }
    }
    return run;
}

int HexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
}
} // namespace

bool ParseHexColor(std::string_view hex, Color& out)
{
    if (hex.empty() || hex.front() != '#')
        return false;
    hex.remove_prefix(1);
    const bool shortForm = hex.size() == 3 || hex.size() == 4;
    if (!shortForm && hex.size() != 6 && hex.size() != 8)
        return false;
    // Alpha starts at 1 and stays there when the string has only three channels.
    float ch[4] = {1, 1, 1, 1};
    const std::size_t step = shortForm ? 1 : 2;
    for (std::size_t i = 0; i * step < hex.size(); ++i)
    {
        int hi = HexDigit(hex[i * step]);
        // The short form doubles its digit: in "#f80" the 8 becomes 8 * 16 + 8 = 136, or about
        // 0.533.
        int lo = shortForm ? hi : HexDigit(hex[i * step + 1]);
        if (hi < 0 || lo < 0)
            return false;
        ch[i] = static_cast<float>(hi * 16 + lo) / 255.0f;
    }
    // Written only once every digit has parsed, so a failure leaves the caller's colour untouched.
    out = {ch[0], ch[1], ch[2], ch[3]};
    return true;
}

bool NamedColor(std::string_view name, Color& out)
{
    struct Named
    {
        const char* name;
        Color color;
    };
    static const Named kNames[] = {
        {"black", {0, 0, 0, 1}},
        {"blue", {0, 0, 1, 1}},
        {"brown", {0.647f, 0.165f, 0.165f, 1}},
        {"cyan", {0, 1, 1, 1}},
        {"darkblue", {0, 0, 0.627f, 1}},
        {"gray", {0.502f, 0.502f, 0.502f, 1}},
        {"grey", {0.502f, 0.502f, 0.502f, 1}},
        {"green", {0, 0.502f, 0, 1}},
        {"lightblue", {0.678f, 0.847f, 0.902f, 1}},
        {"lime", {0, 1, 0, 1}},
        {"magenta", {1, 0, 1, 1}},
        {"maroon", {0.502f, 0, 0, 1}},
        {"navy", {0, 0, 0.502f, 1}},
        {"olive", {0.502f, 0.502f, 0, 1}},
        {"orange", {1, 0.647f, 0, 1}},
        {"purple", {0.502f, 0, 0.502f, 1}},
        {"red", {1, 0, 0, 1}},
        {"silver", {0.753f, 0.753f, 0.753f, 1}},
        {"teal", {0, 0.502f, 0.502f, 1}},
        {"white", {1, 1, 1, 1}},
        {"yellow", {1, 1, 0, 1}},
    };
    // The table is in lower case, so lowering the name makes the match ignore case.
    std::string lname = Lower(name);
    for (const Named& n : kNames)
        if (lname == n.name)
        {
            out = n.color;
            return true;
        }
    return false;
}

std::vector<TextRun> ParseRichText(std::string_view text)
{
    std::vector<TextRun> runs;
    std::vector<OpenTag> open;
    std::string pending;
    // Must run before the open tags change, since the style is taken from them at this moment.
    auto flush = [&]
    {
        if (pending.empty())
            return;
        TextRun run = StyleOf(open);
        run.text = std::move(pending);
        pending.clear();
        // Equal neighbours are merged, so "a<b></b>b" yields the single run "ab".
        if (!runs.empty() && runs.back().color == run.color && runs.back().bold == run.bold &&
            runs.back().italic == run.italic && runs.back().size == run.size)
            runs.back().text += run.text;
        else
            runs.push_back(std::move(run));
    };

    std::size_t i = 0;
    while (i < text.size())
    {
        if (text[i] == '<')
        {
            std::size_t close = text.find('>', i + 1);
            std::size_t nextOpen = text.find('<', i + 1);
            // Another '<' before the '>' means this one opens no tag: in "a < b <i>c</i>" the
            // first stays literal and the scan still finds the italic tag.
            if (close != std::string_view::npos && (nextOpen == std::string_view::npos || close < nextOpen))
            {
                if (auto tag = ReadTag(text.substr(i + 1, close - i - 1)))
                {
                    if (!tag->closing)
                    {
                        flush();
                        open.push_back({tag->kind, tag->color, tag->size});
                        i = close + 1;
                        continue;
                    }
                    auto match =
                        std::find_if(open.rbegin(), open.rend(), [&](const OpenTag& t) { return t.kind == tag->kind; });
                    if (match != open.rend())
                    {
                        flush();
                        // The reverse iterator converts to the matched tag itself, which goes
                        // together with everything opened after it. With bold, italic and size
                        // open, closing italic leaves only bold.
                        open.erase(std::next(match).base(), open.end());
                        i = close + 1;
                        continue;
                    }
                }
            }
        }
        // Unknown tags and closing tags without a match arrive here too. Just the '<' is copied,
        // and the rest is scanned as ordinary text.
        pending += text[i];
        ++i;
    }
    flush();
    return runs;
}

std::string StripRichText(std::string_view text)
{
    std::string out;
    for (const TextRun& run : ParseRichText(text))
        out += run.text;
    return out;
}
} // namespace engine
