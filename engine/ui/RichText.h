#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Color.h"

namespace engine
{
/// A stretch of text with one style, after the tags are taken out.
struct TextRun
{
    std::string text;
    std::optional<Color> color; ///< unset: the element's own colour
    bool bold = false;
    bool italic = false;
    int size = 0; ///< 0: the element's own font size
    bool operator==(const TextRun&) const = default;
};

/// Parses <color=name|#rgb[a]>, <b>, <i> and <size=n> with their closing tags; tags left open close at the
/// end; a closing tag that does not match the innermost open tag closes up to its match; anything that is
/// not one of these tags (or is malformed) stays as literal text.
std::vector<TextRun> ParseRichText(std::string_view text);
/// The text without its tags.
std::string StripRichText(std::string_view text);
/// Colour names understood by <color=...>; false for an unknown name.
bool NamedColor(std::string_view name, Color& out);
/// "#rgb", "#rgba", "#rrggbb" or "#rrggbbaa".
bool ParseHexColor(std::string_view hex, Color& out);
} // namespace engine
