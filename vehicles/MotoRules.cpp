#include "vehicles/MotoRules.h"

#include <cmath>

#include "engine/math/Mathf.h"

using engine::Mathf;

namespace MotoRules
{
GearState GearFromSpeed(float speedMs, int numOfGears)
{
    GearState s;
    if (numOfGears <= 0)
        return s;
    const float n = static_cast<float>(numOfGears);
    // Adding n makes standstill gear 1: with 5 gears, 12 m/s gives 17 / 5 = 3.4, so gear 3 at 0.4.
    // Past the last gear the ratio stays at 1.
    const float position = (speedMs + n) / n;
    s.gear = Mathf::Clamp(static_cast<int>(std::floor(position)), 0, numOfGears);
    s.ratio = Mathf::Clamp01(position - static_cast<float>(s.gear));
    return s;
}

float UpdateAxis(float axis, float x, float sensitivity, float returnRate, float dt)
{
    if (x != 0.0f)
        return Mathf::Clamp(axis + x * sensitivity * dt, -1.0f, 1.0f);
    return Mathf::MoveTowards(axis, 0.0f, returnRate * dt);
}

float SidewaysKeep(float staticFriction, float dynamicFriction)
{
    const float sum = staticFriction + dynamicFriction;
    // The pair (1, 1) keeps half the slide; a sum of 1 or less keeps it all, so there is no grip.
    return sum > 0.0f ? Mathf::Clamp01(1.0f / sum) : 1.0f;
}

float TurnLean(float speedMs, float leanCurveValue) { return -Mathf::Clamp01(0.1f * speedMs) * leanCurveValue; }

// 0.5 is the cosine of 60 degrees, so a greater tilt counts as fallen.
bool HasFallen(float upDotWorldUp) { return upDotWorldUp < 0.5f; }
} // namespace MotoRules
