#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

/// The command line of the game executable.
struct GameOptions
{
    std::string map; ///< empty: the menu opens
    bool headless = false;
    long frames = -1; ///< -1: until the player quits
    float fixedDt = 0.0f;
    std::optional<std::uint32_t> seed;
    std::string dataDir;
    std::string logFile;
    std::string screenshot;
    std::string record;
    std::string replay;
    /// Tests only: each frame's seconds in place of the wall clock, as a machine of uneven speed would give.
    std::function<float(long frame)> frameClock;

    /// Nullopt on an unknown option or a bad value.
    static std::optional<GameOptions> Parse(int argc, char** argv);
    static const char* Usage();
};
