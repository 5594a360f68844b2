#pragma once
#include "engine/physics/Collider.h"

namespace engine
{
/// Box of size around center, in the object's local frame.
class BoxCollider : public Collider
{
    ENGINE_COMPONENT(BoxCollider, Collider)
  public:
    Vector3 center;
    Vector3 size = Vector3::one();
    static void Reflect(TypeInfo<BoxCollider>& type);

  protected:
    void GetShapeKey(ShapeKey& key) const override;
    std::unique_ptr<detail::ShapeHolder> BuildShape(const Vector3& scale) const override;
};
} // namespace engine
