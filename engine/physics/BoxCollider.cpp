/*
 * Turns the local size and center, with the object's scale, into a Bullet box, and puts those same
 * two fields in the shape key.
 */
#include "engine/physics/BoxCollider.h"

#include <algorithm>
#include <cmath>

#include "engine/physics/BulletConvert.h"
#include "engine/physics/PhysicsInternal.h"

namespace engine
{
void BoxCollider::Reflect(TypeInfo<BoxCollider>& type)
{
    type.Field("center", &BoxCollider::center).Field("size", &BoxCollider::size);
}

void BoxCollider::GetShapeKey(ShapeKey& key) const
{
    key.Add(center);
    key.Add(size);
}

std::unique_ptr<detail::ShapeHolder> BoxCollider::BuildShape(const Vector3& scale) const
{
    auto h = std::make_unique<detail::ShapeHolder>();
    // Bullet takes half extents, and fabs keeps them positive under a mirroring scale: size 2 at
    // scale -3 gives 3.
    btVector3 half(std::fabs(size.x * scale.x) * 0.5f, std::fabs(size.y * scale.y) * 0.5f,
                   std::fabs(size.z * scale.z) * 0.5f);
    // Keeps a flat box from having zero thickness, and so the margin below from being zero.
    half.setMax(btVector3(1e-3f, 1e-3f, 1e-3f));
    auto box = std::make_unique<btBoxShape>(half);
    // Bullet's margin sits inside the half extents; thin boxes need a thinner one.
    box->setMargin(std::min(0.04f, 0.25f * half[half.minAxis()]));
    h->shape = std::move(box);
    h->offset = bt::ToBt(Vector3::Scale(center, scale));
    return h;
}
} // namespace engine
