#pragma once
#include "engine/physics/Collider.h"

namespace engine
{
/// Capsule of total height along one local axis (direction 0 = X, 1 = Y, 2 = Z).
class CapsuleCollider : public Collider
{
    ENGINE_COMPONENT(CapsuleCollider, Collider)
  public:
    Vector3 center;
    float radius = 0.5f;
    float height = 2.0f;
    int direction = 1;
    static void Reflect(TypeInfo<CapsuleCollider>& type);

  protected:
    void GetShapeKey(ShapeKey& key) const override;
    std::unique_ptr<detail::ShapeHolder> BuildShape(const Vector3& scale) const override;
};
} // namespace engine
