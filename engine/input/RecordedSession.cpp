/*
 * Converts a recorded session to and from the JSON object that heads a recording. In memory a
 * frame time of zero stands for the text "recorded" in the file, and any positive value is written
 * as the number itself. Reading checks each field before taking it and stops at the first bad one
 * with a message in error.
 */
#include "engine/input/RecordedSession.h"

#include <limits>

namespace engine
{
nlohmann::json RecordedSession::ToJson() const
{
    nlohmann::json s = {{"map", map}, {"seed", seed}};
    if (perFrameTimes())
        s["frameTime"] = "recorded";
    else
        s["frameTime"] = frameTime;
    return {{"session", s}};
}

std::optional<RecordedSession> RecordedSession::FromJson(const nlohmann::json& line, std::string& error)
{
    if (!line.is_object() || !line.contains("session"))
    {
        error = "no session";
        return std::nullopt;
    }
    const nlohmann::json& s = line["session"];
    RecordedSession out;
    if (!s.is_object() || !s.contains("map") || !s["map"].is_string())
    {
        error = "the session names no map";
        return std::nullopt;
    }
    out.map = s["map"].get<std::string>();
    // The limit is tested on 64 bits, because a direct 32-bit read would wrap 4294967296 to seed
    // 0.
    if (!s.contains("seed") || !s["seed"].is_number_unsigned() ||
        s["seed"].get<std::uint64_t>() > std::numeric_limits<std::uint32_t>::max())
    {
        error = "the session's seed is not a whole number from 0 to 4294967295";
        return std::nullopt;
    }
    out.seed = s["seed"].get<std::uint32_t>();
    // A missing key becomes a null value, which fails both tests below and ends in the same error.
    const nlohmann::json& ft = s.contains("frameTime") ? s["frameTime"] : nlohmann::json();
    if (ft.is_string() && ft.get<std::string>() == "recorded")
        out.frameTime = 0.0f;
    else if (ft.is_number() && ft.get<double>() > 0.0 && ft.get<double>() <= 1.0)
        out.frameTime = ft.get<float>();
    else
    {
        error = "the session's frame time is neither \"recorded\" nor seconds from 0 to 1";
        return std::nullopt;
    }
    return out;
}
} // namespace engine
