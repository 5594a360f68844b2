#pragma once
#include <exception>
#include <string>

#include "engine/reflect/JsonText.h"
#include "engine/reflect/TypeInfo.h"
#include "engine/runtime/Log.h"

namespace engine
{
/// Reflected records to and from JSON text. Bad text gets one log line and leaves the defaults.
class JsonUtility
{
  public:
    template <class T> static std::string ToJson(const T& value, bool pretty = false)
    {
        try
        {
            return engine::ToJson(value).dump(pretty ? 4 : -1, ' ', false, Json::error_handler_t::replace);
        }
        catch (const std::exception& e)
        {
            Log::Error(std::string("Cannot write a record as JSON: ") + e.what());
            return "{}";
        }
    }

    /// A fresh T with the fields the text gives.
    template <class T> static T FromJson(const std::string& text)
    {
        T value{};
        FromJsonOverwrite(text, value);
        return value;
    }

    /// Reads the fields the text gives onto value; the others keep what they hold.
    template <class T> static void FromJsonOverwrite(const std::string& text, T& value)
    {
        Json json;
        std::string error;
        if (!JsonText::Parse(text, json, error))
        {
            Log::Warning("Not valid JSON (" + error + "), the record keeps its values: " + Preview(text));
            return;
        }
        ReadContext ctx;
        ctx.file = "(json text)";
        engine::FromJson(json, value, ctx);
    }

  private:
    static std::string Preview(const std::string& text)
    {
        return text.size() <= 80 ? "\"" + text + "\"" : "\"" + text.substr(0, 80) + "...\"";
    }
};
} // namespace engine
