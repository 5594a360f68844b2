/*
 * Converts floats to and from text with to_chars and from_chars, which ignore the locale, so a
 * comma-decimal system reads and writes the same text.
 */
#include "engine/text/FloatText.h"

#include <charconv>

namespace engine
{
std::string ShortestFloat(float value)
{
    char buf[32];
    auto r = std::to_chars(buf, buf + sizeof buf, value);
    return std::string(buf, r.ptr);
}

bool ParseFloat(std::string_view text, float& out)
{
    auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string_view::npos)
        return false;
    text = text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
    // from_chars takes no leading '+', so it is dropped here; the inner test stops "+-1" from
    // passing as -1.
    if (text[0] == '+')
    {
        text.remove_prefix(1);
        if (text.empty() || text[0] == '-')
            return false;
    }
    float value = 0.0f;
    auto r = std::from_chars(text.data(), text.data() + text.size(), value);
    // The end check refuses trailing text such as "1.5x", and out keeps its old value on failure.
    if (r.ec != std::errc() || r.ptr != text.data() + text.size())
        return false;
    out = value;
    return true;
}
} // namespace engine
