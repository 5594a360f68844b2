/*
 * Builds and applies 4x4 transforms stored column by column, with the translation in elements 12
 * to 14. Vectors are columns on the right, so in a product the right-hand matrix acts first. TRS
 * makes object transforms, View inverts one to get camera space, and Perspective or Ortho then
 * maps that space to clip space. The three Multiply functions differ in whether they use the
 * translation and the divide by w.
 */
#include "engine/math/Matrix4x4.h"

namespace engine
{
Matrix4x4 Matrix4x4::TRS(const Vector3& t, const Quaternion& r, const Vector3& s)
{
    Matrix4x4 out;
    // Each column is the image of one axis, scaled first and rotated second, which is why
    // lossyScale can read the scale back as column lengths.
    Vector3 cx = r * Vector3(s.x, 0, 0);
    Vector3 cy = r * Vector3(0, s.y, 0);
    Vector3 cz = r * Vector3(0, 0, s.z);
    out.m[0] = cx.x;
    out.m[1] = cx.y;
    out.m[2] = cx.z;
    out.m[3] = 0;
    out.m[4] = cy.x;
    out.m[5] = cy.y;
    out.m[6] = cy.z;
    out.m[7] = 0;
    out.m[8] = cz.x;
    out.m[9] = cz.y;
    out.m[10] = cz.z;
    out.m[11] = 0;
    out.m[12] = t.x;
    out.m[13] = t.y;
    out.m[14] = t.z;
    out.m[15] = 1;
    return out;
}

// The field of view is vertical and in degrees; 90 gives c = 1, and an aspect of 2 then halves the
// x scale. The planes n and f must differ, and aspect must not be 0.
Matrix4x4 Matrix4x4::Perspective(float fovYDeg, float aspect, float n, float f)
{
    Matrix4x4 out;
    float c = 1.0f / std::tan(fovYDeg * Mathf::Deg2Rad * 0.5f);
    // Every entry not set below has to be 0, the last diagonal one included, so that w comes out
    // as -z alone.
    for (float& v : out.m)
        v = 0.0f;
    out(0, 0) = c / aspect;
    out(1, 1) = c;
    // With n = 1 and f = 3 these two entries are -2 and -3: z = -1 gives -1 / 1 = -1 and z = -3
    // gives 3 / 3 = 1, the ends of OpenGL's depth range.
    out(2, 2) = -(f + n) / (f - n);
    out(2, 3) = -2.0f * f * n / (f - n);
    out(3, 2) = -1.0f;
    return out;
}

// Maps the box to -1..1 on each axis: with l = 0 and r = 800, x = 0 gives -1 and x = 800 gives 1.
// Opposite planes must differ, or the divisions are by zero.
Matrix4x4 Matrix4x4::Ortho(float l, float r, float b, float t, float n, float f)
{
    Matrix4x4 out;
    out(0, 0) = 2.0f / (r - l);
    out(1, 1) = 2.0f / (t - b);
    out(2, 2) = -2.0f / (f - n);
    out(0, 3) = -(r + l) / (r - l);
    out(1, 3) = -(t + b) / (t - b);
    out(2, 3) = -(f + n) / (f - n);
    return out;
}

Matrix4x4 Matrix4x4::View(const Vector3& eye, const Quaternion& rotation)
{
    // World to camera, then flip Z so the camera looks down -Z as OpenGL expects.
    Matrix4x4 world = TRS(eye, rotation, Vector3::one());
    Matrix4x4 flip = Scale({1, 1, -1});
    // The inverse must be the right-hand factor, so the point reaches camera space before its Z is
    // negated; a point 5 units ahead ends at z = -5.
    return flip * world.inverse();
}

Matrix4x4 Matrix4x4::operator*(const Matrix4x4& o) const
{
    Matrix4x4 out;
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 4; ++r)
        {
            float s = 0.0f;
            for (int k = 0; k < 4; ++k)
                s += (*this)(r, k) * o(k, c);
            // Results go to a separate matrix, because both operands are still being read.
            out(r, c) = s;
        }
    return out;
}

Vector4 Matrix4x4::operator*(const Vector4& v) const
{
    return {m[0] * v.x + m[4] * v.y + m[8] * v.z + m[12] * v.w, m[1] * v.x + m[5] * v.y + m[9] * v.z + m[13] * v.w,
            m[2] * v.x + m[6] * v.y + m[10] * v.z + m[14] * v.w, m[3] * v.x + m[7] * v.y + m[11] * v.z + m[15] * v.w};
}

Vector3 Matrix4x4::MultiplyPoint(const Vector3& p) const
{
    Vector4 r = (*this) * Vector4(p, 1.0f);
    // Projections leave w other than 1, and dividing by it gives the final point. A w of 0 has no
    // finite point, so the coordinates are returned undivided.
    float w = r.w != 0.0f ? 1.0f / r.w : 1.0f;
    return {r.x * w, r.y * w, r.z * w};
}

Vector3 Matrix4x4::MultiplyPoint3x4(const Vector3& p) const
{
    // Skips the bottom row and the divide, so it matches MultiplyPoint only when that row is 0, 0,
    // 0, 1, as TRS makes it.
    return {m[0] * p.x + m[4] * p.y + m[8] * p.z + m[12], m[1] * p.x + m[5] * p.y + m[9] * p.z + m[13],
            m[2] * p.x + m[6] * p.y + m[10] * p.z + m[14]};
}

Vector3 Matrix4x4::MultiplyVector(const Vector3& v) const
{
    // Leaves out the translation, as suits directions; scale still applies, so the length can
    // change.
    return {m[0] * v.x + m[4] * v.y + m[8] * v.z, m[1] * v.x + m[5] * v.y + m[9] * v.z,
            m[2] * v.x + m[6] * v.y + m[10] * v.z};
}

Matrix4x4 Matrix4x4::transpose() const
{
    Matrix4x4 out;
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            out(r, c) = (*this)(c, r);
    return out;
}

Matrix4x4 Matrix4x4::inverse() const
{
    const float* a = m;
    float inv[16];
    // Each entry is a signed 3x3 minor, already placed in transposed order, so dividing by the
    // determinant is all that remains.
    inv[0] = a[5] * a[10] * a[15] - a[5] * a[11] * a[14] - a[9] * a[6] * a[15] + a[9] * a[7] * a[14] +
             a[13] * a[6] * a[11] - a[13] * a[7] * a[10];
    inv[4] = -a[4] * a[10] * a[15] + a[4] * a[11] * a[14] + a[8] * a[6] * a[15] - a[8] * a[7] * a[14] -
             a[12] * a[6] * a[11] + a[12] * a[7] * a[10];
    inv[8] = a[4] * a[9] * a[15] - a[4] * a[11] * a[13] - a[8] * a[5] * a[15] + a[8] * a[7] * a[13] +
             a[12] * a[5] * a[11] - a[12] * a[7] * a[9];
    inv[12] = -a[4] * a[9] * a[14] + a[4] * a[10] * a[13] + a[8] * a[5] * a[14] - a[8] * a[6] * a[13] -
              a[12] * a[5] * a[10] + a[12] * a[6] * a[9];
    inv[1] = -a[1] * a[10] * a[15] + a[1] * a[11] * a[14] + a[9] * a[2] * a[15] - a[9] * a[3] * a[14] -
             a[13] * a[2] * a[11] + a[13] * a[3] * a[10];
    inv[5] = a[0] * a[10] * a[15] - a[0] * a[11] * a[14] - a[8] * a[2] * a[15] + a[8] * a[3] * a[14] +
             a[12] * a[2] * a[11] - a[12] * a[3] * a[10];
    inv[9] = -a[0] * a[9] * a[15] + a[0] * a[11] * a[13] + a[8] * a[1] * a[15] - a[8] * a[3] * a[13] -
             a[12] * a[1] * a[11] + a[12] * a[3] * a[9];
    inv[13] = a[0] * a[9] * a[14] - a[0] * a[10] * a[13] - a[8] * a[1] * a[14] + a[8] * a[2] * a[13] +
              a[12] * a[1] * a[10] - a[12] * a[2] * a[9];
    inv[2] = a[1] * a[6] * a[15] - a[1] * a[7] * a[14] - a[5] * a[2] * a[15] + a[5] * a[3] * a[14] +
             a[13] * a[2] * a[7] - a[13] * a[3] * a[6];
    inv[6] = -a[0] * a[6] * a[15] + a[0] * a[7] * a[14] + a[4] * a[2] * a[15] - a[4] * a[3] * a[14] -
             a[12] * a[2] * a[7] + a[12] * a[3] * a[6];
    inv[10] = a[0] * a[5] * a[15] - a[0] * a[7] * a[13] - a[4] * a[1] * a[15] + a[4] * a[3] * a[13] +
              a[12] * a[1] * a[7] - a[12] * a[3] * a[5];
    inv[14] = -a[0] * a[5] * a[14] + a[0] * a[6] * a[13] + a[4] * a[1] * a[14] - a[4] * a[2] * a[13] -
              a[12] * a[1] * a[6] + a[12] * a[2] * a[5];
    inv[3] = -a[1] * a[6] * a[11] + a[1] * a[7] * a[10] + a[5] * a[2] * a[11] - a[5] * a[3] * a[10] -
             a[9] * a[2] * a[7] + a[9] * a[3] * a[6];
    inv[7] = a[0] * a[6] * a[11] - a[0] * a[7] * a[10] - a[4] * a[2] * a[11] + a[4] * a[3] * a[10] +
             a[8] * a[2] * a[7] - a[8] * a[3] * a[6];
    inv[11] = -a[0] * a[5] * a[11] + a[0] * a[7] * a[9] + a[4] * a[1] * a[11] - a[4] * a[3] * a[9] -
              a[8] * a[1] * a[7] + a[8] * a[3] * a[5];
    inv[15] = a[0] * a[5] * a[10] - a[0] * a[6] * a[9] - a[4] * a[1] * a[10] + a[4] * a[2] * a[9] + a[8] * a[1] * a[6] -
              a[8] * a[2] * a[5];
    // Expands along the first four elements, reusing the minors just computed.
    float det = a[0] * inv[0] + a[1] * inv[4] + a[2] * inv[8] + a[3] * inv[12];
    Matrix4x4 out;
    // A singular matrix gives back a default-constructed one with no error reported. The test is
    // for exact zero, so a nearly singular matrix still yields very large entries.
    if (det == 0.0f)
        return out;
    det = 1.0f / det;
    for (int i = 0; i < 16; ++i)
        out.m[i] = inv[i] * det;
    return out;
}

Vector3 Matrix4x4::lossyScale() const
{
    // Lengths carry no sign, so an axis scaled by -2 reports 2.
    return {Vector3(m[0], m[1], m[2]).magnitude(), Vector3(m[4], m[5], m[6]).magnitude(),
            Vector3(m[8], m[9], m[10]).magnitude()};
}

Quaternion Matrix4x4::rotation() const
{
    // Takes the Z column as forward and the Y column as up. The X column isn't consulted, so
    // mirroring along X goes unnoticed.
    Vector3 f = Vector3(m[8], m[9], m[10]);
    Vector3 u = Vector3(m[4], m[5], m[6]);
    return Quaternion::LookRotation(f, u);
}

bool Matrix4x4::operator==(const Matrix4x4& o) const
{
    // Compares exactly, without a tolerance, so matrices computed by different routes may differ;
    // a NaN entry makes a matrix unequal even to itself.
    for (int i = 0; i < 16; ++i)
        if (m[i] != o.m[i])
            return false;
    return true;
}
} // namespace engine
