/*
 * Parses JSON text into a document while capping how deeply it nests. The library's parser sends
 * events to a builder, which counts open objects and arrays and forwards each event to the
 * library's own DOM builder. A refused event stops the parse, and JsonText::Parse then turns the
 * builder's state into one error text.
 */
#include "engine/reflect/JsonText.h"

#include <exception>

namespace engine
{
namespace
{
/// Builds the document like the library's own parser and stops at the first value too deep.
class DepthLimitedBuilder
{
  public:
    using Json = nlohmann::json;
    using Dom = nlohmann::detail::json_sax_dom_parser<Json>;

    explicit DepthLimitedBuilder(Json& out) : dom_(out, false) {}

    bool null() { return dom_.null(); }
    bool boolean(bool v) { return dom_.boolean(v); }
    bool number_integer(Json::number_integer_t v) { return dom_.number_integer(v); }
    bool number_unsigned(Json::number_unsigned_t v) { return dom_.number_unsigned(v); }
    bool number_float(Json::number_float_t v, const Json::string_t& s) { return dom_.number_float(v, s); }
    bool string(Json::string_t& v) { return dom_.string(v); }
    bool binary(Json::binary_t& v) { return dom_.binary(v); }
    bool key(Json::string_t& v) { return dom_.key(v); }
    // Enter runs first, so a level past the limit never reaches the DOM.
    bool start_object(std::size_t n) { return Enter() && dom_.start_object(n); }
    bool start_array(std::size_t n) { return Enter() && dom_.start_array(n); }
    bool end_object()
    {
        --depth_;
        return dom_.end_object();
    }
    bool end_array()
    {
        --depth_;
        return dom_.end_array();
    }
    template <class Exception> bool parse_error(std::size_t, const std::string&, const Exception& ex)
    {
        error_ = ex.what();
        return false;
    }

    const std::string& error() const { return error_; }
    bool tooDeep() const { return tooDeep_; }

  private:
    bool Enter()
    {
        // Closing a container gives its level back, so only nesting counts: [[],[]] peaks at 2.
        // Exactly kMaxDepth levels still pass.
        if (++depth_ <= JsonText::kMaxDepth)
            return true;
        tooDeep_ = true;
        return false;
    }

    Dom dom_;
    int depth_ = 0;
    bool tooDeep_ = false;
    std::string error_;
};
} // namespace

bool JsonText::Parse(std::string_view text, nlohmann::json& out, std::string& error, bool comments)
{
    out = nlohmann::json();
    DepthLimitedBuilder builder(out);
    bool ok = false;
    try
    {
        // The true asks for strict parsing: text left after the first value is an error.
        ok = nlohmann::json::sax_parse(text, &builder, nlohmann::json::input_format_t::json, true, comments);
    }
    catch (const std::exception& e)
    {
        builder.parse_error(0, std::string(), e);
    }
    if (ok)
        return true;
    // Depth is tested first because a stop by Enter records no parser message.
    error = builder.tooDeep()         ? "nested deeper than " + std::to_string(kMaxDepth) + " levels"
            : builder.error().empty() ? std::string("not JSON")
                                      : builder.error();
    // Clears the partly built document, so a failed parse always leaves null in out.
    out = nlohmann::json();
    return false;
}
} // namespace engine
