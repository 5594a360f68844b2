#pragma once
#include <span>
#include <vector>

#include "engine/math/Bounds.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace gps
{
/// How a field's zig-zag is laid out, in map pixels.
struct LineRules
{
    float margin = 5.0f;
    float passStep = 5.0f;  ///< between passes, along x
    float pointStep = 5.0f; ///< between points of a pass, along y
    /// The margin square's half-side: ⌈margin⌉ whole steps (bytes variant), or margin itself in steps of 1,
    /// which reaches whole pixels only when the margin is whole (cached variant).
    bool roundMarginUp = true;
};

/// The pixels of a field whose whole margin square lies inside the field, answered from a summed-area table
/// over the field's bounding box.
class InnerSet
{
  public:
    InnerSet(std::span<const engine::Vector2> coords, const LineRules& rules);
    bool Contains(float x, float y) const;
    bool empty() const { return coords_ == 0; }
    float minX = 0, maxX = -1, minY = 0, maxY = -1;

  private:
    bool InField(int x, int y) const;
    std::size_t coords_ = 0;
    int x0_ = 0, y0_ = 0, w_ = 0, h_ = 0;
    int half_ = 0;
    bool none_ = false; ///< a margin square that never lands on whole pixels
    std::vector<unsigned char> bits_;
    std::vector<int> sums_; ///< (w + 1) × (h + 1)
};

/// The zig-zag through the inner set: passes from minX + margin to maxX − margin, points from minY + margin
/// to maxY − margin, empty passes left out, every second remaining pass reversed. Map pixels.
std::vector<engine::Vector2> ZigZagPixels(std::span<const engine::Vector2> coords, const LineRules& rules);

/// Drops every point after the first that shares the world z of the point before it (in the given order)
/// at another x: the turns into passes whose ends lie on one map row run diagonally.
std::vector<engine::Vector3> CleanUp(const std::vector<engine::Vector3>& points);

/// The world rectangle a map covers: a renderer's bounds (minimum x, z and twice the extents), else
/// origin (0, 0) and size (512, 512).
struct WorldRect
{
    float x = 0.0f, z = 0.0f, sizeX = 512.0f, sizeZ = 512.0f;
    static WorldRect Of(const engine::Bounds* bounds);
    /// Both axes run opposite to the map's pixel axes.
    engine::Vector2 ToWorldXZ(engine::Vector2 pixel, float W, float H) const
    {
        return {x + sizeX * (1.0f - pixel.x / W), z + sizeZ * (1.0f - pixel.y / H)};
    }
};
} // namespace gps
