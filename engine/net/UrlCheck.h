#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace engine
{
/// An address the game may fetch: trimmed of surrounding blanks, http or https only, with a host and no
/// blanks or control characters inside. Empty when the text is not such an address.
std::optional<std::string> CheckedHttpUrl(std::string_view text);

/// Lower-case hex SHA-256 of a text (cache folder names derived from an address).
std::string Sha256Hex(std::string_view text);
} // namespace engine
