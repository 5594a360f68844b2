/*
 * Maps a ground name and puddle depth to tyre grip, sink radius and mud gathering. The functions
 * are pure: the caller keeps the wheel's state and passes it in again each time.
 */
#include "vehicles/TyreGrip.h"

#include <algorithm>

#include "engine/math/Mathf.h"

namespace TyreGrip
{
namespace
{
// The search is case-sensitive and matches anywhere in the name.
bool Has(const std::string& ground, const char* word) { return ground.find(word) != std::string::npos; }
} // namespace

Grip For(const std::string& ground, float puddle, float radiusMud)
{
    const float p = puddle * 0.125f;
    if (Has(ground, "Mud"))
        return {0.5f, 0.25f, 0.85f, true};
    // A puddle of 4 gives p 0.5, so wet dirt grips 0.7 forward and 0.5 sideways.
    if (Has(ground, "Dirt"))
        return puddle > 1.0f ? Grip{std::clamp(p, 0.7f, 1.0f), std::clamp(p, 0.5f, 1.0f), 0.9f * radiusMud, true}
                             : Grip{1.0f, 1.0f, radiusMud, true};
    if (Has(ground, "Grass"))
        return puddle > 1.0f ? Grip{std::clamp(p, 0.5f, 0.9f), std::clamp(p, 0.15f, 0.9f), radiusMud, true}
                             : Grip{0.65f, 0.5f, radiusMud, true};
    return {1.0f, 1.0f, radiusMud, false};
}

MudShell ShellFor(const std::string& ground, float puddle, float mudScaleMin, float mudScaleMax)
{
    if (Has(ground, "Mud"))
        return {mudScaleMax, 0.0f, true};
    if (Has(ground, "Dirt"))
        return {puddle > 1.0f ? mudScaleMin + 0.1f : 0.0f, 0.1f, false};
    return {mudScaleMin, 1.0f, false};
}

bool LaysTrack(float slipSum, float minSlip, bool hasShells, float mudScale, float mudScaleMin)
{
    // The shell scale counts only when the wheel has shells.
    return slipSum > minSlip || (hasShells && mudScale > mudScaleMin);
}

float EaseRadius(float radius, float target, float deltaTime)
{
    // A 0.02 s frame closes 3% of the gap; the clamp prevents overshoot.
    return radius + (target - radius) * engine::Mathf::Clamp01(1.5f * deltaTime);
}
} // namespace TyreGrip
