/*
 * Builds rotations from axes, angles and directions, applies them to vectors, reads them back as
 * Euler angles and blends between them. LookRotation hands FromMatrix an orthonormal basis, Euler
 * chains three AngleAxis turns, and RotateTowards measures with Angle before it steps with
 * SlerpUnclamped. The blends and Angle account for q and -q being the same rotation. There is no
 * shared state.
 */
#include "engine/math/Quaternion.h"

namespace engine
{
namespace
{
// Arguments are the rows of a pure rotation matrix, without scale or mirroring. Each branch first
// solves for a component that is known to be large, so s, four times that component, is a good
// divisor. The identity has trace 3, so s is 4 and w is 1; a half turn about Y has trace -1, takes
// the m11 branch and gets y = 1, w = 0.
Quaternion FromMatrix(float m00, float m01, float m02, float m10, float m11, float m12, float m20, float m21, float m22)
{
    Quaternion q;
    float trace = m00 + m11 + m22;
    if (trace > 0.0f)
    {
        float s = std::sqrt(trace + 1.0f) * 2.0f;
        q.w = 0.25f * s;
        q.x = (m21 - m12) / s;
        q.y = (m02 - m20) / s;
        q.z = (m10 - m01) / s;
    }
    else if (m00 > m11 && m00 > m22)
    {
        float s = std::sqrt(1.0f + m00 - m11 - m22) * 2.0f;
        q.w = (m21 - m12) / s;
        q.x = 0.25f * s;
        q.y = (m01 + m10) / s;
        q.z = (m02 + m20) / s;
    }
    else if (m11 > m22)
    {
        float s = std::sqrt(1.0f + m11 - m00 - m22) * 2.0f;
        q.w = (m02 - m20) / s;
        q.x = (m01 + m10) / s;
        q.y = 0.25f * s;
        q.z = (m12 + m21) / s;
    }
    else
    {
        float s = std::sqrt(1.0f + m22 - m00 - m11) * 2.0f;
        q.w = (m10 - m01) / s;
        q.x = (m02 + m20) / s;
        q.y = (m12 + m21) / s;
        q.z = 0.25f * s;
    }
    return q.normalized();
}

// Brings an angle into 0 up to but not including 360; fmod keeps the sign, so -90 stays -90 and
// then becomes 270.
float WrapDegrees(float d)
{
    d = std::fmod(d, 360.0f);
    if (d < 0.0f)
        d += 360.0f;
    // A tiny negative such as -1e-6 rounds to exactly 360 after the addition, and this folds it
    // back to 0.
    if (d >= 360.0f)
        d -= 360.0f;
    return d;
}
} // namespace

// The axis may have any usable length, since it is normalised here. 90 degrees about up uses a
// half angle of 45 and gives (0, 0.707, 0, 0.707).
Quaternion Quaternion::AngleAxis(float angleDeg, const Vector3& axis)
{
    Vector3 n = axis.normalized();
    float half = angleDeg * Mathf::Deg2Rad * 0.5f;
    float s = std::sin(half);
    return {n.x * s, n.y * s, n.z * s, std::cos(half)};
}

Quaternion Quaternion::Euler(float xDeg, float yDeg, float zDeg)
{
    Quaternion qx = AngleAxis(xDeg, Vector3::right());
    Quaternion qy = AngleAxis(yDeg, Vector3::up());
    Quaternion qz = AngleAxis(zDeg, Vector3::forward());
    // The rightmost factor acts first. eulerAngles is derived from this same order, so the two
    // must change together.
    return qy * qx * qz;
}

// Expands the quaternion into its rotation matrix and multiplies, without normalising, so a
// non-unit quaternion distorts the result. For 90 degrees about Y, yy and wy are both 1 and
// forward (0, 0, 1) becomes right (1, 0, 0).
Vector3 Quaternion::operator*(const Vector3& v) const
{
    float x2 = x * 2.0f, y2 = y * 2.0f, z2 = z * 2.0f;
    float xx = x * x2, yy = y * y2, zz = z * z2;
    float xy = x * y2, xz = x * z2, yz = y * z2;
    float wx = w * x2, wy = w * y2, wz = w * z2;
    return {(1.0f - (yy + zz)) * v.x + (xy - wz) * v.y + (xz + wy) * v.z,
            (xy + wz) * v.x + (1.0f - (xx + zz)) * v.y + (yz - wx) * v.z,
            (xz - wy) * v.x + (yz + wx) * v.y + (1.0f - (xx + yy)) * v.z};
}

// Rebuilds the matrix entries that isolate each angle: r12 is -sin(x), r02 / r22 is tan(y) and r10
// / r11 is tan(z). A turn of -30 degrees about X reads back as 330.
Vector3 Quaternion::eulerAngles() const
{
    Quaternion q = normalized();
    float r02 = 2.0f * (q.x * q.z + q.w * q.y);
    float r12 = 2.0f * (q.y * q.z - q.w * q.x);
    float r22 = 1.0f - 2.0f * (q.x * q.x + q.y * q.y);
    float r10 = 2.0f * (q.x * q.y + q.w * q.z);
    float r11 = 1.0f - 2.0f * (q.x * q.x + q.z * q.z);
    float r00 = 1.0f - 2.0f * (q.y * q.y + q.z * q.z);
    float r20 = 2.0f * (q.x * q.z - q.w * q.y);
    // Rounding can push the sine slightly past 1, where asin would return NaN.
    float sx = Mathf::Clamp(-r12, -1.0f, 1.0f);
    float ex = std::asin(sx);
    float ey, ez;
    // Near 90 degrees of pitch cos(x) approaches zero, and both atan2 calls would work on rounding
    // noise.
    if (std::fabs(sx) < 0.99999f)
    {
        ey = std::atan2(r02, r22);
        ez = std::atan2(r10, r11);
    }
    else
    {
        // Gimbal lock: put all yaw into Y.
        ey = std::atan2(-r20, r00);
        ez = 0.0f;
    }
    return {WrapDegrees(ex * Mathf::Rad2Deg), WrapDegrees(ey * Mathf::Rad2Deg), WrapDegrees(ez * Mathf::Rad2Deg)};
}

Quaternion Quaternion::normalized() const
{
    float m = std::sqrt(x * x + y * y + z * z + w * w);
    // A quaternion with no length has no direction to keep, so it becomes the identity instead of
    // dividing by zero.
    if (m < 1e-12f)
        return identity();
    return {x / m, y / m, z / m, w / m};
}

Quaternion Quaternion::LookRotation(const Vector3& forward, const Vector3& up)
{
    Vector3 f = forward.normalized();
    if (f.sqrMagnitude() < 1e-12f)
        return identity();
    // Up only steers the roll; forward is kept exactly.
    Vector3 r = Vector3::Cross(up, f);
    if (r.sqrMagnitude() < 1e-12f)
    {
        // Forward parallel to up: pick any right axis.
        r = Vector3::Cross(std::fabs(f.y) < 0.9f ? Vector3::up() : Vector3::forward(), f);
    }
    r = r.normalized();
    // f and r are unit length and perpendicular, so u needs no normalising.
    Vector3 u = Vector3::Cross(f, r);
    return FromMatrix(r.x, u.x, f.x, r.y, u.y, f.y, r.z, u.z, f.z);
}

// Shortest turn between two directions. The cross product and 1 + d stand in the ratio sin to cos
// of the half angle, so normalising finishes the job: right to up gives (0, 0, 1, 1), then (0, 0,
// 0.707, 0.707). A zero vector on either side yields the identity.
Quaternion Quaternion::FromToRotation(const Vector3& from, const Vector3& to)
{
    Vector3 a = from.normalized(), b = to.normalized();
    float d = Vector3::Dot(a, b);
    // For opposite directions the cross product and 1 + d both vanish, so a half turn about some
    // perpendicular axis is used. Crossing with right fails when a lies along X, hence the second
    // try with up.
    if (d < -0.999999f)
    {
        Vector3 axis = Vector3::Cross(Vector3::right(), a);
        if (axis.sqrMagnitude() < 1e-6f)
            axis = Vector3::Cross(Vector3::up(), a);
        return AngleAxis(180.0f, axis);
    }
    Vector3 c = Vector3::Cross(a, b);
    return Quaternion{c.x, c.y, c.z, 1.0f + d}.normalized();
}

float Quaternion::Angle(const Quaternion& a, const Quaternion& b)
{
    float d = std::min(std::fabs(Dot(a.normalized(), b.normalized())), 1.0f);
    // Differences below roughly 0.16 degrees count as zero, which RotateTowards relies on to
    // finish at its target.
    return d > 1.0f - 1e-6f ? 0.0f : std::acos(d) * 2.0f * Mathf::Rad2Deg;
}

Quaternion Quaternion::SlerpUnclamped(const Quaternion& a, const Quaternion& b0, float t)
{
    Quaternion b = b0;
    float d = Dot(a, b);
    // Negating b keeps the rotation but selects the shorter arc.
    if (d < 0.0f)
    {
        b = {-b.x, -b.y, -b.z, -b.w};
        d = -d;
    }
    // For nearly equal inputs sin(theta) is too small to divide by, and a normalised straight
    // blend is practically the same.
    if (d > 0.9995f)
    {
        return Quaternion{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t, a.w + (b.w - a.w) * t}
            .normalized();
    }
    float theta = std::acos(d);
    float s = std::sin(theta);
    float wa = std::sin((1.0f - t) * theta) / s;
    float wb = std::sin(t * theta) / s;
    return Quaternion{a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb}.normalized();
}

Quaternion Quaternion::Slerp(const Quaternion& a, const Quaternion& b, float t)
{
    return SlerpUnclamped(a, b, Mathf::Clamp01(t));
}

// Blends along a straight line and normalises, so turning speed varies slightly over t, unlike
// Slerp.
Quaternion Quaternion::Lerp(const Quaternion& a, const Quaternion& b0, float t)
{
    t = Mathf::Clamp01(t);
    Quaternion b = Dot(a, b0) < 0.0f ? Quaternion{-b0.x, -b0.y, -b0.z, -b0.w} : b0;
    return Quaternion{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t, a.w + (b.w - a.w) * t}
        .normalized();
}

Quaternion Quaternion::RotateTowards(const Quaternion& from, const Quaternion& to, float maxDegrees)
{
    float angle = Angle(from, to);
    if (angle == 0.0f)
        return to;
    // The step is a fraction of the remaining angle: 30 of 90 degrees gives t = 1/3. The cap at 1
    // prevents overshoot.
    return SlerpUnclamped(from, to, std::min(1.0f, maxDegrees / angle));
}
} // namespace engine
