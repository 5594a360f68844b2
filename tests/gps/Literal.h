/*
 * Finds fields by flood fill and lays the zig-zag line over one, with loops and set lookups that
 * can be followed by hand. BytesScan and CachedScan are two separate ways to a list of Field.
 * ZigZag takes one field's coords, asks InsideMargin which pixels are far enough from the edge and
 * joins passes of them; CleanUp then thins the line once it is in world positions. Colour matching
 * and the centre come from the gps functions.
 */
#pragma once
// Plain, slow versions of the survey and the line, written the way the rules read, to check the fast ones.
#include <cmath>
#include <deque>
#include <map>
#include <set>
#include <utility>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/render/Texture.h"
#include "gps/FieldSurvey.h"

namespace literal
{
struct Field
{
    // Counts from 1 in scan order without gaps, because a dropped region hands its number on.
    int id;
    std::vector<engine::Vector2> coords;
    engine::Vector2 center;
};

/// 8 neighbours, index order, kept at min pixels or more; neighbours tested before they are queued.
inline std::vector<Field> BytesScan(const std::vector<engine::Rgba8>& data, int N, int minSize,
                                    const std::vector<engine::Rgba8>& allowed)
{
    // 0 means not taken; otherwise the number of the region. A dropped region keeps its mark
    // although its number is used again, so its pixels never start another fill.
    std::vector<int> visited(static_cast<std::size_t>(N) * N, 0);
    std::vector<Field> out;
    int current = 0;
    auto ok = [&](int k) { return gps::IsColorAllowed(data[static_cast<std::size_t>(k)], allowed); };
    for (int k = 0; k < N * N; ++k)
    {
        if (visited[static_cast<std::size_t>(k)] != 0 || !ok(k))
            continue;
        ++current;
        std::vector<engine::Vector2> coords;
        std::deque<int> q{k};
        while (!q.empty())
        {
            int i = q.front();
            q.pop_front();
            // Several neighbours can queue the same pixel before it is taken, so it is tested
            // again here; otherwise it would be in coords more than once.
            if (visited[static_cast<std::size_t>(i)] != 0 || !ok(i))
                continue;
            visited[static_cast<std::size_t>(i)] = current;
            int x = i % N, y = i / N;
            coords.push_back({static_cast<float>(x), static_cast<float>(y)});
            for (int dx = -1; dx <= 1; ++dx)
                for (int dy = -1; dy <= 1; ++dy)
                {
                    if (dx == 0 && dy == 0)
                        continue;
                    int nx = x + dx, ny = y + dy;
                    // Tested before the index is formed: nx = −1 would otherwise land on the last
                    // pixel of the row before.
                    if (nx < 0 || nx >= N || ny < 0 || ny >= N)
                        continue;
                    int n = nx + ny * N;
                    if (visited[static_cast<std::size_t>(n)] == 0 && ok(n))
                        q.push_back(n);
                }
        }
        if (static_cast<int>(coords.size()) >= minSize)
            out.push_back({current, coords, gps::CenterOf(coords)});
        else
            --current;
    }
    return out;
}

/// 4 neighbours, columns outer, kept above 1500; neighbours queued untested and checked when taken.
inline std::vector<Field> CachedScan(const engine::Texture& map, const std::vector<engine::Color>& targets,
                                     float threshold)
{
    const int W = map.width(), H = map.height();
    std::vector<std::vector<int>> visited(static_cast<std::size_t>(W), std::vector<int>(static_cast<std::size_t>(H)));
    std::vector<Field> out;
    int current = 0;
    auto ok = [&](int x, int y) { return gps::IsAnyTargetColorMatch(map.GetPixel(x, y), targets, threshold); };
    // Numbers follow the leftmost column: a field starting at column 10 comes before one starting
    // at column 50, whatever their rows.
    for (int x = 0; x < W; ++x)
        for (int y = 0; y < H; ++y)
        {
            if (visited[static_cast<std::size_t>(x)][static_cast<std::size_t>(y)] != 0 || !ok(x, y))
                continue;
            ++current;
            std::vector<engine::Vector2> coords;
            std::deque<std::pair<int, int>> q{{x, y}};
            while (!q.empty())
            {
                auto [px, py] = q.front();
                q.pop_front();
                // Neighbours come in unchecked, so this has to stand before visited is indexed.
                if (px < 0 || py < 0 || px >= W || py >= H)
                    continue;
                if (visited[static_cast<std::size_t>(px)][static_cast<std::size_t>(py)] != 0 || !ok(px, py))
                    continue;
                visited[static_cast<std::size_t>(px)][static_cast<std::size_t>(py)] = current;
                coords.push_back({static_cast<float>(px), static_cast<float>(py)});
                q.push_back({px + 1, py});
                q.push_back({px - 1, py});
                q.push_back({px, py + 1});
                q.push_back({px, py - 1});
            }
            // 1500 pixels are dropped and 1501 kept, whereas BytesScan keeps a region of exactly
            // minSize.
            if (coords.size() > 1500)
                out.push_back({current, coords, gps::CenterOf(coords)});
            else
                --current;
        }
    return out;
}

using PixelSet = std::set<std::pair<float, float>>;

inline bool InsideMargin(engine::Vector2 p, const PixelSet& f, float m, bool bytes)
{
    if (bytes)
    {
        // Margin 2.5 becomes 3, a square of 7 × 7 pixels that must all be in the field.
        int c = static_cast<int>(std::ceil(m));
        for (int dx = -c; dx <= c; ++dx)
            for (int dy = -c; dy <= c; ++dy)
                if (!f.count({p.x + static_cast<float>(dx), p.y + static_cast<float>(dy)}))
                    return false;
        return true;
    }
    // Offsets are not rounded: margin 2.5 gives −2.5, −1.5 and so on, which miss whole pixels, so
    // nothing is inside. A whole margin gives the same square as above.
    for (float dx = -m; dx <= m; dx += 1.0f)
        for (float dy = -m; dy <= m; dy += 1.0f)
            if (!f.count({p.x + dx, p.y + dy}))
                return false;
    return true;
}

/// The line in map pixels before the clean-up, and the clean-up removing one position at a time.
inline std::vector<engine::Vector2> ZigZag(const std::vector<engine::Vector2>& coords, float margin, float passStep,
                                           float pointStep, bool bytes)
{
    PixelSet f;
    // With no coords the limits stay crossed, 1e9 above −1e9, so the loop over x does not run and
    // the line is empty.
    float minX = 1e9f, maxX = -1e9f, minY = 1e9f, maxY = -1e9f;
    for (auto c : coords)
    {
        f.insert({c.x, c.y});
        minX = std::min(minX, c.x);
        maxX = std::max(maxX, c.x);
        minY = std::min(minY, c.y);
        maxY = std::max(maxY, c.y);
    }
    PixelSet inner;
    for (auto c : coords)
        if (InsideMargin(c, f, margin, bytes))
            inner.insert({c.x, c.y});
    std::vector<std::vector<engine::Vector2>> passes;
    // passStep and pointStep have to be above zero, or x or y would not move on and the loop would
    // not end.
    for (float x = minX + margin; x <= maxX - margin; x += passStep)
    {
        std::vector<engine::Vector2> pass;
        for (float y = minY + margin; y <= maxY - margin; y += pointStep)
            if (inner.count({x, y}))
                pass.push_back({x, y});
        // Empty passes are left out before the direction alternates, so two laid passes in a row
        // run opposite ways even with a gap between them.
        if (!pass.empty())
            passes.push_back(pass);
    }
    std::vector<engine::Vector2> out;
    for (std::size_t i = 0; i < passes.size(); ++i)
    {
        if (i % 2 == 1)
            std::reverse(passes[i].begin(), passes[i].end());
        out.insert(out.end(), passes[i].begin(), passes[i].end());
    }
    return out;
}

inline std::vector<engine::Vector3> CleanUp(std::vector<engine::Vector3> positions)
{
    // Neighbours are compared in this untouched copy, so a removal does not change what the next
    // point is compared with. Of three points with one z and different x, the first stays and two
    // go.
    const std::vector<engine::Vector3> initial = positions;
    int removed = 0;
    for (std::size_t i = 1; i < initial.size(); ++i)
        if (initial[i].z == initial[i - 1].z && initial[i].x != initial[i - 1].x)
        {
            // Earlier removals have moved the rest forward. With passes of 6 the first turn erases
            // index 6, the second 12 − 1 = 11.
            positions.erase(positions.begin() + static_cast<long>(i) - removed);
            ++removed;
        }
    return positions;
}
} // namespace literal
