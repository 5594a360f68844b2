/*
 * Finds connected regions in a byte mask and numbers them as fields, in slices that can stop and
 * resume. FieldScan seeds a region at an unvisited set pixel, floods it through the table's pixel
 * store and keeps or drops it by size. A Field is only a run of that shared store, which
 * FieldTable turns back into coordinates. Run returns false when its SliceBudget is spent and goes
 * on from the same place when called with a new one. Separately, SnapshotSampler resamples a
 * texture to a square grid one row at a time.
 */
#include "gps/FieldSurvey.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>

#include "engine/math/Mathf.h"
#include "engine/render/Texture.h"
#include "engine/runtime/Runtime.h"

using namespace engine;

namespace gps
{
SliceBudget SliceBudget::Time(double seconds)
{
    SliceBudget b;
    b.timed_ = true;
    b.deadline_ = std::chrono::steady_clock::now() + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                                         std::chrono::duration<double>(seconds));
    return b;
}

SliceBudget SliceBudget::Work(long long units)
{
    SliceBudget b;
    b.timed_ = false;
    b.left_ = units;
    return b;
}

// In lockstep the slice is a count of units, so where it ends does not depend on how fast the
// machine runs; otherwise it is a stretch of clock time.
SliceBudget SliceBudget::ForFrame(double seconds, long long lockstepUnits)
{
    Runtime* rt = Runtime::Current();
    if (rt && rt->options().lockstep)
        return Work(lockstepUnits);
    return Time(seconds);
}

bool SliceBudget::Spend(long long units)
{
    // Once spent, a budget stays spent, so nested loops sharing it all stop.
    if (spent_)
        return true;
    if (!timed_)
    {
        // The call that uses up the last unit already returns true, and callers stop before doing
        // that step: Work(3) lets two steps through and stops at the third.
        left_ -= units;
        spent_ = left_ <= 0;
        return spent_;
    }
    sinceCheck_ += units;
    // The clock is read only after 4096 units have gathered, which keeps the cost per pixel low. A
    // slice can therefore run past its deadline by up to that much work.
    if (sinceCheck_ >= 4096)
    {
        sinceCheck_ = 0;
        spent_ = std::chrono::steady_clock::now() >= deadline_;
    }
    return spent_;
}

const Field* FieldTable::Find(int id) const
{
    for (const Field& f : fields)
        if (f.id == id)
            return &f;
    return nullptr;
}

std::span<const std::uint32_t> FieldTable::Pixels(const Field& f) const
{
    if (f.count == 0)
        return {};
    return {pixels.data() + f.first, f.count};
}

std::vector<Vector2> FieldTable::Coords(const Field& f) const
{
    std::vector<Vector2> out;
    out.reserve(f.count);
    // The floor of 1 keeps the division valid for a table without a width. With a width of 10,
    // index 23 gives (3, 2).
    const std::uint32_t w = static_cast<std::uint32_t>(std::max(width, 1));
    for (std::uint32_t k : Pixels(f))
        out.push_back({static_cast<float>(k % w), static_cast<float>(k / w)});
    return out;
}

std::vector<Vector2> FieldTable::Coords(int id) const
{
    const Field* f = Find(id);
    return f ? Coords(*f) : std::vector<Vector2>{};
}

// Adds or replaces a field from stored coordinates. All points are checked before anything is
// written, so a refused list leaves the table unchanged.
bool FieldTable::AddFromCoords(int id, const std::vector<Vector2>& coords)
{
    // The range test is written as a negated "inside", so a NaN coordinate fails it too. Fractions
    // are refused because a point must name exactly one pixel.
    for (const Vector2& c : coords)
        if (!(c.x >= 0.0f && c.y >= 0.0f && c.x < static_cast<float>(width) && c.y < static_cast<float>(height)) ||
            c.x != std::floor(c.x) || c.y != std::floor(c.y))
            return false;
    if (pixels.size() < pixelCount + coords.size())
    {
        // At least doubles the store so that repeated adds don't copy it each time: with 100 used
        // of 120 and 50 more to add, 150 are needed and 240 are allocated.
        std::size_t cap = std::max<std::size_t>(pixelCount + coords.size(), pixels.size() * 2);
        LazyBuffer<std::uint32_t> grown(cap);
        if (pixelCount)
            std::memcpy(grown.data(), pixels.data(), pixelCount * sizeof(std::uint32_t));
        pixels = std::move(grown);
    }
    Field f;
    f.id = id;
    f.first = pixelCount;
    f.count = coords.size();
    for (const Vector2& c : coords)
        pixels[pixelCount++] = static_cast<std::uint32_t>(c.x) + static_cast<std::uint32_t>(c.y) * width;
    f.center = CenterOf(coords);
    for (Field& old : fields)
        if (old.id == id)
        {
            // The replaced entry keeps its place in the list and now points at the new run; the
            // old run stays in the store with no field using it.
            old = f;
            return true;
        }
    fields.push_back(f);
    return true;
}

Vector2 CenterOf(std::span<const Vector2> coords)
{
    Vector2 sum;
    for (const Vector2& c : coords)
        sum += c;
    return sum / static_cast<float>(coords.size());
}

// Negative sizes count as 0, and an empty grid is finished from the start. The mask is not copied,
// so it must stay alive and unchanged until Run returns true.
FieldScan::FieldScan(const std::uint8_t* mask, int width, int height, ScanRules rules)
    : visited(static_cast<std::size_t>(std::max(width, 0)) * static_cast<std::size_t>(std::max(height, 0))),
      mask_(mask), w_(std::max(width, 0)), h_(std::max(height, 0)), rules_(rules)
{
    table.width = w_;
    table.height = h_;
    // Every pixel is appended once at most, so the store doubles as the fill's queue.
    table.pixels = LazyBuffer<std::uint32_t>(visited.size());
    done_ = visited.empty();
}

void FieldScan::Seed(std::uint32_t k)
{
    ++currentFieldID;
    filling_ = true;
    // The region starts at the end of the store, and head_ will chase pixelCount from there.
    head_ = regionStart_ = table.pixelCount;
    sum_ = {};
    visited[k] = currentFieldID;
    table.pixels[table.pixelCount++] = k;
}

bool FieldScan::Fill(SliceBudget& budget)
{
    const std::uint32_t w = static_cast<std::uint32_t>(w_);
    const int id = currentFieldID;
    std::uint32_t* store = table.pixels.data();
    std::int32_t* seen = visited.data();
    auto take = [&](std::uint32_t n)
    {
        // A pixel is marked when it is appended, not when it is processed, so several neighbours
        // reaching it cannot add it twice.
        if (mask_[n] && seen[n] == 0)
        {
            seen[n] = id;
            store[table.pixelCount++] = n;
        }
    };
    while (head_ < table.pixelCount)
    {
        // Checked before a pixel is taken, so nothing is half done when the slice ends and the
        // next call resumes at the same head_.
        if (budget.Spend())
            return false;
        std::uint32_t k = store[head_++];
        int x = static_cast<int>(k % w), y = static_cast<int>(k / w);
        sum_ += Vector2{static_cast<float>(x), static_cast<float>(y)};
        if (rules_.neighbours == Neighbours::Four)
        {
            // The x tests stop a step from wrapping into another row: at width 10, index 19 is x =
            // 9, and 20 would be the start of the next row.
            if (x + 1 < w_)
                take(k + 1);
            if (x > 0)
                take(k - 1);
            if (y + 1 < h_)
                take(k + w);
            if (y > 0)
                take(k - w);
        }
        else
        {
            for (int dx = -1; dx <= 1; ++dx)
                for (int dy = -1; dy <= 1; ++dy)
                {
                    if (dx == 0 && dy == 0)
                        continue;
                    int nx = x + dx, ny = y + dy;
                    if (nx >= 0 && nx < w_ && ny >= 0 && ny < h_)
                        take(static_cast<std::uint32_t>(nx) + static_cast<std::uint32_t>(ny) * w);
                }
        }
    }
    return true;
}

void FieldScan::EndRegion()
{
    filling_ = false;
    // The region is the run of the store that this seed appended.
    const std::size_t first = regionStart_;
    std::size_t count = table.pixelCount - first;
    // With minPixels at 50, the strict rule keeps regions from 51 pixels and the other from 50.
    bool keep = rules_.strictlyMore ? count > static_cast<std::size_t>(rules_.minPixels)
                                    : count >= static_cast<std::size_t>(std::max(rules_.minPixels, 0));
    if (!keep)
    {
        // Dropping a region gives its store space and its number to the next one, so kept ids have
        // no gaps. Its visited marks stay, which stops it from being seeded again; a mark
        // therefore means "seen", not "belongs to the kept field of that number".
        table.pixelCount = first;
        --currentFieldID;
        return;
    }
    Field f;
    f.id = currentFieldID;
    f.first = first;
    f.count = count;
    f.center = sum_ / static_cast<float>(count);
    table.fields.push_back(f);
}

bool FieldScan::Run(SliceBudget& budget)
{
    const std::size_t n = visited.size();
    while (!done_)
    {
        if (filling_)
        {
            if (!Fill(budget))
                return false;
            EndRegion();
            continue;
        }
        if (cursor_ >= n)
        {
            done_ = true;
            break;
        }
        if (budget.Spend())
            return false;
        std::uint32_t k;
        if (rules_.columnsOuter)
        {
            // Walks down each column before moving right, which changes the order in which fields
            // get their numbers. With a height of 5 and a width of 10, cursor 7 is x = 1, y = 2,
            // so k = 21.
            std::size_t x = cursor_ / static_cast<std::size_t>(h_), y = cursor_ % static_cast<std::size_t>(h_);
            k = static_cast<std::uint32_t>(x + y * static_cast<std::size_t>(w_));
        }
        else
            k = static_cast<std::uint32_t>(cursor_);
        ++cursor_;
        if (mask_[k] && visited[k] == 0)
            Seed(k);
    }
    return true;
}

// All four channels, alpha included, must lie within 10 of one allowed colour, with the limit
// itself counting: 110 matches 100 and 111 does not.
bool IsColorAllowed(Rgba8 c, std::span<const Rgba8> allowed)
{
    for (const Rgba8& a : allowed)
        if (std::abs(c.r - a.r) <= 10 && std::abs(c.g - a.g) <= 10 && std::abs(c.b - a.b) <= 10 &&
            std::abs(c.a - a.a) <= 10)
            return true;
    return false;
}

// Compares red, green and blue only, and a difference equal to the threshold is already a miss.
bool IsAnyTargetColorMatch(const Color& c, std::span<const Color> targets, float threshold)
{
    for (const Color& t : targets)
        if (std::fabs(c.r - t.r) < threshold && std::fabs(c.g - t.g) < threshold && std::fabs(c.b - t.b) < threshold)
            return true;
    return false;
}

namespace
{
std::uint8_t Quantize(float v) { return static_cast<std::uint8_t>(Mathf::Round(Mathf::Clamp01(v) * 255.0f)); }

// Holds what each byte becomes after a trip to float and back, so SampleRow can skip the blending
// where all four texels are equal and still get the same result.
const std::array<std::uint8_t, 256>& RoundTrip()
{
    static const std::array<std::uint8_t, 256> table = []
    {
        std::array<std::uint8_t, 256> t{};
        for (int b = 0; b < 256; ++b)
            t[static_cast<std::size_t>(b)] = Quantize(Rgba8(static_cast<std::uint8_t>(b), 0, 0, 0).ToColor().r);
        return t;
    }();
    return table;
}

// Maps a grid index to a texel position, clamped at the edges. With side 5 and size 8, index 2
// gives 0.5 × 8 − 0.5 = 3.5, halfway between texels 3 and 4; index 0 gives 0 and index 4 gives 7.
float Coord(int j, int side, int size)
{
    float u = side > 1 ? static_cast<float>(j) / static_cast<float>(side - 1) : 0.0f;
    return Mathf::Clamp(u * static_cast<float>(size) - 0.5f, 0.0f, static_cast<float>(size - 1));
}
} // namespace

SnapshotSampler::SnapshotSampler(std::shared_ptr<const Texture> map, int side) : map_(std::move(map)), side_(side)
{
    if (!map_ || map_->width() <= 0 || map_->height() <= 0 || side_ <= 0)
    {
        side_ = std::max(side_, 0);
        floatMap_ = true; // sampled the plain way: an empty map reads as transparent black
        return;
    }
    floatMap_ = map_->format() == TextureFormat::RGBAFloat;
    bpp_ = map_->bytesPerPixel();
    const int W = map_->width();
    x0_.resize(static_cast<std::size_t>(side_));
    x1_.resize(static_cast<std::size_t>(side_));
    tx_.resize(static_cast<std::size_t>(side_));
    // The column positions are the same for every row, so they are worked out once here.
    for (int j = 0; j < side_; ++j)
    {
        float fx = Coord(j, side_, W);
        int x0 = static_cast<int>(fx);
        x0_[static_cast<std::size_t>(j)] = x0;
        x1_[static_cast<std::size_t>(j)] = std::min(x0 + 1, W - 1);
        tx_[static_cast<std::size_t>(j)] = fx - static_cast<float>(x0);
    }
    frozen_.resize(static_cast<std::size_t>(map_->height()));
}

Rgba8 SnapshotSampler::Sample(const Texture& map, int j, int i, int side)
{
    float u = side > 1 ? static_cast<float>(j) / static_cast<float>(side - 1) : 0.0f;
    float v = side > 1 ? static_cast<float>(i) / static_cast<float>(side - 1) : 0.0f;
    Color c = map.GetPixelBilinear(u, v);
    return {Quantize(c.r), Quantize(c.g), Quantize(c.b), Quantize(c.a)};
}

// A frozen copy wins over the live bytes, so rows changed after FreezeRows still read as they
// were.
const std::uint8_t* SnapshotSampler::Row(int y) const
{
    const std::vector<std::uint8_t>& copy = frozen_[static_cast<std::size_t>(y)];
    if (!copy.empty())
        return copy.data();
    return map_->GetRawTextureData().data() + static_cast<std::size_t>(y) * map_->width() * bpp_;
}

Rgba8 SnapshotSampler::Texel(const std::uint8_t* row, int x) const
{
    const std::uint8_t* p = row + static_cast<std::size_t>(x) * bpp_;
    return {p[0], p[1], p[2], bpp_ == 4 ? p[3] : std::uint8_t(255)};
}

// Call this before rows y0 to y1 of the map are changed, as it copies the live bytes. A map that
// is missing or empty also returns here, because the constructor marks it as a float map.
void SnapshotSampler::FreezeRows(int y0, int y1)
{
    if (floatMap_ || done())
        return;
    const int H = map_->height();
    // Positions only grow from row to row, so texel rows below this one will not be read again and
    // need no copy. With side 5, height 8 and next_ at 2, copying starts at row 3.
    int firstNeeded = static_cast<int>(Coord(next_, side_, H));
    y0 = std::max({y0, 0, firstNeeded});
    y1 = std::min(y1, H - 1);
    const std::size_t rowBytes = static_cast<std::size_t>(map_->width()) * bpp_;
    for (int y = y0; y <= y1; ++y)
    {
        std::vector<std::uint8_t>& copy = frozen_[static_cast<std::size_t>(y)];
        // The first copy is kept; a later one would pick up changes already made.
        if (!copy.empty())
            continue;
        const std::uint8_t* live = map_->GetRawTextureData().data() + static_cast<std::size_t>(y) * rowBytes;
        copy.assign(live, live + rowBytes);
    }
}

// Writes the next row of the grid, so out needs room for side_ entries. Once all rows are done it
// leaves out untouched.
void SnapshotSampler::SampleRow(Rgba8* out)
{
    if (done())
        return;
    const int i = next_++;
    if (floatMap_)
    {
        for (int j = 0; j < side_; ++j)
            out[j] = map_ && map_->width() > 0 ? Sample(*map_, j, i, side_) : Rgba8(0, 0, 0, 0);
        return;
    }
    const int H = map_->height();
    float fy = Coord(i, side_, H);
    int y0 = static_cast<int>(fy), y1 = std::min(y0 + 1, H - 1);
    float ty = Mathf::Clamp01(fy - static_cast<float>(y0));
    const std::uint8_t* r0 = Row(y0);
    const std::uint8_t* r1 = Row(y1);
    const auto& same = RoundTrip();
    for (int j = 0; j < side_; ++j)
    {
        int xa = x0_[static_cast<std::size_t>(j)], xb = x1_[static_cast<std::size_t>(j)];
        Rgba8 a = Texel(r0, xa), b = Texel(r0, xb), c = Texel(r1, xa), d = Texel(r1, xb);
        if (a == b && a == c && a == d)
        {
            out[j] = {same[a.r], same[a.g], same[a.b], same[a.a]};
            continue;
        }
        // The same float steps as the texture's own bilinear read, so every entry matches it exactly.
        float tx = Mathf::Clamp01(tx_[static_cast<std::size_t>(j)]);
        Color top = Color::Lerp(a.ToColor(), b.ToColor(), tx);
        Color bottom = Color::Lerp(c.ToColor(), d.ToColor(), tx);
        Color s = Color::Lerp(top, bottom, ty);
        out[j] = {Quantize(s.r), Quantize(s.g), Quantize(s.b), Quantize(s.a)};
    }
}
} // namespace gps
