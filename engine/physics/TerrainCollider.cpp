/*
 * Holds a square grid of heights and serves it as a Bullet heightfield, as interpolated heights
 * and as texture coordinates. SetHeights replaces the grid as a whole; a null heights_ marks the
 * empty collider, which the other methods test first.
 */
#include "engine/physics/TerrainCollider.h"

#include <BulletCollision/CollisionShapes/btHeightfieldTerrainShape.h>

#include <algorithm>
#include <cmath>

#include "engine/physics/BulletConvert.h"
#include "engine/physics/PhysicsInternal.h"
#include "engine/runtime/Log.h"

namespace engine
{
void TerrainCollider::Reflect(TypeInfo<TerrainCollider>&) {}

void TerrainCollider::SetHeights(int resolution, const Vector3& size, std::vector<float> heights)
{
    // Bumped before validation, so rejected input changes the shape key as well.
    ++version_;
    if (resolution < 2 ||
        heights.size() != static_cast<std::size_t>(resolution) * static_cast<std::size_t>(resolution) ||
        size.x <= 0.0f || size.z <= 0.0f)
    {
        Log::Warning("TerrainCollider '" + name() + "': " + std::to_string(heights.size()) +
                     " heights do not fill a grid of " + std::to_string(resolution) + "; collider left empty");
        resolution_ = 0;
        heights_.reset();
        return;
    }
    resolution_ = resolution;
    size_ = size;
    heights_ = std::make_shared<std::vector<float>>(std::move(heights));
}

float TerrainCollider::SampleHeight(float x, float z) const
{
    if (!heights_)
        return 0.0f;
    float fx = std::clamp(x / size_.x, 0.0f, 1.0f) * static_cast<float>(resolution_ - 1);
    float fz = std::clamp(z / size_.z, 0.0f, 1.0f) * static_cast<float>(resolution_ - 1);
    // The cell index stops at resolution - 2 so that its +1 neighbour exists. With 5 samples over
    // 100 m, x = 100 gives fx = 4, ix = 3 and tx = 1, which lands on the last sample.
    int ix = std::min(static_cast<int>(fx), resolution_ - 2), iz = std::min(static_cast<int>(fz), resolution_ - 2);
    float tx = fx - static_cast<float>(ix), tz = fz - static_cast<float>(iz);
    auto h = [&](int cx, int cz) { return (*heights_)[static_cast<std::size_t>(cz * resolution_ + cx)]; };
    float h0 = h(ix, iz) + (h(ix + 1, iz) - h(ix, iz)) * tx;
    float h1 = h(ix, iz + 1) + (h(ix + 1, iz + 1) - h(ix, iz + 1)) * tx;
    return h0 + (h1 - h0) * tz;
}

void TerrainCollider::GetShapeKey(ShapeKey& key) const
{
    // The version tells grids apart even when a new vector reuses a freed address.
    key.data = heights_.get();
    key.dataVersion = version_;
}

std::unique_ptr<detail::ShapeHolder> TerrainCollider::BuildShape(const Vector3& scale) const
{
    auto h = std::make_unique<detail::ShapeHolder>();
    if (!heights_)
    {
        h->shape = std::make_unique<btEmptyShape>();
        return h;
    }
    auto [lo, hi] = std::minmax_element(heights_->begin(), heights_->end());
    // Keeps a flat grid's height range from being zero.
    float minH = *lo, maxH = std::max(*hi, *lo + 1e-3f);
    auto shape = std::make_unique<btHeightfieldTerrainShape>(resolution_, resolution_, heights_->data(), 1.0f, minH,
                                                             maxH, 1, PHY_FLOAT, false);
    float cell = static_cast<float>(resolution_ - 1);
    // There is one cell fewer than samples: 5 samples over 100 m make cells of 25 m.
    shape->setLocalScaling(btVector3(size_.x / cell * scale.x, scale.y, size_.z / cell * scale.z));
    shape->buildAccelerator();
    // Bullet centres the grid on its bounds; our grid starts at the object's origin.
    h->offset = btVector3(size_.x * 0.5f * scale.x, (minH + maxH) * 0.5f * scale.y, size_.z * 0.5f * scale.z);
    // Bullet's heightfield reads the samples through a raw pointer, so the holder shares ownership
    // and they outlive a later SetHeights.
    h->keep = heights_;
    h->shape = std::move(shape);
    return h;
}

// Expects an unscaled local point, and leaves the last output untouched.
bool TerrainCollider::SurfaceAt(int, const Vector3& p, Vector2& uv, Vector3&) const
{
    if (!heights_)
        return false;
    uv = {std::clamp(p.x / size_.x, 0.0f, 1.0f), std::clamp(p.z / size_.z, 0.0f, 1.0f)};
    return true;
}
} // namespace engine
