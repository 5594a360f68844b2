/*
 * Turns tyre slip into a grip coefficient with two joined curve pieces and a flat tail, and
 * derives the slope at zero slip from the first piece.
 */
#include "engine/physics/WheelFrictionCurve.h"

#include <algorithm>

namespace engine
{
void WheelFrictionCurve::Reflect(TypeInfo<WheelFrictionCurve>& type)
{
    type.Field("extremumSlip", &WheelFrictionCurve::extremumSlip)
        .Field("extremumValue", &WheelFrictionCurve::extremumValue)
        .Field("asymptoteSlip", &WheelFrictionCurve::asymptoteSlip)
        .Field("asymptoteValue", &WheelFrictionCurve::asymptoteValue)
        .Field("stiffness", &WheelFrictionCurve::stiffness);
}

float WheelFrictionCurve::Evaluate(float slip) const
{
    float s = std::max(0.0f, slip);
    // These floors keep both divisions below away from zero and the asymptote beyond the extremum.
    float es = std::max(extremumSlip, 1e-4f);
    float as = std::max(asymptoteSlip, es + 1e-4f);
    float value;
    if (s <= es)
    {
        float t = s / es;
        value = extremumValue * t * (2.0f - t); // zero slope at the extremum
    }
    else if (s < as)
    {
        // Smoothstep, flat at both ends: with the defaults, slip 0.6 gives t = 0.5 and a grip of
        // 0.75.
        float t = (s - es) / (as - es);
        value = extremumValue + (asymptoteValue - extremumValue) * t * t * (3.0f - 2.0f * t);
    }
    else
        value = asymptoteValue;
    return std::max(0.0f, value * stiffness);
}

float WheelFrictionCurve::InitialSlope() const
{
    // The rising piece has slope 2 * extremumValue / extremumSlip at zero; the defaults give 2 /
    // 0.4 = 5.
    return std::max(0.0f, 2.0f * extremumValue / std::max(extremumSlip, 1e-4f) * stiffness);
}
} // namespace engine
