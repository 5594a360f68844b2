#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

namespace engine
{
/// What a recording's first line holds besides the input: enough to run the same session again.
struct RecordedSession
{
    std::string map;
    std::uint32_t seed = 0;
    /// Every frame's seconds; 0 when the frames ran at their own times and each frame's time is recorded.
    float frameTime = 0.0f;

    bool perFrameTimes() const { return !(frameTime > 0.0f); }

    /// The line {"session": {...}}.
    nlohmann::json ToJson() const;
    /// The session of a first line; nullopt (error set) when the line is not one or is malformed.
    static std::optional<RecordedSession> FromJson(const nlohmann::json& line, std::string& error);
};
} // namespace engine
