#pragma once
#include <cstdint>
#include <vector>

namespace engine::detail
{
/// Textures and meshes tell the GL backend when they go, so it can free their mirrors. Without a GL
/// backend nothing is recorded.
enum class GpuKind
{
    Texture,
    Mesh
};
void ReleaseGpuObject(GpuKind kind, std::uint64_t uid);
std::vector<std::uint64_t> TakeReleasedGpuObjects(GpuKind kind);
void SetGpuTracking(bool on);
} // namespace engine::detail
