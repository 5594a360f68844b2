/*
 * Collects draw requests in one process-wide queue that a backend reads through queued and empties
 * with ClearQueue, and runs texture blits on the CPU. Queued draws share ownership of mesh,
 * material and instance buffer, so callers may drop theirs before the frame is drawn. The queue
 * has no lock, so requests and reading must not overlap across threads.
 */
#include "engine/render/Graphics.h"

#include <atomic>
#include <map>
#include <set>

#include "engine/runtime/Log.h"

namespace engine
{
namespace
{
std::vector<QueuedDraw>& queue()
{
    static std::vector<QueuedDraw> q;
    return q;
}
std::map<std::string, Graphics::BlitKernel>& kernels()
{
    static std::map<std::string, Graphics::BlitKernel> k;
    return k;
}
} // namespace

InstanceBuffer::InstanceBuffer()
{
    // Ids start at 1 and are not handed out twice, so a GPU copy cached under an old uid is never
    // mistaken for a newly constructed buffer's.
    static std::atomic<std::uint64_t> next{1};
    uid_ = next++;
}

void Graphics::DrawMeshInstanced(std::shared_ptr<const Mesh> mesh, int subMesh,
                                 std::shared_ptr<const Material> material, std::vector<Matrix4x4> matrices,
                                 const MaterialPropertyBlock* properties, bool castShadows, int layer)
{
    if (!mesh || !material || matrices.empty())
        return;
    QueuedDraw d;
    d.mesh = std::move(mesh);
    d.subMesh = subMesh;
    d.material = std::move(material);
    d.matrices = std::move(matrices);
    // Counted from d.matrices because the parameter has already been moved from.
    d.instanceCount = static_cast<int>(d.matrices.size());
    // Copied, so the caller can reuse the block for its next draw.
    if (properties)
        d.properties = *properties;
    d.castShadows = castShadows;
    d.layer = layer;
    queue().push_back(std::move(d));
}

void Graphics::DrawMeshInstancedProcedural(std::shared_ptr<const Mesh> mesh, int subMesh,
                                           std::shared_ptr<const Material> material, const Bounds& bounds,
                                           std::shared_ptr<const InstanceBuffer> buffer, int count,
                                           const MaterialPropertyBlock* properties, bool castShadows, int layer)
{
    if (!mesh || !material || !buffer)
        return;
    // Limits the draw to instances that have all their data. With 100 positions and 80 rotations,
    // a count of -1 draws 80 and a count of 50 draws 50.
    int available = static_cast<int>(buffer->positionScale.size());
    if (!buffer->rotations.empty())
        available = std::min(available, static_cast<int>(buffer->rotations.size()));
    count = count < 0 ? available : std::min(count, available);
    if (count <= 0)
        return;
    QueuedDraw d;
    d.mesh = std::move(mesh);
    d.subMesh = subMesh;
    d.material = std::move(material);
    d.buffer = std::move(buffer);
    d.instanceCount = count;
    d.bounds = bounds;
    if (properties)
        d.properties = *properties;
    d.castShadows = castShadows;
    d.layer = layer;
    queue().push_back(std::move(d));
}

void Graphics::DrawMesh(std::shared_ptr<const Mesh> mesh, const Matrix4x4& matrix,
                        std::shared_ptr<const Material> material, int layer)
{
    DrawMeshInstanced(std::move(mesh), 0, std::move(material), {matrix}, nullptr, true, layer);
}

void Graphics::Blit(const Texture& source, Texture& dest) { ResampleBilinear(source, dest); }

void Graphics::Blit(const Texture& source, Texture& dest, const Material& material)
{
    auto it = kernels().find(material.shader());
    if (it != kernels().end())
    {
        it->second(source, dest, material);
        // Called here on the kernel's behalf, so kernels only need to write pixels.
        dest.Apply();
        return;
    }
    static std::set<std::string> warned;
    // insert reports true only the first time a name is added, which keeps a blit repeated each
    // frame from flooding the log.
    if (warned.insert(material.shader()).second)
        Log::Warning("Graphics.Blit: no CPU kernel for shader '" + material.shader() + "', copying instead");
    ResampleBilinear(source, dest);
}

void Graphics::RegisterBlitKernel(const std::string& shaderName, BlitKernel kernel)
{
    kernels()[shaderName] = std::move(kernel);
}

// This is the live queue: adding a draw while iterating over it can invalidate the iterators.
const std::vector<QueuedDraw>& Graphics::queued() { return queue(); }

void Graphics::ClearQueue() { queue().clear(); }
} // namespace engine
