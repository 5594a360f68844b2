/*
 * Passes the uids of destroyed textures and meshes to the code that owns their GL copies. A mutex
 * guards the lists, so releases may come from any thread while GL deletion waits for the taker.
 */
#include "engine/render/GpuRelease.h"

#include <mutex>

namespace engine
{
namespace detail
{
namespace
{
struct ReleaseQueue
{
    std::mutex mutex;
    bool on = false;
    std::vector<std::uint64_t> textures, meshes;
};
ReleaseQueue& releaseQueue()
{
    // Built on first use, so it is ready even for calls made during static initialisation.
    static ReleaseQueue q;
    return q;
}
} // namespace

void ReleaseGpuObject(GpuKind kind, std::uint64_t uid)
{
    ReleaseQueue& q = releaseQueue();
    std::lock_guard lock(q.mutex);
    if (q.on)
        (kind == GpuKind::Texture ? q.textures : q.meshes).push_back(uid);
}

std::vector<std::uint64_t> TakeReleasedGpuObjects(GpuKind kind)
{
    ReleaseQueue& q = releaseQueue();
    std::lock_guard lock(q.mutex);
    std::vector<std::uint64_t> out;
    // The swap leaves an empty list behind, so each recorded release is handed out once.
    std::swap(out, kind == GpuKind::Texture ? q.textures : q.meshes);
    return out;
}

void SetGpuTracking(bool on)
{
    ReleaseQueue& q = releaseQueue();
    std::lock_guard lock(q.mutex);
    q.on = on;
    if (!on)
    {
        // Pending uids are dropped, so none carry over into a later tracking session.
        q.textures.clear();
        q.meshes.clear();
    }
}
} // namespace detail
} // namespace engine
