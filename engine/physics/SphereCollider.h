#pragma once
#include "engine/physics/Collider.h"

namespace engine
{
/// Sphere around center; the largest axis of the object's scale scales the radius.
class SphereCollider : public Collider
{
    ENGINE_COMPONENT(SphereCollider, Collider)
  public:
    Vector3 center;
    float radius = 0.5f;
    static void Reflect(TypeInfo<SphereCollider>& type);

  protected:
    void GetShapeKey(ShapeKey& key) const override;
    std::unique_ptr<detail::ShapeHolder> BuildShape(const Vector3& scale) const override;
};
} // namespace engine
