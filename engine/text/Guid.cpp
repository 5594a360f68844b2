/*
 * Makes random GUID strings from one process-wide state, a random engine plus an optional
 * replacement source. NewGuid asks the source first and draws from the engine only when none is
 * set. SeedGuids makes the sequence repeatable and also drops the source, so a custom source has
 * to be set after seeding.
 */
#include "engine/text/Guid.h"

#include <cstdint>
#include <random>

namespace engine
{
namespace
{
struct GuidState
{
    std::mt19937_64 engine{[]
                           {
                               std::random_device device;
                               std::seed_seq seq{device(), device(), device(), device()};
                               return std::mt19937_64(seq);
                           }()};
    std::function<std::string()> source;
};

GuidState& GetState()
{
    static GuidState state;
    return state;
}
} // namespace

std::string NewGuid()
{
    GuidState& s = GetState();
    if (s.source)
        return s.source();
    std::uint8_t bytes[16];
    for (int i = 0; i < 16; i += 8)
    {
        std::uint64_t v = s.engine();
        // Taking the low byte first by shifting, not by copying memory, gives the same text for a
        // seed whatever the host's byte order.
        for (int b = 0; b < 8; ++b)
            bytes[i + b] = static_cast<std::uint8_t>(v >> (8 * b));
    }
    // Keeps the low four bits: 0xAB becomes 0x4B.
    bytes[6] = static_cast<std::uint8_t>((bytes[6] & 0x0F) | 0x40); // version 4
    bytes[8] = static_cast<std::uint8_t>((bytes[8] & 0x3F) | 0x80); // RFC 4122 variant
    static const char* const kHex = "0123456789abcdef";
    std::string out;
    out.reserve(36);
    for (int i = 0; i < 16; ++i)
    {
        // Hyphens before these bytes give the 8-4-4-4-12 grouping.
        if (i == 4 || i == 6 || i == 8 || i == 10)
            out += '-';
        out += kHex[bytes[i] >> 4];
        out += kHex[bytes[i] & 0x0F];
    }
    return out;
}

void SetGuidSource(std::function<std::string()> source) { GetState().source = std::move(source); }

// The engine is left alone and continues from where it stood.
void ResetGuidSource() { GetState().source = nullptr; }

void SeedGuids(std::uint64_t seed)
{
    GuidState& s = GetState();
    // Mixed with a constant so a seeded run's GUIDs are not the bits of its other random numbers.
    std::seed_seq seq{static_cast<std::uint32_t>(seed), static_cast<std::uint32_t>(seed >> 32), 0x67756964u};
    s.engine.seed(seq);
    s.source = nullptr;
}
} // namespace engine
