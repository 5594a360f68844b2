#pragma once
#include "engine/math/Quaternion.h"
#include "engine/math/Vector4.h"

namespace engine
{
/// Column-major 4x4 matrix; m[col * 4 + row], the layout OpenGL takes as is.
struct Matrix4x4
{
    float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

    static Matrix4x4 identity() { return {}; }
    static Matrix4x4 TRS(const Vector3& t, const Quaternion& r, const Vector3& s);
    static Matrix4x4 Translate(const Vector3& t) { return TRS(t, Quaternion::identity(), Vector3::one()); }
    static Matrix4x4 Scale(const Vector3& s) { return TRS(Vector3::zero(), Quaternion::identity(), s); }
    /// Perspective projection to clip space with depth -1..1 (OpenGL), camera looking along +Z.
    static Matrix4x4 Perspective(float fovYDeg, float aspect, float nearZ, float farZ);
    static Matrix4x4 Ortho(float left, float right, float bottom, float top, float nearZ, float farZ);
    /// View matrix of a camera at eye with the given rotation; maps camera forward (+Z) to -Z for OpenGL.
    static Matrix4x4 View(const Vector3& eye, const Quaternion& rotation);

    float& operator()(int row, int col) { return m[col * 4 + row]; }
    float operator()(int row, int col) const { return m[col * 4 + row]; }
    Matrix4x4 operator*(const Matrix4x4& o) const;
    Vector4 operator*(const Vector4& v) const;
    Vector3 MultiplyPoint(const Vector3& p) const;    ///< with perspective divide
    Vector3 MultiplyPoint3x4(const Vector3& p) const; ///< affine only
    Vector3 MultiplyVector(const Vector3& v) const;
    Matrix4x4 inverse() const;
    Matrix4x4 transpose() const;
    Vector3 GetPosition() const { return {m[12], m[13], m[14]}; }
    Vector3 lossyScale() const;
    Quaternion rotation() const;
    bool operator==(const Matrix4x4& o) const;
};
} // namespace engine
