#pragma once
#include "engine/math/Vector3.h"

namespace engine
{
/// A half-line from origin along a unit direction (camera picking rays, physics casts).
struct Ray
{
    Vector3 origin;
    Vector3 direction = Vector3::forward();

    constexpr Ray() = default;
    Ray(const Vector3& o, const Vector3& d) : origin(o), direction(d.normalized()) {}
    Vector3 GetPoint(float distance) const { return origin + direction * distance; }
};
} // namespace engine
