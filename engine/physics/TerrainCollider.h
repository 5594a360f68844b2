#pragma once
#include <vector>

#include "engine/physics/Collider.h"

namespace engine
{
/// Height grid collider: resolution x resolution samples (row-major, row = z), heights in metres, spanning
/// size.x by size.z from the object's position. Rays report the texture coordinate (x / size.x, z / size.z).
class TerrainCollider : public Collider
{
    ENGINE_COMPONENT(TerrainCollider, Collider)
  public:
    static void Reflect(TypeInfo<TerrainCollider>& type);

    /// Heights must hold resolution * resolution values; anything else logs and leaves the collider empty.
    void SetHeights(int resolution, const Vector3& size, std::vector<float> heights);
    int resolution() const { return resolution_; }
    const Vector3& size() const { return size_; }
    float SampleHeight(float localX, float localZ) const;

  protected:
    void GetShapeKey(ShapeKey& key) const override;
    std::unique_ptr<detail::ShapeHolder> BuildShape(const Vector3& scale) const override;
    bool SurfaceAt(int triangle, const Vector3& localPoint, Vector2& uv, Vector3& barycentric) const override;

  private:
    int resolution_ = 0;
    Vector3 size_;
    std::shared_ptr<std::vector<float>> heights_;
    std::uint64_t version_ = 0;
};
} // namespace engine
