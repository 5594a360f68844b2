/*
 * Looks up exact positions by linear probing in two parallel arrays, keys_ and values_, where two
 * reserved values mark empty and erased cells. Insert and Reserve grow the table through Rehash,
 * which refills it by calling Insert. At most half the cells are ever filled or erased, so each
 * probe loop is sure to meet an empty cell and stop.
 */
#pragma once
#include <cstdint>
#include <cstring>
#include <vector>

#include "engine/math/Vector3.h"

/// Exact position -> slot number, open addressing over one flat table (a node map's cache misses dominate a
/// load of hundreds of thousands of plants). -0 and +0 are the same key, as they compare equal.
class PositionMap
{
  public:
    // Shares its bit pattern with kEmpty. Neither this value nor kErased may be stored as a slot
    // number, since the table would take the cell for free.
    static constexpr std::uint32_t kNone = 0xFFFFFFFFu;

    // Leaves mask_ stale, which does no harm: Find and Erase return early on an empty table, and
    // the next Insert rehashes before it probes.
    void Clear()
    {
        keys_.clear();
        values_.clear();
        used_ = size_ = 0;
    }
    void Reserve(std::size_t n)
    {
        // Reserving 1000 entries asks for 2016 cells and gets 2048, enough to insert them without
        // another rehash.
        if ((n + 1) * 2 > keys_.size())
            Rehash(n * 2 + 16);
    }
    std::size_t size() const { return size_; }

    std::uint32_t Find(const engine::Vector3& key) const
    {
        if (keys_.empty())
            return kNone;
        for (std::size_t i = Hash(key) & mask_;; i = (i + 1) & mask_)
        {
            if (values_[i] == kEmpty)
                return kNone;
            if (values_[i] != kErased && keys_[i] == key)
                return values_[i];
        }
    }
    /// False (and nothing changed) when the key is there already.
    bool Insert(const engine::Vector3& key, std::uint32_t value)
    {
        // Erased cells count towards the limit, but the new size follows the live entries alone.
        // With 8 live keys in 16 cells, the next insert asks for 48 and gets 64.
        if ((used_ + 1) * 2 > keys_.size())
            Rehash(size_ * 4 + 16);
        std::size_t slot = SIZE_MAX;
        for (std::size_t i = Hash(key) & mask_;; i = (i + 1) & mask_)
        {
            if (values_[i] == kEmpty)
            {
                if (slot == SIZE_MAX)
                {
                    slot = i;
                    ++used_;
                }
                break;
            }
            if (values_[i] == kErased)
            {
                // The first erased cell is remembered for reuse, but probing goes on to an empty
                // one, because the key may still sit further along the chain.
                if (slot == SIZE_MAX)
                    slot = i;
            }
            else if (keys_[i] == key)
                return false;
        }
        keys_[slot] = key;
        values_[slot] = value;
        ++size_;
        return true;
    }
    bool Erase(const engine::Vector3& key)
    {
        if (keys_.empty())
            return false;
        for (std::size_t i = Hash(key) & mask_;; i = (i + 1) & mask_)
        {
            if (values_[i] == kEmpty)
                return false;
            if (values_[i] != kErased && keys_[i] == key)
            {
                // Marking the cell empty would cut the chain and hide keys that had probed past
                // it. used_ stays as it is, because the cell still lengthens probes until a rehash
                // drops it.
                values_[i] = kErased;
                --size_;
                return true;
            }
        }
    }

  private:
    static constexpr std::uint32_t kEmpty = 0xFFFFFFFFu;
    static constexpr std::uint32_t kErased = 0xFFFFFFFEu;

    static std::size_t Hash(const engine::Vector3& v)
    {
        auto bits = [](float f)
        {
            if (f == 0.0f)
                f = 0.0f; // one key for both zeros
            std::uint32_t u;
            std::memcpy(&u, &f, 4);
            return static_cast<std::uint64_t>(u);
        };
        std::uint64_t h = bits(v.x) * 0x9E3779B97F4A7C15ull;
        h = (h ^ (h >> 29) ^ bits(v.y)) * 0xBF58476D1CE4E5B9ull;
        h = (h ^ (h >> 32) ^ bits(v.z)) * 0x94D049BB133111EBull;
        return static_cast<std::size_t>(h ^ (h >> 31));
    }
    void Rehash(std::size_t atLeast)
    {
        std::size_t cap = 16;
        while (cap < atLeast)
            cap *= 2;
        std::vector<engine::Vector3> oldKeys = std::move(keys_);
        std::vector<std::uint32_t> oldValues = std::move(values_);
        keys_.assign(cap, engine::Vector3{});
        values_.assign(cap, kEmpty);
        // The capacity is a power of two, so the mask can stand in for a modulo.
        mask_ = cap - 1;
        used_ = size_ = 0;
        for (std::size_t i = 0; i < oldValues.size(); ++i)
            if (oldValues[i] != kEmpty && oldValues[i] != kErased)
                Insert(oldKeys[i], oldValues[i]);
    }

    std::vector<engine::Vector3> keys_;
    std::vector<std::uint32_t> values_;
    std::size_t mask_ = 0;
    std::size_t used_ = 0; // filled or erased cells
    std::size_t size_ = 0;
};
