/*
 * Builds a Bullet capsule along a chosen local axis. BuildShape splits the scale into factors
 * along and across that axis, and MakeCapsule turns the resulting total height into the cylinder
 * length Bullet expects. The key holds the four fields BuildShape reads, so a new shape field
 * belongs in both.
 */
#include "engine/physics/CapsuleCollider.h"

#include <algorithm>
#include <cmath>

#include "engine/physics/BulletConvert.h"
#include "engine/physics/PhysicsInternal.h"

namespace engine
{
namespace detail
{
/// A capsule along local axis 0, 1 or 2 with a total height (ends included).
std::unique_ptr<btCollisionShape> MakeCapsule(int axis, float radius, float totalHeight)
{
    radius = std::max(1e-3f, radius);
    // Radius 0.5 and height 2 leave a cylinder of 1; a height below the diameter clamps to 0,
    // which gives a sphere.
    float cylinder = std::max(0.0f, totalHeight - 2.0f * radius);
    if (axis == 0)
        return std::make_unique<btCapsuleShapeX>(radius, cylinder);
    if (axis == 2)
        return std::make_unique<btCapsuleShapeZ>(radius, cylinder);
    return std::make_unique<btCapsuleShape>(radius, cylinder);
}
} // namespace detail

void CapsuleCollider::Reflect(TypeInfo<CapsuleCollider>& type)
{
    type.Field("center", &CapsuleCollider::center)
        .Field("radius", &CapsuleCollider::radius)
        .Field("height", &CapsuleCollider::height)
        .Field("direction", &CapsuleCollider::direction);
}

void CapsuleCollider::GetShapeKey(ShapeKey& key) const
{
    key.Add(center);
    key.Add(radius);
    key.Add(height);
    key.Add(static_cast<float>(direction));
}

std::unique_ptr<detail::ShapeHolder> CapsuleCollider::BuildShape(const Vector3& scale) const
{
    auto h = std::make_unique<detail::ShapeHolder>();
    int axis = std::clamp(direction, 0, 2);
    Vector3 s(std::fabs(scale.x), std::fabs(scale.y), std::fabs(scale.z));
    float along = s[axis];
    // The section must stay round, so the larger cross scale wins: direction 1 at scale (2, 3, 1)
    // gives along 3 and across 2.
    float across = std::max(s[(axis + 1) % 3], s[(axis + 2) % 3]);
    h->shape = detail::MakeCapsule(axis, std::fabs(radius) * across, std::fabs(height) * along);
    h->offset = bt::ToBt(Vector3::Scale(center, scale));
    return h;
}
} // namespace engine
