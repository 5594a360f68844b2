/*
 * Supplies three-component arithmetic, geometric helpers and the hash and ordering that let
 * positions serve as container keys. Most operations return new values, with projection, angle and
 * movement helpers built on Dot, Cross and the length methods. Functions that divide by a length
 * usually test for a degenerate vector first, while the plain division operators do not. Equality,
 * hash and order all work on exact floats, so they agree on which keys are the same.
 */
#pragma once
#include <cstddef>
#include <functional>

#include "engine/math/Mathf.h"

namespace engine
{
/// Three 32-bit floats in the left-handed, Y-up, Z-forward world.
struct Vector3
{
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;

    constexpr Vector3() = default;
    constexpr Vector3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}
    // Leaves z at 0.
    constexpr Vector3(float x_, float y_) : x(x_), y(y_), z(0.0f) {}

    static constexpr Vector3 zero() { return {0, 0, 0}; }
    static constexpr Vector3 one() { return {1, 1, 1}; }
    static constexpr Vector3 up() { return {0, 1, 0}; }
    static constexpr Vector3 down() { return {0, -1, 0}; }
    static constexpr Vector3 forward() { return {0, 0, 1}; }
    static constexpr Vector3 back() { return {0, 0, -1}; }
    static constexpr Vector3 right() { return {1, 0, 0}; }
    static constexpr Vector3 left() { return {-1, 0, 0}; }

    constexpr Vector3 operator+(const Vector3& o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr Vector3 operator-(const Vector3& o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr Vector3 operator-() const { return {-x, -y, -z}; }
    constexpr Vector3 operator*(float s) const { return {x * s, y * s, z * s}; }
    constexpr Vector3 operator/(float s) const { return {x / s, y / s, z / s}; }
    Vector3& operator+=(const Vector3& o)
    {
        x += o.x;
        y += o.y;
        z += o.z;
        return *this;
    }
    Vector3& operator-=(const Vector3& o)
    {
        x -= o.x;
        y -= o.y;
        z -= o.z;
        return *this;
    }
    Vector3& operator*=(float s)
    {
        x *= s;
        y *= s;
        z *= s;
        return *this;
    }
    Vector3& operator/=(float s)
    {
        x /= s;
        y /= s;
        z /= s;
        return *this;
    }
    /// Exact comparison: saved dictionaries keyed by position must match bit for bit after a load.
    constexpr bool operator==(const Vector3&) const = default;
    // Index 0 is x and 1 is y; every other value reads z.
    float operator[](int i) const { return i == 0 ? x : (i == 1 ? y : z); }
    float& operator[](int i) { return i == 0 ? x : (i == 1 ? y : z); }

    float sqrMagnitude() const { return x * x + y * y + z * z; }
    float magnitude() const { return std::sqrt(sqrMagnitude()); }
    // Vectors no longer than 1e-5 become zero, so callers can test the result for a missing
    // direction.
    Vector3 normalized() const
    {
        float m = magnitude();
        return m > 1e-5f ? *this / m : zero();
    }
    void Normalize() { *this = normalized(); }

    static float Dot(const Vector3& a, const Vector3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
    // Operand order sets the sign: up x forward gives (1, 0, 0), which is right, and swapping them
    // gives left.
    static Vector3 Cross(const Vector3& a, const Vector3& b)
    {
        return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
    }
    static float Distance(const Vector3& a, const Vector3& b) { return (a - b).magnitude(); }
    static Vector3 Scale(const Vector3& a, const Vector3& b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
    static Vector3 Min(const Vector3& a, const Vector3& b)
    {
        return {std::min(a.x, b.x), std::min(a.y, b.y), std::min(a.z, b.z)};
    }
    static Vector3 Max(const Vector3& a, const Vector3& b)
    {
        return {std::max(a.x, b.x), std::max(a.y, b.y), std::max(a.z, b.z)};
    }
    static Vector3 Lerp(const Vector3& a, const Vector3& b, float t) { return LerpUnclamped(a, b, Mathf::Clamp01(t)); }
    // Without the clamp t = 2 lands as far beyond b as b is from a.
    static Vector3 LerpUnclamped(const Vector3& a, const Vector3& b, float t)
    {
        return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t};
    }
    static Vector3 MoveTowards(const Vector3& current, const Vector3& target, float maxDelta)
    {
        Vector3 d = target - current;
        float m = d.magnitude();
        // Landing exactly on the target avoids overshoot and jitter; the zero test keeps the
        // division below valid for a negative maxDelta.
        if (m <= maxDelta || m == 0.0f)
            return target;
        return current + d / m * maxDelta;
    }
    // Dividing by the squared length means onNormal need not be a unit vector: (3, 4, 0) onto (2,
    // 0, 0) scales it by 6 / 4 and gives (3, 0, 0).
    static Vector3 Project(const Vector3& v, const Vector3& onNormal)
    {
        float sq = Dot(onNormal, onNormal);
        // A vanishing normal has no direction to project on.
        if (sq < Mathf::Epsilon)
            return zero();
        return onNormal * (Dot(v, onNormal) / sq);
    }
    // Removes the part along the normal; a vanishing normal leaves v unchanged.
    static Vector3 ProjectOnPlane(const Vector3& v, const Vector3& planeNormal) { return v - Project(v, planeNormal); }
    static Vector3 ClampMagnitude(const Vector3& v, float maxLength)
    {
        float sq = v.sqrMagnitude();
        // Comparing squares spares the root for vectors already short enough. (6, 8, 0) limited to
        // 5 becomes (3, 4, 0), and a zero vector never reaches the division.
        if (sq > maxLength * maxLength)
            return v / std::sqrt(sq) * maxLength;
        return v;
    }
    /// Unsigned angle in degrees.
    static float Angle(const Vector3& from, const Vector3& to)
    {
        float denom = std::sqrt(from.sqrMagnitude() * to.sqrMagnitude());
        // An angle to a zero-length vector is undefined, so 0 is returned.
        if (denom < 1e-15f)
            return 0.0f;
        // Rounding can carry the cosine just outside -1..1, where acos gives NaN.
        return std::acos(Mathf::Clamp(Dot(from, to) / denom, -1.0f, 1.0f)) * Mathf::Rad2Deg;
    }
    // The sign tells which side of axis the turn falls on: right to up about forward is +90, up to
    // right is -90. A cross product perpendicular to axis counts as positive.
    static float SignedAngle(const Vector3& from, const Vector3& to, const Vector3& axis)
    {
        float a = Angle(from, to);
        return Dot(axis, Cross(from, to)) < 0.0f ? -a : a;
    }
    static Vector3 SmoothDamp(const Vector3& current, const Vector3& target, Vector3& velocity, float smoothTime,
                              float deltaTime, float maxSpeed = Mathf::Infinity);
    // The normal must be unit length. (1, -1, 0) against up has a dot product of -1 and bounces to
    // (1, 1, 0).
    static Vector3 Reflect(const Vector3& dir, const Vector3& normal)
    {
        return dir - normal * (2.0f * Dot(dir, normal));
    }
};
inline constexpr Vector3 operator*(float s, const Vector3& v) { return v * s; }

/// Hash for dictionaries keyed by an exact position.
struct Vector3Hash
{
    std::size_t operator()(const Vector3& v) const noexcept
    {
        std::hash<float> h;
        // A different multiplier per axis makes swapped coordinates such as (1, 2, 0) and (2, 1,
        // 0) hash differently in general. 0 and -0 compare equal, and std::hash gives them the
        // same value, as keys require.
        return h(v.x) * 73856093u ^ h(v.y) * 19349663u ^ h(v.z) * 83492791u;
    }
};
/// Strict order for std::map keyed by Vector3 (x, then y, then z).
struct Vector3Less
{
    // The first differing component decides, so (1, 5, 0) sorts before (2, 0, 0). NaN components
    // would break the ordering a map depends on.
    bool operator()(const Vector3& a, const Vector3& b) const
    {
        if (a.x != b.x)
            return a.x < b.x;
        if (a.y != b.y)
            return a.y < b.y;
        return a.z < b.z;
    }
};
} // namespace engine
