/*
 * Walks the arguments once and fills a GameOptions, giving up on the first one it cannot accept,
 * with no partial result. An option that takes a value consumes the next argument inside its own
 * condition; numeric text is then converted and range-checked.
 */
#include "app/GameOptions.h"

#include <cerrno>
#include <cstdlib>
#include <limits>

std::optional<GameOptions> GameOptions::Parse(int argc, char** argv)
{
    GameOptions o;
    for (int i = 1; i < argc; ++i)
    {
        std::string a = argv[i];
        // Moves i forward only when another argument exists. Otherwise the && fails, no later
        // branch matches the name, and the final else refuses the command line.
        auto value = [&](std::string& out)
        {
            if (i + 1 >= argc)
                return false;
            out = argv[++i];
            return true;
        };
        std::string v;
        if (a == "--headless")
            o.headless = true;
        else if (a == "--map" && value(o.map))
            ;
        else if (a == "--data-dir" && value(o.dataDir))
            ;
        else if (a == "--log" && value(o.logFile))
            ;
        else if (a == "--screenshot" && value(o.screenshot))
            ;
        else if (a == "--record" && value(o.record))
            ;
        else if (a == "--replay" && value(o.replay))
            ;
        else if (a == "--frames" && value(v))
        {
            char* end = nullptr;
            o.frames = std::strtol(v.c_str(), &end, 10);
            // A non-zero *end means text was left over, as in "12x".
            if (!end || *end || o.frames < 0)
                return std::nullopt;
        }
        else if (a == "--fixed-dt" && value(v))
        {
            char* end = nullptr;
            o.fixedDt = std::strtof(v.c_str(), &end);
            // Written as !(x > 0) so that NaN is refused too; x <= 0 would let it pass.
            if (!end || *end || !(o.fixedDt > 0.0f) || o.fixedDt > 1.0f)
                return std::nullopt;
        }
        else if (a == "--seed" && value(v))
        {
            char* end = nullptr;
            // strtoull sets errno on overflow but does not clear it on success, so an old ERANGE
            // would refuse a good seed.
            errno = 0;
            const unsigned long long n = std::strtoull(v.c_str(), &end, 10);
            // strtoull accepts a minus sign and wraps the result, hence the test of the first
            // character. 4294967295 is the largest seed; 4294967296 converts but is refused.
            if (v.empty() || v[0] == '-' || !end || *end || errno == ERANGE ||
                n > std::numeric_limits<std::uint32_t>::max())
                return std::nullopt;
            o.seed = static_cast<std::uint32_t>(n);
        }
        else
            return std::nullopt;
    }
    return o;
}

const char* GameOptions::Usage()
{
    return "usage: lavoura [--map NAME] [--headless] [--frames N] [--fixed-dt S] [--seed N] [--data-dir DIR]\n"
           "               [--log FILE] [--screenshot FILE] [--record FILE] [--replay FILE]\n";
}
