/*
 * Keeps GPU copies of meshes, textures and instance data in maps keyed by uid, each with the
 * version it was last filled from; a differing version triggers a new upload. For an instanced
 * draw, Upload must come first because it binds the mesh's vertex array, and BindInstances or
 * BindMatrices then write their attributes into that array. Those two switch off each other's
 * slots, so one mesh can be drawn either way in turn. DrainReleased collects the uids of dead
 * meshes and textures from the release queue and deletes their GL objects.
 */
#include "engine/render/GlResources.h"

#include <cstring>

#include "engine/render/GlFunctions.h"
#include "engine/render/GpuRelease.h"
#include "engine/render/Graphics.h"
#include "engine/render/Mesh.h"
#include "engine/render/Texture.h"

namespace engine
{
// Makes a GL buffer at once, so the context must be current here. The function table is held by
// reference and has to outlive this object, whose destructor still calls it.
GlResources::GlResources(GlFunctions& gl) : gl_(gl) { gl_.GenBuffers(1, &matrixVbo_); }

// The maps own only small structs holding GL names, so the GL objects are deleted by hand while
// the context is still current.
GlResources::~GlResources()
{
    for (auto& [uid, m] : meshes_)
        FreeMesh(*m);
    for (auto& [uid, t] : textures_)
        gl_.DeleteTextures(1, &t->id);
    for (auto& [uid, buf] : instanceBuffers_)
        gl_.DeleteBuffers(1, &buf.first);
    gl_.DeleteBuffers(1, &matrixVbo_);
}

// The names in m keep their old values, so the entry must be dropped straight afterwards, as
// DrainReleased does.
void GlResources::FreeMesh(GpuMesh& m)
{
    gl_.DeleteVertexArrays(1, &m.vao);
    gl_.DeleteBuffers(1, &m.vbo);
    gl_.DeleteBuffers(1, &m.ibo);
}

void GlResources::DrainReleased()
{
    // Taking the list also empties it, so a uid is handled once. A mesh that was destroyed without
    // ever being uploaded has no entry and is skipped.
    for (std::uint64_t uid : detail::TakeReleasedGpuObjects(detail::GpuKind::Mesh))
        if (auto it = meshes_.find(uid); it != meshes_.end())
        {
            FreeMesh(*it->second);
            meshes_.erase(it);
        }
    for (std::uint64_t uid : detail::TakeReleasedGpuObjects(detail::GpuKind::Texture))
        if (auto it = textures_.find(uid); it != textures_.end())
        {
            gl_.DeleteTextures(1, &it->second->id);
            textures_.erase(it);
        }
}

// The result points at a heap object, so it survives growth of the map, but not a DrainReleased
// that erases this mesh.
GlResources::GpuMesh& GlResources::Upload(const Mesh& mesh)
{
    auto& slot = meshes_[mesh.uid()];
    if (!slot)
    {
        slot = std::make_unique<GpuMesh>();
        gl_.GenVertexArrays(1, &slot->vao);
        gl_.GenBuffers(1, &slot->vbo);
        gl_.GenBuffers(1, &slot->ibo);
    }
    GpuMesh& g = *slot;
    // Bound before the version check, because callers rely on the vertex array being bound even
    // when nothing is uploaded.
    gl_.BindVertexArray(g.vao);
    if (g.version == mesh.version())
        return g;
    g.version = mesh.version();
    const auto& v = mesh.vertices();
    // An optional stream counts only if it has one element per vertex. With 100 vertices and 99
    // normals, all 100 get the up vector; missing uvs become zero and missing colours white.
    const bool hasNormals = mesh.normals().size() == v.size();
    const bool hasUv = mesh.uv().size() == v.size();
    const bool hasColors = mesh.colors().size() == v.size();
    // Each vertex is 12 floats: position at 0, normal at 3, uv at 6, colour at 8. The attribute
    // offsets and the 48-byte stride below must change together with this layout.
    std::vector<float> data(v.size() * 12);
    for (std::size_t i = 0; i < v.size(); ++i)
    {
        float* d = &data[i * 12];
        d[0] = v[i].x, d[1] = v[i].y, d[2] = v[i].z;
        Vector3 n = hasNormals ? mesh.normals()[i] : Vector3::up();
        d[3] = n.x, d[4] = n.y, d[5] = n.z;
        Vector2 t = hasUv ? mesh.uv()[i] : Vector2::zero();
        d[6] = t.x, d[7] = t.y;
        Color c = hasColors ? mesh.colors()[i] : Color::white();
        d[8] = c.r, d[9] = c.g, d[10] = c.b, d[11] = c.a;
    }
    // glVertexAttribPointer records whichever buffer is bound to GL_ARRAY_BUFFER at the time, so
    // vbo must be bound before the pointers are set.
    gl_.BindBuffer(GL_ARRAY_BUFFER, g.vbo);
    gl_.BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.size() * sizeof(float)), data.data(),
                   mesh.dynamic() ? GL_DYNAMIC_DRAW : GL_STATIC_DRAW);
    const GLsizei stride = 12 * sizeof(float);
    gl_.EnableVertexAttribArray(kPos);
    gl_.VertexAttribPointer(kPos, 3, GL_FLOAT, GL_FALSE, stride, nullptr);
    gl_.EnableVertexAttribArray(kNormal);
    gl_.VertexAttribPointer(kNormal, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(3 * sizeof(float)));
    gl_.EnableVertexAttribArray(kUv);
    gl_.VertexAttribPointer(kUv, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(6 * sizeof(float)));
    gl_.EnableVertexAttribArray(kColor);
    gl_.VertexAttribPointer(kColor, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(8 * sizeof(float)));
    // All submeshes share one index buffer, and each remembers where it starts. Submeshes of 6 and
    // 3 indices give (0, 6) and (24, 3), since six 4-byte indices come before the second.
    std::vector<std::uint32_t> indices;
    g.subMeshes.clear();
    for (int s = 0; s < mesh.subMeshCount(); ++s)
    {
        const auto& tris = mesh.GetTriangles(s);
        g.subMeshes.emplace_back(indices.size() * sizeof(std::uint32_t), static_cast<int>(tris.size()));
        indices.insert(indices.end(), tris.begin(), tris.end());
    }
    // The element buffer binding is part of the vertex array's state. It must be made while g.vao
    // is bound, and draws then find the indices without binding ibo again.
    gl_.BindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
    gl_.BufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(std::uint32_t)),
                   indices.data(), mesh.dynamic() ? GL_DYNAMIC_DRAW : GL_STATIC_DRAW);
    return g;
}

// Affects whichever texture unit is active, so the caller selects the unit first.
unsigned GlResources::Bind(const Texture& tex)
{
    auto& slot = textures_[tex.uid()];
    if (!slot)
    {
        slot = std::make_unique<GpuTexture>();
        gl_.GenTextures(1, &slot->id);
    }
    gl_.BindTexture(GL_TEXTURE_2D, slot->id);
    if (slot->version != tex.version())
    {
        slot->version = tex.version();
        // Rows are tightly packed. An RGB24 row 5 pixels wide is 15 bytes, and GL's default
        // alignment of 4 would step 16 bytes and skew the image.
        gl_.PixelStorei(GL_UNPACK_ALIGNMENT, 1);
        // With a null pointer GL allocates the storage and leaves its contents undefined.
        const void* px = tex.GetRawTextureData().empty() ? nullptr : tex.GetRawTextureData().data();
        switch (tex.format())
        {
        case TextureFormat::RGBA32:
            gl_.TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, tex.width(), tex.height(), 0, GL_RGBA, GL_UNSIGNED_BYTE, px);
            break;
        case TextureFormat::RGB24:
            gl_.TexImage2D(GL_TEXTURE_2D, 0, GL_RGB8, tex.width(), tex.height(), 0, GL_RGB, GL_UNSIGNED_BYTE, px);
            break;
        case TextureFormat::RGBAFloat:
            gl_.TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA32F, tex.width(), tex.height(), 0, GL_RGBA, GL_FLOAT, px);
            break;
        }
        // Float textures use nearest sampling and no mipmaps whatever filterMode says; OpenGL ES
        // does not guarantee linear filtering for GL_RGBA32F.
        bool point = tex.filterMode == FilterMode::Point || tex.format() == TextureFormat::RGBAFloat;
        bool mips = tex.filterMode == FilterMode::Trilinear && tex.format() != TextureFormat::RGBAFloat;
        if (mips)
            gl_.GenerateMipmap(GL_TEXTURE_2D);
        // The minifying filter must be set even without mipmaps: GL's default expects them, and a
        // texture with level 0 alone would count as incomplete.
        gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER,
                          point ? GL_NEAREST : (mips ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR));
        gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, point ? GL_NEAREST : GL_LINEAR);
        GLint wrap = tex.wrapMode == TextureWrapMode::Clamp ? GL_CLAMP_TO_EDGE : GL_REPEAT;
        gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
        gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    }
    return slot->id;
}

void GlResources::BindInstances(const InstanceBuffer& buffer)
{
    // BindMatrices may have left these four slots enabled on the same vertex array, still pointing
    // at matrices of an earlier draw.
    for (unsigned a = 0; a < 4; ++a)
        gl_.DisableVertexAttribArray(kModel + a);
    // A new entry starts as buffer 0 and version 0. InstanceBuffer versions start at 1, so the
    // first bind always uploads.
    auto& [vbo, version] = instanceBuffers_[buffer.uid()];
    if (!vbo)
        gl_.GenBuffers(1, &vbo);
    gl_.BindBuffer(GL_ARRAY_BUFFER, vbo);
    std::size_t n = buffer.positionScale.size();
    bool rotated = buffer.rotations.size() >= n;
    if (version != buffer.version())
    {
        version = buffer.version();
        // Eight floats per instance: position and scale at 0 to 3, rotation at 4 to 7. The memcpy
        // needs Vector4 to be four packed floats in x, y, z, w order. With no rotations given,
        // each instance gets the identity quaternion.
        std::vector<float> data(n * 8);
        for (std::size_t k = 0; k < n; ++k)
        {
            std::memcpy(&data[k * 8], &buffer.positionScale[k], sizeof(Vector4));
            Quaternion q = rotated ? buffer.rotations[k] : Quaternion::identity();
            data[k * 8 + 4] = q.x, data[k * 8 + 5] = q.y, data[k * 8 + 6] = q.z, data[k * 8 + 7] = q.w;
        }
        gl_.BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.size() * sizeof(float)), data.data(),
                       GL_STATIC_DRAW);
    }
    // The pointers are set on each call, not just after an upload, because the same vertex array
    // may last have been used with another instance buffer. A divisor of 1 advances the attribute
    // once per instance instead of once per vertex.
    gl_.EnableVertexAttribArray(kPosScale);
    gl_.VertexAttribPointer(kPosScale, 4, GL_FLOAT, GL_FALSE, 8 * sizeof(float), nullptr);
    gl_.VertexAttribDivisor(kPosScale, 1);
    gl_.EnableVertexAttribArray(kRotation);
    gl_.VertexAttribPointer(kRotation, 4, GL_FLOAT, GL_FALSE, 8 * sizeof(float),
                            reinterpret_cast<void*>(4 * sizeof(float)));
    gl_.VertexAttribDivisor(kRotation, 1);
}

void GlResources::BindMatrices(const std::vector<Matrix4x4>& matrices)
{
    // The reverse of the switch in BindInstances: position-scale and rotation slots left over from
    // a buffer draw are turned off.
    gl_.DisableVertexAttribArray(kPosScale);
    gl_.DisableVertexAttribArray(kRotation);
    gl_.BindBuffer(GL_ARRAY_BUFFER, matrixVbo_);
    // Replacing the whole store lets the driver hand out fresh memory instead of waiting for draws
    // that still read the previous matrices.
    gl_.BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(matrices.size() * sizeof(Matrix4x4)), matrices.data(),
                   GL_STREAM_DRAW);
    // A matrix attribute fills four consecutive slots of four floats, here at byte offsets 0, 16,
    // 32 and 48 within each instance's matrix.
    for (unsigned a = 0; a < 4; ++a)
    {
        gl_.EnableVertexAttribArray(kModel + a);
        gl_.VertexAttribPointer(kModel + a, 4, GL_FLOAT, GL_FALSE, sizeof(Matrix4x4),
                                reinterpret_cast<void*>(a * 4 * sizeof(float)));
        gl_.VertexAttribDivisor(kModel + a, 1);
    }
}
} // namespace engine
