/*
 * Turns 32-bit draws from one process-wide state into floats, whole numbers and points. Every draw
 * passes through Next, which prefers an injected source over the built-in engine, so one seed or
 * one source steers all the results here. The shaped methods build on value and Range, so a single
 * call may take several draws.
 */
#include "engine/text/Random.h"

#include <limits>
#include <random>

#include "engine/text/Guid.h"

namespace engine
{
namespace
{
struct State
{
    std::mt19937 engine{std::random_device{}()};
    std::function<std::uint32_t()> source;
};

// Built on first use, so a static initialiser elsewhere can already draw or seed.
State& GetState()
{
    static State state;
    return state;
}
} // namespace

std::uint32_t Random::Next()
{
    State& s = GetState();
    return s.source ? s.source() : static_cast<std::uint32_t>(s.engine());
}

void Random::InitState(std::uint32_t seed)
{
    State& s = GetState();
    s.engine.seed(seed);
    // Next would go on preferring an injected source and the new seed would have no effect.
    s.source = nullptr;
}

void Random::SeedAll(std::uint32_t seed)
{
    InitState(seed);
    SeedGuids(seed);
}

void Random::SetSource(std::function<std::uint32_t()> source) { GetState().source = std::move(source); }

float Random::value()
{
    // Divided as double because the largest draw has no exact float; that draw then gives exactly
    // 1.
    return static_cast<float>(static_cast<double>(Next()) / std::numeric_limits<std::uint32_t>::max());
}

float Random::Range(float min, float max)
{
    float v = min + (max - min) * value();
    // The product can round one step past an end.
    float lo = min < max ? min : max;
    float hi = min < max ? max : min;
    return v < lo ? lo : (v > hi ? hi : v);
}

int Random::Range(int min, int max)
{
    if (max <= min)
        return min;
    // Widened first, since max - min can overflow an int, as from -2000000000 to 2000000000.
    std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(max) - min);
    // Multiply-shift maps 32 random bits onto the span without a modulo.
    std::uint64_t offset = (static_cast<std::uint64_t>(Next()) * span) >> 32;
    // For Range(0, 10) a draw of 2^31 gives offset 5, and the largest draw gives 9, so max is
    // never reached.
    return static_cast<int>(static_cast<std::int64_t>(min) + static_cast<std::int64_t>(offset));
}

// Rejection sampling; an injected source that keeps missing gets a clamped point instead of a hang.
constexpr int kTries = 64;

Vector2 Random::insideUnitCircle()
{
    Vector2 p;
    for (int i = 0; i < kTries; ++i)
    {
        p = Vector2(Range(-1.0f, 1.0f), Range(-1.0f, 1.0f));
        if (p.sqrMagnitude() <= 1.0f)
            return p;
    }
    return p.normalized();
}

Vector3 Random::insideUnitSphere()
{
    Vector3 p;
    for (int i = 0; i < kTries; ++i)
    {
        p = Vector3(Range(-1.0f, 1.0f), Range(-1.0f, 1.0f), Range(-1.0f, 1.0f));
        if (p.sqrMagnitude() <= 1.0f)
            return p;
    }
    return p.normalized();
}

Vector3 Random::onUnitSphere()
{
    for (int i = 0; i < kTries; ++i)
    {
        Vector3 p = insideUnitSphere();
        float m = p.magnitude();
        // Dividing by a length near zero would lose the direction, so such a point is drawn again.
        if (m > 1e-4f)
            return p / m;
    }
    return Vector3::up();
}
} // namespace engine
