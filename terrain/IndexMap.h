#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/math/Bounds.h"
#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/render/Texture.h"

/// The one brush shape a map uses for every paint command.
enum class BrushShape : std::int32_t
{
    Square = 0,
    Circle = 1,
    Rectangle = 2
};

/// One queued paint of the index map.
struct PaintCommand
{
    engine::Vector2 uv;
    engine::Rgba8 color;
    std::int32_t brushWidth = 0;
    std::int32_t brushHeight = 0;
    float rotation = 0.0f;
};

/// Texels painted by one command, inclusive; empty when nothing was painted.
struct TexelRect
{
    int xMin = 0, yMin = 0, xMax = -1, yMax = -1;
    bool empty() const { return xMax < xMin || yMax < yMin; }
    void Add(int x, int y);
    void Add(const TexelRect& o);
};

/// Pure operations on an index-map image (8-bit RGBA or RGB, row 0 at v = 0).
namespace IndexMap
{
/// The sides a saved file may have besides the configured one, in the order they are tried.
inline constexpr int kOfferedSides[] = {512, 1024, 2048, 4096};

/// Paints one command: brush centre truncated to a texel, offsets clamped to the border.
TexelRect Paint(engine::Texture& map, const PaintCommand& command, BrushShape shape);
/// The rows (inclusive, clamped to the map) that Paint may change for this command; yMax < yMin when none.
std::pair<int, int> PaintRows(const engine::Texture& map, const PaintCommand& command);
/// The sample at uv rounded to 8 bits (ties to even), as the ground queries read it.
engine::Rgba8 SampleCode(const engine::Texture& map, engine::Vector2 uv);
/// The ground name at uv ("Null" off the table, or without a map).
const std::string& SoilNameAt(const engine::Texture* map, engine::Vector2 uv);

/// The side and format a raw file of this length has: the first of textureSize, 512, 1024, 2048, 4096 whose
/// square times 3 or 4 matches. side 0 when none fits.
struct FileShape
{
    int side = 0;
    engine::TextureFormat format = engine::TextureFormat::RGBA32;
};
FileShape ShapeOfFile(std::size_t length, int textureSize);
/// The texture a raw file holds, or null (with the warning naming the lengths it expected).
std::shared_ptr<engine::Texture2D> FromFileBytes(const std::vector<std::uint8_t>& bytes, int textureSize);

/// A side × side RGBA copy in which every texel takes the source texel under its centre, so ground codes
/// never blend into colours that name no ground.
std::shared_ptr<engine::Texture2D> ResizeNearest(const engine::Texture& source, int side);

/// Texture coordinate of a world point over a terrain whose texture runs opposite to both world axes.
engine::Vector2 WorldToUV(const engine::Bounds& terrainBounds, const engine::Vector3& world);
} // namespace IndexMap
