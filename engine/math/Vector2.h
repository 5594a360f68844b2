/*
 * Supplies two-component arithmetic as small value operations that return new vectors, apart from
 * the compound assignments and the writable index. Lengths build on sqrMagnitude, and normalized,
 * Distance and MoveTowards build on magnitude. Inputs are not range-checked.
 */
#pragma once
#include "engine/math/Mathf.h"

namespace engine
{
/// Two 32-bit floats; screen points, texture coordinates and ground-plane positions.
struct Vector2
{
    float x = 0.0f;
    float y = 0.0f;

    constexpr Vector2() = default;
    constexpr Vector2(float x_, float y_) : x(x_), y(y_) {}

    static constexpr Vector2 zero() { return {0, 0}; }
    static constexpr Vector2 one() { return {1, 1}; }

    constexpr Vector2 operator+(Vector2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vector2 operator-(Vector2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vector2 operator-() const { return {-x, -y}; }
    constexpr Vector2 operator*(float s) const { return {x * s, y * s}; }
    constexpr Vector2 operator/(float s) const { return {x / s, y / s}; }
    Vector2& operator+=(Vector2 o)
    {
        x += o.x;
        y += o.y;
        return *this;
    }
    Vector2& operator-=(Vector2 o)
    {
        x -= o.x;
        y -= o.y;
        return *this;
    }
    Vector2& operator*=(float s)
    {
        x *= s;
        y *= s;
        return *this;
    }
    constexpr bool operator==(const Vector2&) const = default;
    // Every index other than 0 reads y.
    float operator[](int i) const { return i == 0 ? x : y; }
    float& operator[](int i) { return i == 0 ? x : y; }

    // Enough for comparing lengths, and it saves the square root.
    float sqrMagnitude() const { return x * x + y * y; }
    float magnitude() const { return std::sqrt(sqrMagnitude()); }
    // (3, 4) becomes (0.6, 0.8); a length of 1e-5 or less gives zero instead of a division by
    // almost nothing.
    Vector2 normalized() const
    {
        float m = magnitude();
        return m > 1e-5f ? *this / m : zero();
    }
    static float Dot(Vector2 a, Vector2 b) { return a.x * b.x + a.y * b.y; }
    static float Distance(Vector2 a, Vector2 b) { return (a - b).magnitude(); }
    static Vector2 Lerp(Vector2 a, Vector2 b, float t)
    {
        // Clamping keeps the result between a and b, whatever t is passed.
        t = Mathf::Clamp01(t);
        return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
    }
    static Vector2 Scale(Vector2 a, Vector2 b) { return {a.x * b.x, a.y * b.y}; }
    static Vector2 Min(Vector2 a, Vector2 b) { return {std::min(a.x, b.x), std::min(a.y, b.y)}; }
    static Vector2 Max(Vector2 a, Vector2 b) { return {std::max(a.x, b.x), std::max(a.y, b.y)}; }
    static Vector2 MoveTowards(Vector2 current, Vector2 target, float maxDelta)
    {
        Vector2 d = target - current;
        float m = d.magnitude();
        // Returning the target itself ends the motion exactly, without overshoot. The zero test
        // also guards the division below when maxDelta is negative.
        if (m <= maxDelta || m == 0.0f)
            return target;
        // From (0, 0) towards (10, 0) with maxDelta 3 this gives (3, 0).
        return current + d / m * maxDelta;
    }
};
// Lets the scalar stand on the left as well.
inline constexpr Vector2 operator*(float s, Vector2 v) { return v * s; }
} // namespace engine
