/*
 * Gathers stateless scalar helpers for clamping, blending, wrapping and rounding. The angle
 * functions build on Repeat through DeltaAngle, which finds the short way round, and then reuse
 * the plain versions on an unwrapped target. Their results may therefore lie outside 0..360.
 */
#pragma once
#include <algorithm>
#include <cmath>
#include <cstdint>

namespace engine
{
/// Scalar helpers with the game's conventions (degrees for angles, clamped lerps).
struct Mathf
{
    static constexpr float PI = 3.14159265358979323846f;
    static constexpr float Deg2Rad = PI / 180.0f;
    static constexpr float Rad2Deg = 180.0f / PI;
    // The smallest normal float, not the gap between 1 and the next float, so it is far too small
    // as a general tolerance.
    static constexpr float Epsilon = 1.17549435e-38f;
    static constexpr float Infinity = INFINITY;

    static float Clamp(float v, float lo, float hi) { return v < lo ? lo : (v > hi ? hi : v); }
    static int Clamp(int v, int lo, int hi) { return v < lo ? lo : (v > hi ? hi : v); }
    static float Clamp01(float v) { return Clamp(v, 0.0f, 1.0f); }
    static float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
    static float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
    // Equal ends would divide by zero, so they give 0 whatever v is.
    static float InverseLerp(float a, float b, float v) { return a != b ? Clamp01((v - a) / (b - a)) : 0.0f; }
    // Zero counts as positive here.
    static float Sign(float v) { return v >= 0.0f ? 1.0f : -1.0f; }
    static float Abs(float v) { return std::fabs(v); }
    static float Min(float a, float b) { return a < b ? a : b; }
    static float Max(float a, float b) { return a > b ? a : b; }
    static float Sqrt(float v) { return std::sqrt(v); }
    static bool Approximately(float a, float b)
    {
        // The tolerance grows with the larger magnitude, about 1 at a million; the floor lets two
        // zeros pass the strict comparison.
        return std::fabs(b - a) < std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), Epsilon * 8.0f);
    }
    /// Wraps t into [0, length).
    static float Repeat(float t, float length) { return Clamp(t - std::floor(t / length) * length, 0.0f, length); }
    static float PingPong(float t, float length)
    {
        // Folds a double-length cycle back on itself: with length 3, t = 4 stays 4 and gives 3 -
        // |4 - 3| = 2.
        t = Repeat(t, length * 2.0f);
        return length - std::fabs(t - length);
    }
    /// Shortest signed difference between two angles in degrees, in [-180, 180].
    static float DeltaAngle(float current, float target)
    {
        // From 350 to 10 the difference of -340 wraps to 20; from 0 to 190 it is 190, which
        // becomes -170 below.
        float d = Repeat(target - current, 360.0f);
        if (d > 180.0f)
            d -= 360.0f;
        return d;
    }
    static float LerpAngle(float a, float b, float t) { return a + DeltaAngle(a, b) * Clamp01(t); }
    static float MoveTowards(float current, float target, float maxDelta)
    {
        // Returning the target itself prevents overshoot. A negative maxDelta fails this test and
        // moves the value away from the target.
        if (std::fabs(target - current) <= maxDelta)
            return target;
        return current + Sign(target - current) * maxDelta;
    }
    static float MoveTowardsAngle(float current, float target, float maxDelta)
    {
        float d = DeltaAngle(current, target);
        if (-maxDelta < d && d < maxDelta)
            return target;
        // Aiming at current + d keeps the short way round: from 350 towards 10 by 5 it heads for
        // 370 and returns 355.
        return MoveTowards(current, current + d, maxDelta);
    }
    static float SmoothStep(float from, float to, float t)
    {
        t = Clamp01(t);
        // The curve 3t² - 2t³ has zero slope at both ends; t = 0.25 becomes 0.15625.
        t = -2.0f * t * t * t + 3.0f * t * t;
        return to * t + from * (1.0f - t);
    }
    /// Critically damped spring toward target; velocity is carried between calls.
    static float SmoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime,
                            float maxSpeed = Infinity);
    static float SmoothDampAngle(float current, float target, float& velocity, float smoothTime, float deltaTime,
                                 float maxSpeed = Infinity)
    {
        // Moves the target to its nearest equivalent angle, so 350 to 10 is damped towards 370
        // instead of back through 180.
        target = current + DeltaAngle(current, target);
        return SmoothDamp(current, target, velocity, smoothTime, deltaTime, maxSpeed);
    }
    /// Half-to-even rounding, as the game's money and percentages need (never std::round).
    static float Round(float v) { return std::nearbyint(v); } // default FP mode: ties to even
    static double Round(double v) { return std::nearbyint(v); }
    static int RoundToInt(float v) { return static_cast<int>(Round(v)); }
    // Rounds down for negatives too: -0.5 gives -1, where a bare cast would give 0.
    static int FloorToInt(float v) { return static_cast<int>(std::floor(v)); }
    static int CeilToInt(float v) { return static_cast<int>(std::ceil(v)); }
    // Clearing the lowest set bit leaves nothing for a power of two: 8 & 7 is 0, but 6 & 5 is 4.
    // The first test rejects zero and negatives.
    static bool IsPowerOfTwo(int v) { return v > 0 && (v & (v - 1)) == 0; }
    static float PerlinNoise(float x, float y);
};
} // namespace engine
