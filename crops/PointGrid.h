#pragma once
#include <cstdint>
#include <optional>
#include <unordered_map>
#include <vector>

#include "engine/math/Vector3.h"

/// Plant positions bucketed in square cells over x and z. Each point carries its sequence number (the
/// order it entered the position list), which breaks distance ties.
class PointGrid
{
  public:
    struct Hit
    {
        engine::Vector3 pos;
        std::uint32_t seq = 0;
        double distanceSquared = 0.0;
    };

    explicit PointGrid(float cellSize = 2.0f) : cell_(cellSize) {}

    void Clear();
    void Insert(const engine::Vector3& p, std::uint32_t seq);
    /// Removes the point with this sequence number; false when it is not there.
    bool Erase(const engine::Vector3& p, std::uint32_t seq);
    std::size_t size() const { return size_; }

    /// Every point whose 3-D distance to centre is at most radius, nearest first, ties by sequence.
    void Query(const engine::Vector3& centre, float radius, std::vector<Hit>& out) const;
    /// The nearest point strictly closer than maxDistance (the earliest of equals), if any.
    std::optional<Hit> Nearest(const engine::Vector3& centre, float maxDistance) const;

  private:
    struct Entry
    {
        engine::Vector3 pos;
        std::uint32_t seq;
    };
    std::int64_t KeyOf(int cx, int cz) const
    {
        return (static_cast<std::int64_t>(cx) << 32) ^ static_cast<std::uint32_t>(cz);
    }
    int CellOf(float v) const;
    template <class Fn> void ForCells(const engine::Vector3& centre, float radius, Fn&& fn) const;

    float cell_;
    std::size_t size_ = 0;
    std::unordered_map<std::int64_t, std::vector<Entry>> cells_;
};

/// The radius index the crop operations query: a snapshot of the position list as of its last build. Edits
/// are logged and applied by the next Build, so a build costs the changes since the last one, not the list.
class CultureIndex
{
  public:
    void Add(const engine::Vector3& p, std::uint32_t seq) { pending_.push_back({p, seq, true}); }
    void Remove(const engine::Vector3& p, std::uint32_t seq) { pending_.push_back({p, seq, false}); }
    /// Forgets everything, built and pending (a whole new list follows through Add and Build).
    void Reset();
    void Build();
    std::size_t pendingChanges() const { return pending_.size(); }
    std::size_t size() const { return built_.size(); }
    void Query(const engine::Vector3& centre, float radius, std::vector<PointGrid::Hit>& out) const
    {
        built_.Query(centre, radius, out);
    }

  private:
    struct Change
    {
        engine::Vector3 pos;
        std::uint32_t seq;
        bool add;
    };
    PointGrid built_;
    std::vector<Change> pending_;
};
