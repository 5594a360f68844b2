#pragma once
#include "engine/reflect/TypeInfo.h"

namespace engine
{
/// Tyre grip against slip, as a multiple of the wheel's load: rises from 0 to (extremumSlip, extremumValue)
/// and eases to (asymptoteSlip, asymptoteValue), flat beyond; stiffness scales the whole curve.
struct WheelFrictionCurve
{
    float extremumSlip = 0.4f;
    float extremumValue = 1.0f;
    float asymptoteSlip = 0.8f;
    float asymptoteValue = 0.5f;
    float stiffness = 1.0f;
    static void Reflect(TypeInfo<WheelFrictionCurve>& type);

    /// Grip coefficient at a slip magnitude (stiffness included).
    float Evaluate(float slip) const;
    /// Slope of the curve at zero slip (stiffness included).
    float InitialSlope() const;
};
} // namespace engine
