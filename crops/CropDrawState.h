#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/math/Bounds.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Quaternion.h"
#include "engine/render/FrameBuilder.h"
#include "engine/render/Graphics.h"

/// What a crop drawing is grouped by: crop name, stage and weed flag.
struct CultureDrawKey
{
    std::string name;
    int stage = 0;
    bool weed = false;
    bool operator==(const CultureDrawKey&) const = default;
};

/// The crop store's draw lists, cut into square chunks of the ground: one instance buffer per chunk and draw
/// key, so a change re-uploads only its chunk's buffer and a frame draws only the chunks the camera sees.
class CropDrawState
{
  public:
    /// One instanced draw a frame asks for.
    struct Draw
    {
        int chunk = 0;
        int key = 0;
        bool far = false;     ///< the distant chunk's cheaper mesh
        bool shadows = false; ///< only near the camera
        int count = 0;
    };

    explicit CropDrawState(float chunkSize = 16.0f) : chunkSize_(chunkSize) {}

    void Clear();
    int KeyId(const CultureDrawKey& key);
    const CultureDrawKey& KeyOf(int id) const { return keys_[static_cast<std::size_t>(id)]; }
    int keyCount() const { return static_cast<int>(keys_.size()); }

    void Add(int key, const engine::Vector3& pos, const engine::Quaternion& rotation, float scale);
    /// Removes every transform at exactly pos under the key; the count removed.
    int Remove(int key, const engine::Vector3& pos);
    /// Replaces the first transform at exactly pos under the key; false when there is none.
    bool Replace(int key, const engine::Vector3& pos, const engine::Quaternion& rotation, float scale);

    /// Transforms under a key, over all chunks (tests and tools).
    std::vector<engine::Matrix4x4> Matrices(const CultureDrawKey& key) const;
    std::size_t Count(const CultureDrawKey& key) const;
    std::size_t totalInstances() const { return total_; }
    std::vector<CultureDrawKey> Keys() const;

    /// The draws for one camera: chunks inside the frustum, the far mesh beyond farDistance, shadows within
    /// shadowDistance. Keys for which drawable(key) is false are left out.
    template <class Drawable>
    void Collect(const engine::Frustum& frustum, const engine::Vector3& cameraPos, float farDistance,
                 float shadowDistance, Drawable&& drawable, std::vector<Draw>& out) const;

    const engine::Bounds& ChunkBounds(int chunk) const { return chunks_[static_cast<std::size_t>(chunk)].bounds; }
    std::shared_ptr<const engine::InstanceBuffer> Buffer(int chunk, int key) const;
    int chunkCount() const { return static_cast<int>(chunks_.size()); }

  private:
    struct Bucket
    {
        std::shared_ptr<engine::InstanceBuffer> buffer;
    };
    struct Chunk
    {
        engine::Bounds bounds;
        bool hasBounds = false;
        std::vector<Bucket> buckets; // by key id
    };
    Chunk& ChunkAt(const engine::Vector3& pos);
    Chunk* FindChunk(const engine::Vector3& pos);
    std::int64_t ChunkKey(const engine::Vector3& pos) const;

    float chunkSize_;
    std::vector<CultureDrawKey> keys_;
    std::vector<Chunk> chunks_;
    std::unordered_map<std::int64_t, int> chunkOf_;
    std::size_t total_ = 0;
};

template <class Drawable>
void CropDrawState::Collect(const engine::Frustum& frustum, const engine::Vector3& cameraPos, float farDistance,
                            float shadowDistance, Drawable&& drawable, std::vector<Draw>& out) const
{
    out.clear();
    std::vector<char> keyDrawn(keys_.size());
    for (std::size_t k = 0; k < keys_.size(); ++k)
        keyDrawn[k] = drawable(keys_[k]) ? 1 : 0;
    for (std::size_t c = 0; c < chunks_.size(); ++c)
    {
        const Chunk& chunk = chunks_[c];
        if (!chunk.hasBounds || !frustum.Intersects(chunk.bounds))
            continue;
        engine::Vector3 nearest = chunk.bounds.ClosestPoint(cameraPos);
        float d = engine::Vector3::Distance(nearest, cameraPos);
        for (std::size_t k = 0; k < chunk.buckets.size(); ++k)
        {
            const Bucket& b = chunk.buckets[k];
            if (!b.buffer || b.buffer->positionScale.empty() || !keyDrawn[k])
                continue;
            out.push_back({static_cast<int>(c), static_cast<int>(k), d > farDistance, d <= shadowDistance,
                           static_cast<int>(b.buffer->positionScale.size())});
        }
    }
}
