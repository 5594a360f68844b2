/*
 * Holds a rotation as four floats that can be composed, inverted, blended and applied to vectors.
 * The factories produce the value, the two products chain it or turn a vector with it, and
 * eulerAngles reads it back. Neither the component constructor nor the products renormalise, so
 * callers that feed in raw values or build long chains need normalized.
 */
#pragma once
#include "engine/math/Vector3.h"

namespace engine
{
/// Unit rotation. Euler angles are degrees applied Z, then X, then Y, and read back in 0..360.
struct Quaternion
{
    float x = 0.0f, y = 0.0f, z = 0.0f, w = 1.0f;

    constexpr Quaternion() = default;
    constexpr Quaternion(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}

    static constexpr Quaternion identity() { return {0, 0, 0, 1}; }
    static Quaternion Euler(float xDeg, float yDeg, float zDeg);
    static Quaternion Euler(const Vector3& deg) { return Euler(deg.x, deg.y, deg.z); }
    static Quaternion AngleAxis(float angleDeg, const Vector3& axis);
    static Quaternion LookRotation(const Vector3& forward, const Vector3& up = Vector3::up());
    static Quaternion FromToRotation(const Vector3& from, const Vector3& to);
    // The conjugate equals the inverse only at unit length.
    static Quaternion Inverse(const Quaternion& q) { return {-q.x, -q.y, -q.z, q.w}; }
    static float Dot(const Quaternion& a, const Quaternion& b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }
    /// Angle in degrees between two rotations.
    static float Angle(const Quaternion& a, const Quaternion& b);
    static Quaternion Slerp(const Quaternion& a, const Quaternion& b, float t);
    // t outside 0..1 extrapolates past the end points; Slerp clamps it first.
    static Quaternion SlerpUnclamped(const Quaternion& a, const Quaternion& b, float t);
    static Quaternion Lerp(const Quaternion& a, const Quaternion& b, float t);
    static Quaternion RotateTowards(const Quaternion& from, const Quaternion& to, float maxDegrees);

    Vector3 eulerAngles() const;
    Quaternion normalized() const;

    // The right operand acts first: (a * b) * v equals a * (b * v).
    Quaternion operator*(const Quaternion& o) const
    {
        return {w * o.x + x * o.w + y * o.z - z * o.y, w * o.y + y * o.w + z * o.x - x * o.z,
                w * o.z + z * o.w + x * o.y - y * o.x, w * o.w - x * o.x - y * o.y - z * o.z};
    }
    Vector3 operator*(const Vector3& v) const;
    // Compares components exactly, so q and -q differ here although Angle reports 0 between them.
    constexpr bool operator==(const Quaternion&) const = default;
};
} // namespace engine
