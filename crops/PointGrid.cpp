/*
 * Buckets points into square cells over x and z so that a radius search touches only nearby cells.
 * CellOf turns a coordinate into a cell number, and ForCells hands the cells around a centre to
 * Query and Nearest, which then apply the exact distance test. CultureIndex puts a log in front of
 * the grid: its edits reach the grid only when Build replays them, so queries see the state of the
 * last Build.
 */
#include "crops/PointGrid.h"

#include <algorithm>
#include <cmath>
#include <limits>

using engine::Vector3;

int PointGrid::CellOf(float v) const
{
    // Floor, not truncation, keeps cells equally wide across zero: with a cell of 2, -0.5 gives -1
    // while 0.5 gives 0. A plain cast would put both in cell 0.
    float c = std::floor(v / cell_);
    // Far-off or broken coordinates share the outermost cells rather than overflowing.
    if (!(c > -1e9f))
        return -1000000000;
    if (c > 1e9f)
        return 1000000000;
    return static_cast<int>(c);
}

// Passes whole cells, including corners that lie beyond the radius, so each caller must test the
// distance itself. The negated comparison also turns away a NaN radius.
template <class Fn> void PointGrid::ForCells(const Vector3& centre, float radius, Fn&& fn) const
{
    if (!(radius >= 0.0f) || cells_.empty())
        return;
    int x0 = CellOf(centre.x - radius), x1 = CellOf(centre.x + radius);
    // With a cell of 2, a centre at 5 and a radius of 3, this runs from cell 1 to cell 4, four
    // cells along the axis.
    int z0 = CellOf(centre.z - radius), z1 = CellOf(centre.z + radius);
    // A radius wider than the whole set walks the cells instead of the empty squares between them.
    if (static_cast<double>(x1 - x0 + 1) * (z1 - z0 + 1) > static_cast<double>(cells_.size()))
    {
        for (const auto& [key, entries] : cells_)
            fn(entries);
        return;
    }
    for (int cx = x0; cx <= x1; ++cx)
        for (int cz = z0; cz <= z1; ++cz)
        {
            auto it = cells_.find(KeyOf(cx, cz));
            if (it != cells_.end())
                fn(it->second);
        }
}

void PointGrid::Clear()
{
    cells_.clear();
    size_ = 0;
}

void PointGrid::Insert(const Vector3& p, std::uint32_t seq)
{
    cells_[KeyOf(CellOf(p.x), CellOf(p.z))].push_back({p, seq});
    ++size_;
}

bool PointGrid::Erase(const Vector3& p, std::uint32_t seq)
{
    auto it = cells_.find(KeyOf(CellOf(p.x), CellOf(p.z)));
    if (it == cells_.end())
        return false;
    // The sequence number alone identifies the entry, but p must be the position used at
    // insertion, or the wrong cell is searched.
    auto& entries = it->second;
    for (std::size_t i = 0; i < entries.size(); ++i)
        if (entries[i].seq == seq)
        {
            // Filling the gap with the last entry avoids shifting the rest. The order within a
            // cell is therefore not kept, which is why searches break ties by seq.
            entries[i] = entries.back();
            entries.pop_back();
            if (entries.empty())
                cells_.erase(it);
            --size_;
            return true;
        }
    return false;
}

namespace
{
double DistanceSquared(const Vector3& a, const Vector3& b)
{
    double dx = static_cast<double>(a.x) - b.x, dy = static_cast<double>(a.y) - b.y,
           dz = static_cast<double>(a.z) - b.z;
    return dx * dx + dy * dy + dz * dz;
}
} // namespace

void PointGrid::Query(const Vector3& centre, float radius, std::vector<Hit>& out) const
{
    out.clear();
    const double r2 = static_cast<double>(radius) * radius;
    ForCells(centre, radius,
             [&](const std::vector<Entry>& entries)
             {
                 for (const Entry& e : entries)
                 {
                     double d2 = DistanceSquared(e.pos, centre);
                     if (d2 <= r2)
                         out.push_back({e.pos, e.seq, d2});
                 }
             });
    std::sort(out.begin(), out.end(),
              [](const Hit& a, const Hit& b) {
                  return a.distanceSquared != b.distanceSquared ? a.distanceSquared < b.distanceSquared : a.seq < b.seq;
              });
}

std::optional<PointGrid::Hit> PointGrid::Nearest(const Vector3& centre, float maxDistance) const
{
    std::optional<Hit> best;
    const double limit = static_cast<double>(maxDistance) * maxDistance;
    ForCells(centre, maxDistance,
             [&](const std::vector<Entry>& entries)
             {
                 for (const Entry& e : entries)
                 {
                     double d2 = DistanceSquared(e.pos, centre);
                     if (d2 >= limit)
                         continue;
                     if (!best || d2 < best->distanceSquared || (d2 == best->distanceSquared && e.seq < best->seq))
                         best = Hit{e.pos, e.seq, d2};
                 }
             });
    return best;
}

void CultureIndex::Reset()
{
    built_.Clear();
    pending_.clear();
}

void CultureIndex::Build()
{
    // Changes are replayed in the order they were logged: an add followed by a remove of the same
    // point must leave nothing behind.
    for (const Change& c : pending_)
    {
        if (c.add)
            built_.Insert(c.pos, c.seq);
        else
            built_.Erase(c.pos, c.seq);
    }
    pending_.clear();
}
