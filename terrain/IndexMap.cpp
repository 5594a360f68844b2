/*
 * Paints, reads, loads and resizes the texture whose texel colours stand for ground types. Paint
 * turns a UV command into clamped texel writes and returns the rectangle it touched, while
 * PaintRows gives the rows such a command may touch without painting. Reading goes from a UV
 * through SampleCode to a name in GroundTypes, and WorldToUV supplies UVs for world positions.
 * File bytes carry no header here, so their length alone decides side and format.
 */
#include "terrain/IndexMap.h"

#include <algorithm>
#include <cmath>

#include "engine/math/Mathf.h"
#include "engine/runtime/Log.h"
#include "engine/text/Format.h"
#include "terrain/GroundTypes.h"

using namespace engine;

void TexelRect::Add(int x, int y)
{
    // The first texel has to set all four edges, since the bounds of an empty rectangle describe
    // no texel to grow from.
    if (empty())
    {
        xMin = xMax = x;
        yMin = yMax = y;
        return;
    }
    xMin = std::min(xMin, x);
    xMax = std::max(xMax, x);
    yMin = std::min(yMin, y);
    yMax = std::max(yMax, y);
}

void TexelRect::Add(const TexelRect& o)
{
    if (o.empty())
        return;
    // Two opposite corners are enough to cover the whole of the other rectangle.
    Add(o.xMin, o.yMin);
    Add(o.xMax, o.yMax);
}

namespace IndexMap
{
namespace
{
// Does no bounds check, so callers must pass a texel inside the map. Alpha is dropped when a texel
// has 3 bytes.
void Write(Texture& map, int x, int y, Rgba8 c)
{
    std::size_t bpp = static_cast<std::size_t>(map.bytesPerPixel());
    std::uint8_t* p = map.rawData().data() + (static_cast<std::size_t>(y) * map.width() + x) * bpp;
    p[0] = c.r;
    p[1] = c.g;
    p[2] = c.b;
    if (bpp == 4)
        p[3] = c.a;
}
} // namespace

TexelRect Paint(Texture& map, const PaintCommand& command, BrushShape shape)
{
    TexelRect painted;
    const int W = map.width(), H = map.height();
    // Float maps are refused because Write stores one byte per channel.
    if (W <= 0 || H <= 0 || map.format() == TextureFormat::RGBAFloat)
        return painted;
    float fx = command.uv.x * static_cast<float>(W), fy = command.uv.y * static_cast<float>(H);
    // A brush far off the map still paints its clamped border, but a NaN or huge centre has no texel.
    if (!std::isfinite(fx) || !std::isfinite(fy) || std::fabs(fx) > 1e9f || std::fabs(fy) > 1e9f)
        return painted;
    const int cx = static_cast<int>(fx), cy = static_cast<int>(fy);
    const float rad = command.rotation * Mathf::PI / 180.0f;
    const float s = std::sin(rad), c = std::cos(rad);
    // Halved as integers around a centre texel, so brush widths of 4 and 5 both cover 5 columns
    // and a width of 1 covers one.
    const int hw = command.brushWidth / 2, hh = command.brushHeight / 2;
    for (int dy = -hh; dy <= hh; ++dy)
        for (int dx = -hw; dx <= hw; ++dx)
        {
            int ox = dx, oy = dy;
            // The radius comes from the width alone; the height only limits how many rows are
            // visited.
            if (shape == BrushShape::Circle && dx * dx + dy * dy > hw * hw)
                continue;
            if (shape == BrushShape::Rectangle)
            {
                // Turns the offset about the centre and rounds it to a texel: at 90 degrees (2, 0)
                // becomes (0, 2).
                ox = static_cast<int>(Mathf::Round(c * static_cast<float>(dx) - s * static_cast<float>(dy)));
                oy = static_cast<int>(Mathf::Round(s * static_cast<float>(dx) + c * static_cast<float>(dy)));
            }
            // Offsets past an edge land on the border texels, so the rectangle returned also stays
            // inside the map.
            int x = std::clamp(cx + ox, 0, W - 1), y = std::clamp(cy + oy, 0, H - 1);
            Write(map, x, y, command.color);
            painted.Add(x, y);
        }
    return painted;
}

std::pair<int, int> PaintRows(const Texture& map, const PaintCommand& command)
{
    const int H = map.height();
    float fy = command.uv.y * static_cast<float>(H);
    // The last row lies before the first, which marks an empty range.
    if (H <= 0 || !std::isfinite(fy) || std::fabs(fy) > 1e9f)
        return {0, -1};
    const int cy = static_cast<int>(fy);
    const int hw = command.brushWidth / 2, hh = command.brushHeight / 2;
    // A turned rectangle reaches at most its half-diagonal (plus rounding) away from the centre.
    const int reach = std::max(std::abs(hh), static_cast<int>(std::ceil(std::hypot(hw, hh))) + 1);
    return {std::clamp(cy - reach, 0, H - 1), std::clamp(cy + reach, 0, H - 1)};
}

Rgba8 SampleCode(const Texture& map, Vector2 uv)
{
    Color c = map.GetPixelBilinear(uv.x, uv.y);
    // Rounds to the nearest byte, since plain truncation could turn a value just under a code into
    // the one below it.
    auto q = [](float v) { return static_cast<std::uint8_t>(Mathf::Round(Mathf::Clamp01(v) * 255.0f)); };
    return {q(c.r), q(c.g), q(c.b), q(c.a)};
}

const std::string& SoilNameAt(const Texture* map, Vector2 uv)
{
    if (!map || map->width() == 0)
        return GroundTypes::kNull;
    return GroundTypes::NameOf(SampleCode(*map, uv));
}

FileShape ShapeOfFile(std::size_t length, int textureSize)
{
    // The expected side is tried first. No length fits two shapes, because three times one square
    // never equals four times another. For a side of 1024, 3145728 bytes mean RGB24 and 4194304
    // mean RGBA32.
    const int sides[] = {textureSize, kOfferedSides[0], kOfferedSides[1], kOfferedSides[2], kOfferedSides[3]};
    for (int s : sides)
    {
        // A side of zero would otherwise match an empty file.
        if (s <= 0)
            continue;
        std::size_t texels = static_cast<std::size_t>(s) * static_cast<std::size_t>(s);
        if (length == texels * 3)
            return {s, TextureFormat::RGB24};
        if (length == texels * 4)
            return {s, TextureFormat::RGBA32};
    }
    return {};
}

std::shared_ptr<Texture2D> FromFileBytes(const std::vector<std::uint8_t>& bytes, int textureSize)
{
    FileShape shape = ShapeOfFile(bytes.size(), textureSize);
    if (shape.side == 0)
    {
        // Multiplied as long long, so a large textureSize cannot overflow int in the message.
        long long t = static_cast<long long>(textureSize) * textureSize;
        Log::Warning("[SplatMapManager] Tamanho inválido de dados da textura! " +
                     Format("Esperado: {0} (RGB24) ou {1} (RGBA32), recebido: {2}", t * 3, t * 4,
                            static_cast<long long>(bytes.size())));
        return nullptr;
    }
    auto tex = std::make_shared<Texture2D>(shape.side, shape.side, shape.format);
    // The length was matched to side and format above, so replacing the whole buffer keeps its
    // size right.
    tex->rawData() = bytes;
    tex->filterMode = FilterMode::Bilinear;
    tex->wrapMode = TextureWrapMode::Clamp;
    tex->Apply();
    Log::Info(Format("[SplatMapManager] Textura carregada como {0} ({1} bytes).",
                     shape.format == TextureFormat::RGB24 ? "RGB24" : "RGBA32", static_cast<long long>(bytes.size())));
    return tex;
}

std::shared_ptr<Texture2D> ResizeNearest(const Texture& source, int side)
{
    auto out = std::make_shared<Texture2D>(side, side, TextureFormat::RGBA32);
    out->filterMode = FilterMode::Bilinear;
    out->wrapMode = TextureWrapMode::Clamp;
    const int sw = source.width(), sh = source.height();
    if (sw <= 0 || sh <= 0)
        return out;
    const std::size_t sbpp = static_cast<std::size_t>(source.bytesPerPixel());
    const bool floats = source.format() == TextureFormat::RGBAFloat;
    const auto& src = source.GetRawTextureData();
    auto& dst = out->rawData();
    for (int y = 0; y < side; ++y)
    {
        // Picks the source row under the centre of the target row, in whole numbers: from 4 rows
        // to 2, rows 0 and 1 read rows 1 and 3. Copying single texels keeps the colour codes
        // unmixed.
        int sy = std::min(sh - 1, static_cast<int>((static_cast<long long>(y) * 2 + 1) * sh / (2LL * side)));
        for (int x = 0; x < side; ++x)
        {
            int sx = std::min(sw - 1, static_cast<int>((static_cast<long long>(x) * 2 + 1) * sw / (2LL * side)));
            std::uint8_t* d = dst.data() + (static_cast<std::size_t>(y) * side + x) * 4;
            if (floats)
            {
                Rgba8 c = Rgba8::FromColor(source.GetPixel(sx, sy));
                d[0] = c.r, d[1] = c.g, d[2] = c.b, d[3] = c.a;
                continue;
            }
            const std::uint8_t* s = src.data() + (static_cast<std::size_t>(sy) * sw + sx) * sbpp;
            // A source without alpha becomes fully opaque.
            d[0] = s[0], d[1] = s[1], d[2] = s[2], d[3] = sbpp == 4 ? s[3] : 255;
        }
    }
    out->Apply();
    return out;
}

Vector2 WorldToUV(const Bounds& terrainBounds, const Vector3& world)
{
    Vector3 lo = terrainBounds.min(), size = terrainBounds.size();
    // Mirrored on both axes like GroundMap::Paint: with bounds from -50 to 50, x = 37.5 gives u =
    // 0.125. Positions outside the bounds give values outside 0 to 1, and an axis without extent
    // gives 0.
    float u = size.x > 0.0f ? 1.0f - (world.x - lo.x) / size.x : 0.0f;
    float v = size.z > 0.0f ? 1.0f - (world.z - lo.z) / size.z : 0.0f;
    return {u, v};
}
} // namespace IndexMap
