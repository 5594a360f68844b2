#pragma once
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Vector2.h"

namespace engine
{
class Texture;
}

/// The pure side of the field GPS: masks, the resumable field scan, the field table and the map snapshot.
namespace gps
{
/// A buffer of trivially copyable values taken from the system zeroed and lazily, so a map-sized array
/// costs nothing in the frame that asks for it.
template <class T> class LazyBuffer
{
  public:
    LazyBuffer() = default;
    explicit LazyBuffer(std::size_t n) : data_(static_cast<T*>(std::calloc(n ? n : 1, sizeof(T)))), size_(n)
    {
        if (!data_)
            size_ = 0;
    }
    LazyBuffer(LazyBuffer&& o) noexcept : data_(o.data_), size_(o.size_)
    {
        o.data_ = nullptr;
        o.size_ = 0;
    }
    LazyBuffer& operator=(LazyBuffer&& o) noexcept
    {
        if (this != &o)
        {
            std::free(data_);
            data_ = o.data_;
            size_ = o.size_;
            o.data_ = nullptr;
            o.size_ = 0;
        }
        return *this;
    }
    LazyBuffer(const LazyBuffer&) = delete;
    LazyBuffer& operator=(const LazyBuffer&) = delete;
    ~LazyBuffer() { std::free(data_); }

    T* data() { return data_; }
    const T* data() const { return data_; }
    std::size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    T& operator[](std::size_t i) { return data_[i]; }
    const T& operator[](std::size_t i) const { return data_[i]; }

  private:
    T* data_ = nullptr;
    std::size_t size_ = 0;
};

/// How much work one frame may do: a time budget, or in lockstep runs (recorded and replayed sessions) a fixed
/// amount of work, so both runs end on the same frame.
class SliceBudget
{
  public:
    static SliceBudget Time(double seconds);
    static SliceBudget Work(long long units);
    /// Time in normal runs, work units when the current runtime runs in lockstep.
    static SliceBudget ForFrame(double seconds, long long lockstepUnits);

    /// Counts units of work done; true once the slice is spent (the clock is read every few thousand units).
    bool Spend(long long units = 1);
    bool spent() const { return spent_; }

  private:
    bool timed_ = true;
    bool spent_ = false;
    long long left_ = 0;
    long long sinceCheck_ = 0;
    std::chrono::steady_clock::time_point deadline_;
};

/// One found field: its number, where its pixels sit in the table's pixel store (in fill order) and its centre.
struct Field
{
    int id = 0;
    std::size_t first = 0;
    std::size_t count = 0;
    engine::Vector2 center;
};

/// The fields of one analysis in the order they were stored. Pixels are indices k = x + y × width.
class FieldTable
{
  public:
    int width = 0;
    int height = 0;
    std::vector<Field> fields;

    const Field* Find(int id) const;
    int count() const { return static_cast<int>(fields.size()); }
    bool empty() const { return fields.empty(); }
    std::span<const std::uint32_t> Pixels(const Field& f) const;
    /// The pixel list as the (x, y) pairs the interfaces speak.
    std::vector<engine::Vector2> Coords(const Field& f) const;
    std::vector<engine::Vector2> Coords(int id) const;

    /// Pixel storage shared by every field; a scan fills it in place.
    LazyBuffer<std::uint32_t> pixels;
    std::size_t pixelCount = 0;

    /// Adds a field from whole-number coordinates inside the map (a cache entry). A number already present is
    /// replaced in place. False, with nothing added, when a coordinate is not a pixel of this map.
    bool AddFromCoords(int id, const std::vector<engine::Vector2>& coords);
};

/// Sum of the coordinates divided by their count, per axis, added in list order as floats.
engine::Vector2 CenterOf(std::span<const engine::Vector2> coords);

enum class Neighbours
{
    Four, ///< (x+1, y), (x−1, y), (x, y+1), (x, y−1)
    Eight ///< dx −1..1 outer, dy −1..1 inner
};

struct ScanRules
{
    Neighbours neighbours = Neighbours::Eight;
    bool columnsOuter = false; ///< x outer and y inner; else the index order k = x + y × width
    int minPixels = 1500;
    bool strictlyMore = false; ///< keep only regions larger than minPixels (else at least minPixels)
};

/// Groups the set pixels of a mask into connected regions, in scan order, first-in first-out from each seed;
/// numbers the kept ones 1, 2, … (a dropped region's number is used again, its pixels stay visited). The work
/// resumes where a slice stopped, even inside a region, and the results are those of one uninterrupted run.
class FieldScan
{
  public:
    FieldScan(const std::uint8_t* mask, int width, int height, ScanRules rules);

    /// Works until the scan ends (true) or the budget is spent (false).
    bool Run(SliceBudget& budget);
    bool done() const { return done_; }

    FieldTable table;
    LazyBuffer<std::int32_t> visited;
    int currentFieldID = 0;

  private:
    void Seed(std::uint32_t k);
    bool Fill(SliceBudget& budget);
    void EndRegion();

    const std::uint8_t* mask_;
    int w_, h_;
    ScanRules rules_;
    std::size_t cursor_ = 0;
    bool filling_ = false;
    bool done_ = false;
    std::size_t head_ = 0;
    std::size_t regionStart_ = 0;
    engine::Vector2 sum_;
};

/// The bytes variant's field colours: within 10 of an allowed colour on every channel, alpha included.
bool IsColorAllowed(engine::Rgba8 c, std::span<const engine::Rgba8> allowed);
/// The cached variant's field colours: some target within tolerance (strictly) on red, green and blue.
bool IsAnyTargetColorMatch(const engine::Color& c, std::span<const engine::Color> targets, float threshold);

/// Samples a side × side snapshot of a map one row at a time: entry (j, i) is the map's bilinear sample at
/// (j / (side − 1), i / (side − 1)) rounded to 8 bits, ties to even. Rows the caller freezes before a change of
/// the map are read from their copy, so the snapshot stays as of its start.
class SnapshotSampler
{
  public:
    SnapshotSampler(std::shared_ptr<const engine::Texture> map, int side);

    int side() const { return side_; }
    int rowsDone() const { return next_; }
    bool done() const { return next_ >= side_; }
    /// Samples the next row into out (side entries).
    void SampleRow(engine::Rgba8* out);
    /// Copies the map's rows y0..y1 (clamped) that later rows still read, before the map changes them.
    void FreezeRows(int y0, int y1);
    /// The sample one entry of the snapshot takes, computed the plain way (the reference for the fast rows).
    static engine::Rgba8 Sample(const engine::Texture& map, int j, int i, int side);

  private:
    const std::uint8_t* Row(int y) const;
    engine::Rgba8 Texel(const std::uint8_t* row, int x) const;

    std::shared_ptr<const engine::Texture> map_;
    int side_ = 0;
    int next_ = 0;
    int bpp_ = 4;
    bool floatMap_ = false;
    std::vector<int> x0_, x1_;
    std::vector<float> tx_;
    std::vector<std::vector<std::uint8_t>> frozen_;
};
} // namespace gps
