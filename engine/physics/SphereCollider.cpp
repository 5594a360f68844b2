/*
 * Turns a centre and radius into a Bullet sphere plus an offset, with the object's scale baked
 * into both.
 */
#include "engine/physics/SphereCollider.h"

#include <algorithm>
#include <cmath>

#include "engine/physics/BulletConvert.h"
#include "engine/physics/PhysicsInternal.h"

namespace engine
{
void SphereCollider::Reflect(TypeInfo<SphereCollider>& type)
{
    type.Field("center", &SphereCollider::center).Field("radius", &SphereCollider::radius);
}

void SphereCollider::GetShapeKey(ShapeKey& key) const
{
    key.Add(center);
    key.Add(radius);
}

std::unique_ptr<detail::ShapeHolder> SphereCollider::BuildShape(const Vector3& scale) const
{
    auto h = std::make_unique<detail::ShapeHolder>();
    // Bullet spheres cannot be stretched, so one factor serves all axes: scale (1, -3, 2) gives 3,
    // and radius 0.5 becomes 1.5.
    float s = std::max({std::fabs(scale.x), std::fabs(scale.y), std::fabs(scale.z)});
    h->shape = std::make_unique<btSphereShape>(std::max(1e-3f, std::fabs(radius) * s));
    h->offset = bt::ToBt(Vector3::Scale(center, scale));
    return h;
}
} // namespace engine
