/*
 * Keeps a box as centre and half size and derives its corners on demand; growing it goes through
 * the corners and back into that form.
 */
#pragma once
#include "engine/math/Vector3.h"

namespace engine
{
/// Axis-aligned box given by centre and extents (half size).
struct Bounds
{
    Vector3 center;
    Vector3 extents;

    constexpr Bounds() = default;
    // Takes the full size, so a size of 4 is stored as an extent of 2.
    constexpr Bounds(const Vector3& c, const Vector3& size) : center(c), extents(size * 0.5f) {}

    Vector3 size() const { return extents * 2.0f; }
    Vector3 min() const { return center - extents; }
    Vector3 max() const { return center + extents; }
    void SetMinMax(const Vector3& lo, const Vector3& hi)
    {
        extents = (hi - lo) * 0.5f;
        center = lo + extents;
    }
    // The old box stays covered, even one with zero extents, so its centre remains inside the
    // result.
    void Encapsulate(const Vector3& p) { SetMinMax(Vector3::Min(min(), p), Vector3::Max(max(), p)); }
    void Encapsulate(const Bounds& b)
    {
        Encapsulate(b.min());
        Encapsulate(b.max());
    }
    bool Contains(const Vector3& p) const
    {
        Vector3 lo = min(), hi = max();
        return p.x >= lo.x && p.x <= hi.x && p.y >= lo.y && p.y <= hi.y && p.z >= lo.z && p.z <= hi.z;
    }
    bool Intersects(const Bounds& o) const
    {
        Vector3 a0 = min(), a1 = max(), b0 = o.min(), b1 = o.max();
        // Boxes that merely touch count as intersecting, as the comparisons include equality.
        return a0.x <= b1.x && a1.x >= b0.x && a0.y <= b1.y && a1.y >= b0.y && a0.z <= b1.z && a1.z >= b0.z;
    }
    // Clamps per axis, so a point already inside comes back unchanged.
    Vector3 ClosestPoint(const Vector3& p) const { return Vector3::Max(min(), Vector3::Min(max(), p)); }
    bool operator==(const Bounds&) const = default;
};
} // namespace engine
