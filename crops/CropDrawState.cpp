/*
 * Stores plant transforms in square ground chunks, each holding one instance buffer per interned
 * key id. Edits locate the chunk from the position, change that buffer and call Apply on it, while
 * the queries walk all chunks. In a buffer, positionScale and rotations are parallel arrays, so an
 * index must mean the same plant in both.
 */
#include "crops/CropDrawState.h"

#include <cmath>

using namespace engine;

void CropDrawState::Clear()
{
    // Keys stay interned: their ids are cheap and stable across rebuilds.
    chunks_.clear();
    // The map holds indices into chunks_, so the two must be emptied together.
    chunkOf_.clear();
    total_ = 0;
}

int CropDrawState::KeyId(const CultureDrawKey& key)
{
    // Equal keys get the same id, which also serves as the index into each chunk's buckets.
    for (std::size_t i = 0; i < keys_.size(); ++i)
        if (keys_[i] == key)
            return static_cast<int>(i);
    keys_.push_back(key);
    return static_cast<int>(keys_.size() - 1);
}

std::int64_t CropDrawState::ChunkKey(const Vector3& pos) const
{
    auto cell = [this](float v)
    {
        // Floor keeps cells equal in size across zero: with 16-unit chunks, -3 falls in cell -1
        // and 20 in cell 1. The limits below keep the int cast in range; NaN fails both
        // comparisons and lands in the lowest cell.
        float c = std::floor(v / chunkSize_);
        return c > 1e9f ? 1000000000 : (c > -1e9f ? static_cast<int>(c) : -1000000000);
    };
    // The x cell fills the high half and the z cell the low half. Going through uint32_t stops a
    // negative z from sign-extending into the x bits.
    return (static_cast<std::int64_t>(cell(pos.x)) << 32) ^ static_cast<std::uint32_t>(cell(pos.z));
}

CropDrawState::Chunk& CropDrawState::ChunkAt(const Vector3& pos)
{
    // The index offered is the slot that emplace_back fills next. The returned reference holds
    // only until another chunk is appended.
    auto [it, added] = chunkOf_.try_emplace(ChunkKey(pos), static_cast<int>(chunks_.size()));
    if (added)
        chunks_.emplace_back();
    return chunks_[static_cast<std::size_t>(it->second)];
}

CropDrawState::Chunk* CropDrawState::FindChunk(const Vector3& pos)
{
    auto it = chunkOf_.find(ChunkKey(pos));
    return it == chunkOf_.end() ? nullptr : &chunks_[static_cast<std::size_t>(it->second)];
}

void CropDrawState::Add(int key, const Vector3& pos, const Quaternion& rotation, float scale)
{
    Chunk& chunk = ChunkAt(pos);
    // Buckets grow only up to the highest key used here: key 3 in a new chunk makes four, the
    // first three without buffers. Readers therefore check both the size and the pointer.
    if (chunk.buckets.size() <= static_cast<std::size_t>(key))
        chunk.buckets.resize(static_cast<std::size_t>(key) + 1);
    Bucket& b = chunk.buckets[static_cast<std::size_t>(key)];
    if (!b.buffer)
        b.buffer = std::make_shared<InstanceBuffer>();
    b.buffer->positionScale.emplace_back(pos.x, pos.y, pos.z, scale);
    b.buffer->rotations.push_back(rotation);
    b.buffer->Apply();
    // Plants stand up to a few metres tall: the chunk's box grows with its plants.
    Bounds plant(pos + Vector3(0.0f, 1.25f, 0.0f), Vector3(1.5f, 2.5f + 0.5f, 1.5f));
    // The first plant replaces the default box, which would otherwise stay part of the chunk's
    // extent.
    if (!chunk.hasBounds)
    {
        chunk.bounds = plant;
        chunk.hasBounds = true;
    }
    else
        chunk.bounds.Encapsulate(plant);
    ++total_;
}

int CropDrawState::Remove(int key, const Vector3& pos)
{
    Chunk* chunk = FindChunk(pos);
    if (!chunk || chunk->buckets.size() <= static_cast<std::size_t>(key))
        return 0;
    InstanceBuffer* buf = chunk->buckets[static_cast<std::size_t>(key)].buffer.get();
    if (!buf)
        return 0;
    int removed = 0;
    auto& ps = buf->positionScale;
    auto& rs = buf->rotations;
    for (std::size_t i = 0; i < ps.size();)
    {
        // The comparison is exact, so callers must pass the very coordinates given to Add.
        if (ps[i].x == pos.x && ps[i].y == pos.y && ps[i].z == pos.z)
        {
            // Draw order is not seen, so the last instance fills the hole.
            ps[i] = ps.back();
            ps.pop_back();
            rs[i] = rs.back();
            rs.pop_back();
            ++removed;
            // The index stays put because the plant moved in is still untested. Removing A from
            // [A, B, A] gives [A, B], then [B], with two removed.
            continue;
        }
        ++i;
    }
    if (removed)
    {
        // Bounds are not shrunk here, so a chunk's box may reach beyond its remaining plants.
        buf->Apply();
        total_ -= static_cast<std::size_t>(removed);
    }
    return removed;
}

bool CropDrawState::Replace(int key, const Vector3& pos, const Quaternion& rotation, float scale)
{
    Chunk* chunk = FindChunk(pos);
    if (!chunk || chunk->buckets.size() <= static_cast<std::size_t>(key))
        return false;
    InstanceBuffer* buf = chunk->buckets[static_cast<std::size_t>(key)].buffer.get();
    if (!buf)
        return false;
    // Only the first match in buffer order changes, and total_ stays the same because no plant is
    // added or removed.
    for (std::size_t i = 0; i < buf->positionScale.size(); ++i)
    {
        Vector4& p = buf->positionScale[i];
        if (p.x == pos.x && p.y == pos.y && p.z == pos.z)
        {
            p.w = scale;
            buf->rotations[i] = rotation;
            buf->Apply();
            return true;
        }
    }
    return false;
}

std::vector<Matrix4x4> CropDrawState::Matrices(const CultureDrawKey& key) const
{
    std::vector<Matrix4x4> out;
    for (std::size_t k = 0; k < keys_.size(); ++k)
    {
        if (!(keys_[k] == key))
            continue;
        for (const Chunk& chunk : chunks_)
        {
            if (chunk.buckets.size() <= k || !chunk.buckets[k].buffer)
                continue;
            const InstanceBuffer& b = *chunk.buckets[k].buffer;
            for (std::size_t i = 0; i < b.positionScale.size(); ++i)
            {
                const Vector4& p = b.positionScale[i];
                out.push_back(Matrix4x4::TRS({p.x, p.y, p.z}, b.rotations[i], Vector3(p.w, p.w, p.w)));
            }
        }
    }
    return out;
}

std::size_t CropDrawState::Count(const CultureDrawKey& key) const
{
    std::size_t n = 0;
    for (std::size_t k = 0; k < keys_.size(); ++k)
        if (keys_[k] == key)
            for (const Chunk& chunk : chunks_)
                if (chunk.buckets.size() > k && chunk.buckets[k].buffer)
                    n += chunk.buckets[k].buffer->positionScale.size();
    return n;
}

std::vector<CultureDrawKey> CropDrawState::Keys() const
{
    std::vector<CultureDrawKey> out;
    // Interned keys outlive their plants, so those with no instances left are filtered out.
    for (const CultureDrawKey& k : keys_)
        if (Count(k) > 0)
            out.push_back(k);
    return out;
}

std::shared_ptr<const InstanceBuffer> CropDrawState::Buffer(int chunk, int key) const
{
    // The chunk index must be below chunkCount(); a key without a bucket here gives null.
    const Chunk& c = chunks_[static_cast<std::size_t>(chunk)];
    if (c.buckets.size() <= static_cast<std::size_t>(key))
        return nullptr;
    // Sharing ownership keeps the buffer alive for its holder even after Clear drops the chunk.
    return c.buckets[static_cast<std::size_t>(key)].buffer;
}
