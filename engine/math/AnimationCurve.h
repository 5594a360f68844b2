#pragma once
#include <vector>

#include "engine/reflect/TypeInfo.h"

namespace engine
{
/// One point of a curve.
struct Keyframe
{
    float time = 0.0f;
    float value = 0.0f;
    static void Reflect(TypeInfo<Keyframe>& type);
};

/// A curve through keyframes, straight between them and flat beyond the ends (content: {"keys": [...]}).
/// Keys are taken in time order; an empty curve reads 0.
struct AnimationCurve
{
    std::vector<Keyframe> keys;

    static void Reflect(TypeInfo<AnimationCurve>& type);
    float Evaluate(float time) const;
    /// A straight line from (t0, v0) to (t1, v1).
    static AnimationCurve Linear(float t0, float v0, float t1, float v1) { return {{{t0, v0}, {t1, v1}}}; }
};
} // namespace engine
