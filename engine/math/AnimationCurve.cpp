/*
 * Samples a keyframe curve by scanning for the first key at or after the time and blending from
 * the key before it.
 */
#include "engine/math/AnimationCurve.h"

namespace engine
{
void Keyframe::Reflect(TypeInfo<Keyframe>& type)
{
    type.Field("time", &Keyframe::time).Field("value", &Keyframe::value);
}

void AnimationCurve::Reflect(TypeInfo<AnimationCurve>& type) { type.Field("keys", &AnimationCurve::keys); }

float AnimationCurve::Evaluate(float time) const
{
    if (keys.empty())
        return 0.0f;
    if (time <= keys.front().time)
        return keys.front().value;
    for (std::size_t i = 1; i < keys.size(); ++i)
    {
        const Keyframe& a = keys[i - 1];
        const Keyframe& b = keys[i];
        if (time <= b.time)
        {
            float span = b.time - a.time;
            // Keys (0, 0) and (2, 10) at time 0.5 give 0 + 10 * 0.5 / 2 = 2.5.
            return span > 0.0f ? a.value + (b.value - a.value) * (time - a.time) / span : b.value;
        }
    }
    return keys.back().value;
}
} // namespace engine
