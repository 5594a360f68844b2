/*
 * Works directly on the mask's raw bytes, reading and writing only the first byte of each texel.
 * Stamp lowers grass to kFlat and Fade raises it again over time, and both leave bare ground at 0.
 * ValueAt reads one texel back as a fraction.
 */
#include "crops/TrampleMask.h"

#include <algorithm>
#include <cmath>

using namespace engine;

namespace TrampleMask
{
bool Fade(Texture& mask, float deltaTime, float& carry)
{
    // At 60 frames a second each frame adds about 0.17 of a level, so the first five change
    // nothing and the sixth raises the grass by 1, keeping about 0.02. The caller must hand the
    // same carry back each time.
    carry += std::max(deltaTime, 0.0f) * kRisePerSecond * 255.0f;
    if (carry < 1.0f)
        return false;
    const int step = static_cast<int>(std::min(carry, 255.0f));
    carry -= static_cast<float>(step);
    std::vector<std::uint8_t>& data = mask.rawData();
    const int stride = mask.bytesPerPixel();
    bool changed = false;
    for (std::size_t i = 0; i < data.size(); i += static_cast<std::size_t>(stride))
    {
        const int v = data[i];
        // Values below kFlat are skipped, so ground without grass never starts to grow any.
        if (v >= kFlat && v < kStanding)
        {
            data[i] = static_cast<std::uint8_t>(std::min(v + step, static_cast<int>(kStanding)));
            changed = true;
        }
    }
    return changed;
}

bool Stamp(Texture& mask, Vector2 uv, float sizeUV)
{
    const int w = mask.width(), h = mask.height();
    // Written as a negated range test so that NaN coordinates are refused too.
    if (w <= 0 || h <= 0 || !(uv.x >= 0.0f && uv.x <= 1.0f && uv.y >= 0.0f && uv.y <= 1.0f))
        return false;
    const float cx = uv.x * static_cast<float>(w), cy = uv.y * static_cast<float>(h);
    // A brush smaller than a texel still presses the texel it falls in.
    const float radius = std::max(0.5f * sizeUV * static_cast<float>(w), 0.71f);
    const int x0 = std::max(0, static_cast<int>(std::floor(cx - radius)));
    const int x1 = std::min(w - 1, static_cast<int>(std::floor(cx + radius)));
    const int y0 = std::max(0, static_cast<int>(std::floor(cy - radius)));
    const int y1 = std::min(h - 1, static_cast<int>(std::floor(cy + radius)));
    std::vector<std::uint8_t>& data = mask.rawData();
    const int stride = mask.bytesPerPixel();
    bool changed = false;
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x)
        {
            const float dx = static_cast<float>(x) + 0.5f - cx, dy = static_cast<float>(y) + 0.5f - cy;
            if (dx * dx + dy * dy > radius * radius)
                continue;
            std::uint8_t& v =
                data[(static_cast<std::size_t>(y) * static_cast<std::size_t>(w) + static_cast<std::size_t>(x)) *
                     static_cast<std::size_t>(stride)];
            // Only lowers values: bare ground stays 0, and grass already flat does not count as a
            // change.
            if (v > kFlat)
            {
                v = kFlat;
                changed = true;
            }
        }
    return changed;
}

float ValueAt(const Texture& mask, Vector2 uv)
{
    const int w = mask.width(), h = mask.height();
    // Unlike Stamp, this excludes 1.0, which would index one texel past the row or column. Flat
    // grass reads as 64 / 255, about 0.25.
    if (w <= 0 || h <= 0 || !(uv.x >= 0.0f && uv.x < 1.0f && uv.y >= 0.0f && uv.y < 1.0f))
        return 0.0f;
    const auto x = static_cast<std::size_t>(uv.x * static_cast<float>(w));
    const auto y = static_cast<std::size_t>(uv.y * static_cast<float>(h));
    return static_cast<float>(mask.GetRawTextureData()[(y * static_cast<std::size_t>(w) + x) *
                                                       static_cast<std::size_t>(mask.bytesPerPixel())]) /
           255.0f;
}
} // namespace TrampleMask
