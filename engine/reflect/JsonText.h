#pragma once
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace engine
{
/// JSON text to a document in one pass. Nesting beyond kMaxDepth is refused while parsing, so no later walk
/// over a document (a reader, a dump, a copy) can run out of stack on a hostile file.
class JsonText
{
  public:
    static constexpr int kMaxDepth = 128;

    /// False, with the reason and the byte where it was found, when the text is not one JSON value or
    /// nests too deep; out is then left empty. Comments are allowed only where asked (content files).
    static bool Parse(std::string_view text, nlohmann::json& out, std::string& error, bool comments = false);
};
} // namespace engine
