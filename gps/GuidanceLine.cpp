/*
 * Lays a zig-zag over a field's pixels while keeping a margin from its edge. ZigZagPixels walks a
 * grid over the field's bounding box and asks an InnerSet, built once per call, whether the margin
 * square around each grid point is filled by field pixels. CleanUp and WorldRect serve the later
 * steps: thinning the world points and placing the map in the world.
 */
#include "gps/GuidanceLine.h"

#include <algorithm>
#include <cmath>

using namespace engine;

namespace gps
{
namespace
{
bool Whole(float v) { return std::isfinite(v) && v == std::floor(v); }
} // namespace

InnerSet::InnerSet(std::span<const Vector2> coords, const LineRules& rules) : coords_(coords.size())
{
    // The bounds keep their defaults, 0 to −1, and Contains answers false through coords_.
    if (coords.empty())
        return;
    minX = maxX = coords[0].x;
    minY = maxY = coords[0].y;
    for (const Vector2& c : coords)
    {
        minX = std::min(minX, c.x);
        maxX = std::max(maxX, c.x);
        minY = std::min(minY, c.y);
        maxY = std::max(maxY, c.y);
    }
    const float m = rules.margin;
    if (rules.roundMarginUp)
        half_ = static_cast<int>(std::ceil(m));
    else if (m >= 0.0f && !Whole(m))
        none_ = true; // offsets −m, −m + 1 … never meet a whole pixel
    else
        half_ = static_cast<int>(m);
    x0_ = static_cast<int>(std::floor(minX));
    y0_ = static_cast<int>(std::floor(minY));
    w_ = static_cast<int>(std::floor(maxX)) - x0_ + 1;
    h_ = static_cast<int>(std::floor(maxY)) - y0_ + 1;
    bits_.assign(static_cast<std::size_t>(w_) * h_, 0);
    for (const Vector2& c : coords)
        if (Whole(c.x) && Whole(c.y))
            bits_[static_cast<std::size_t>(static_cast<int>(c.y) - y0_) * w_ + (static_cast<int>(c.x) - x0_)] = 1;
    // Row 0 and column 0 stay zero, so Contains can read a square touching the box's edge without
    // a special case.
    sums_.assign(static_cast<std::size_t>(w_ + 1) * (h_ + 1), 0);
    for (int y = 0; y < h_; ++y)
    {
        int row = 0;
        for (int x = 0; x < w_; ++x)
        {
            row += bits_[static_cast<std::size_t>(y) * w_ + x];
            sums_[static_cast<std::size_t>(y + 1) * (w_ + 1) + (x + 1)] =
                sums_[static_cast<std::size_t>(y) * (w_ + 1) + (x + 1)] + row;
        }
    }
}

bool InnerSet::InField(int x, int y) const
{
    x -= x0_;
    y -= y0_;
    return x >= 0 && y >= 0 && x < w_ && y < h_ && bits_[static_cast<std::size_t>(y) * w_ + x];
}

bool InnerSet::Contains(float fx, float fy) const
{
    // The size limit comes before the casts because converting a float beyond int's range is
    // undefined.
    if (coords_ == 0 || none_ || !Whole(fx) || !Whole(fy) || std::fabs(fx) > 1e9f || std::fabs(fy) > 1e9f)
        return false;
    const int x = static_cast<int>(fx), y = static_cast<int>(fy);
    if (!InField(x, y))
        return false;
    if (half_ < 0)
        return true; // no offsets to test
    int ax = x - half_ - x0_, ay = y - half_ - y0_, bx = x + half_ - x0_ + 1, by = y + half_ - y0_ + 1;
    if (ax < 0 || ay < 0 || bx > w_ || by > h_)
        return false; // part of the square lies outside the field's box
    auto at = [this](int sx, int sy) { return sums_[static_cast<std::size_t>(sy) * (w_ + 1) + sx]; };
    // With half_ = 1 the side is 3, so the four corner sums must give exactly 9; one missing pixel
    // gives 8 and refuses the point.
    long long side = 2LL * half_ + 1;
    return at(bx, by) - at(ax, by) - at(bx, ay) + at(ax, ay) == side * side;
}

std::vector<Vector2> ZigZagPixels(std::span<const Vector2> coords, const LineRules& rules)
{
    std::vector<Vector2> out;
    // A step of 0 would never end the loops; the negated test also catches NaN.
    if (coords.empty() || !(rules.passStep > 0.0f) || !(rules.pointStep > 0.0f))
        return out;
    InnerSet inner(coords, rules);
    bool reverse = false;
    std::vector<Vector2> pass;
    for (float x = inner.minX + rules.margin; x <= inner.maxX - rules.margin; x += rules.passStep)
    {
        pass.clear();
        for (float y = inner.minY + rules.margin; y <= inner.maxY - rules.margin; y += rules.pointStep)
            if (inner.Contains(x, y))
                pass.push_back({x, y});
        if (pass.empty())
            continue;
        if (reverse)
            std::reverse(pass.begin(), pass.end());
        // Flips only after a pass that was kept, so skipped columns don't break the alternation of
        // directions.
        reverse = !reverse;
        out.insert(out.end(), pass.begin(), pass.end());
    }
    return out;
}

std::vector<Vector3> CleanUp(const std::vector<Vector3>& points)
{
    std::vector<Vector3> out;
    out.reserve(points.size());
    // Compares with the previous input point, even if that one was dropped: x = 0, 5, 9 at one z
    // leaves just 0.
    for (std::size_t i = 0; i < points.size(); ++i)
        if (i == 0 || !(points[i].z == points[i - 1].z && points[i].x != points[i - 1].x))
            out.push_back(points[i]);
    return out;
}

WorldRect WorldRect::Of(const Bounds* bounds)
{
    WorldRect r;
    if (bounds)
    {
        Vector3 min = bounds->min(), ext = bounds->extents;
        r = {min.x, min.z, 2.0f * ext.x, 2.0f * ext.z};
    }
    return r;
}
} // namespace gps
