/*
 * Carries four floats with just enough arithmetic to add and scale them, and converts to and from
 * Vector3.
 */
#pragma once
#include "engine/math/Vector3.h"

namespace engine
{
/// Four floats: shader parameters and homogeneous points.
struct Vector4
{
    float x = 0.0f, y = 0.0f, z = 0.0f, w = 0.0f;
    constexpr Vector4() = default;
    constexpr Vector4(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}
    // For homogeneous coordinates, w = 1 marks a point that translation moves and w = 0 a
    // direction.
    constexpr Vector4(const Vector3& v, float w_) : x(v.x), y(v.y), z(v.z), w(w_) {}
    constexpr bool operator==(const Vector4&) const = default;
    constexpr Vector4 operator+(const Vector4& o) const { return {x + o.x, y + o.y, z + o.z, w + o.w}; }
    constexpr Vector4 operator*(float s) const { return {x * s, y * s, z * s, w * s}; }
    // Drops w without dividing by it.
    Vector3 xyz() const { return {x, y, z}; }
};
} // namespace engine
