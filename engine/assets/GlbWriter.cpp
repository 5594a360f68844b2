/*
 * Builds a .glb file in memory from meshes, materials, textures, a node tree and animation clips.
 * Each Add method appends its raw numbers to one shared binary buffer and its description to a
 * comma-joined JSON text list, then mostly returns an index that later calls take: textures go
 * into materials, materials into meshes, meshes into nodes, nodes into clips. Things must
 * therefore be added before whatever refers to them. Build joins the lists into one JSON document
 * and wraps it and the buffer in the container, leaving the writer unchanged.
 */
#include "engine/assets/GlbWriter.h"

#include <cmath>
#include <cstring>

#include <nlohmann/json.hpp>

namespace engine
{
namespace
{
// Both component types are four bytes wide, and AddAccessor counts on that when it works out byte
// lengths.
constexpr int kFloat = 5126;
constexpr int kUint = 5125;

// The lists hold bare items without brackets, so a list nothing was added to stays an empty
// string, which Build tests for.
void Join(std::string& list, const std::string& item)
{
    if (!list.empty())
        list += ",";
    list += item;
}
} // namespace

// Returns the offset where the data starts, after zero padding to a multiple of four so that
// floats and indices are aligned. After a 6-byte image, for example, two zeros are added and the
// next block starts at 8. The padding belongs to no view.
std::size_t GlbWriter::Append(const void* data, std::size_t bytes)
{
    while (bin_.size() % 4)
        bin_.push_back(0);
    const std::size_t at = bin_.size();
    bin_.resize(at + bytes);
    // Empty input may come with a null pointer, which memcpy must not be given even for zero
    // bytes.
    if (bytes)
        std::memcpy(bin_.data() + at, data, bytes);
    return at;
}

// Writes one buffer view and one accessor over data already placed by Append. The length is
// derived, not passed: 24 VEC3 elements give 24 * 3 * 4 = 288 bytes, so count must match what was
// appended.
int GlbWriter::AddAccessor(std::size_t offset, std::size_t count, int componentType, const std::string& type,
                           bool withBounds, const Vector3& min, const Vector3& max)
{
    const std::size_t comps = type == "SCALAR" ? 1 : type == "VEC2" ? 2 : type == "VEC3" ? 3 : 4;
    nlohmann::json view = {{"buffer", 0}, {"byteOffset", offset}, {"byteLength", count * comps * 4}};
    Join(views_, view.dump());
    // Views and accessors are counted separately because a texture takes a view but no accessor,
    // so the two indices drift apart once an image is added.
    nlohmann::json acc = {
        {"bufferView", viewCount_++}, {"componentType", componentType}, {"count", count}, {"type", type}};
    if (withBounds)
    {
        acc["min"] = {min.x, min.y, min.z};
        acc["max"] = {max.x, max.y, max.z};
    }
    Join(accessors_, acc.dump());
    return accessorCount_++;
}

int GlbWriter::AddMaterial(const Color& base, const Color& emission, int texture)
{
    nlohmann::json m = {{"name", "Material" + std::to_string(materialCount_)},
                        {"pbrMetallicRoughness", {{"baseColorFactor", {base.r, base.g, base.b, base.a}}}},
                        {"emissiveFactor", {emission.r, emission.g, emission.b}}};
    // A negative texture leaves the key out altogether, since -1 is not a valid index in the file.
    if (texture >= 0)
        m["pbrMetallicRoughness"]["baseColorTexture"] = {{"index", texture}};
    Join(materials_, m.dump());
    return materialCount_++;
}

// Takes PNG bytes already encoded and stores them as they are. Each call adds exactly one image
// and one texture, so the two share an index and the result can go straight to AddMaterial.
int GlbWriter::AddTexture(const std::vector<std::uint8_t>& png)
{
    const std::size_t at = Append(png.data(), png.size());
    Join(views_, nlohmann::json({{"buffer", 0}, {"byteOffset", at}, {"byteLength", png.size()}}).dump());
    Join(images_, nlohmann::json({{"bufferView", viewCount_++}, {"mimeType", "image/png"}}).dump());
    Join(textures_, nlohmann::json({{"source", imageCount_}}).dump());
    return imageCount_++;
}

// Normals and uv are optional and are left out when empty; uv is a flat list of two floats per
// vertex. Vector3 is copied as raw memory, so it must stay three packed floats, 12 bytes.
int GlbWriter::AddMesh(const std::vector<Vector3>& positions, const std::vector<Vector3>& normals,
                       const std::vector<float>& uv, const std::vector<std::uint32_t>& indices, int material)
{
    // Bounds start from the first point rather than zero, otherwise a mesh lying away from the
    // origin would get a box stretched to include it.
    Vector3 lo = positions.empty() ? Vector3() : positions[0], hi = lo;
    for (const Vector3& p : positions)
    {
        lo = Vector3(std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z));
        hi = Vector3(std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z));
    }
    nlohmann::json attrs;
    attrs["POSITION"] =
        AddAccessor(Append(positions.data(), positions.size() * 12), positions.size(), kFloat, "VEC3", true, lo, hi);
    if (!normals.empty())
        attrs["NORMAL"] = AddAccessor(Append(normals.data(), normals.size() * 12), normals.size(), kFloat, "VEC3");
    if (!uv.empty())
        attrs["TEXCOORD_0"] = AddAccessor(Append(uv.data(), uv.size() * 4), uv.size() / 2, kFloat, "VEC2");
    nlohmann::json prim = {
        {"attributes", attrs},
        {"indices", AddAccessor(Append(indices.data(), indices.size() * 4), indices.size(), kUint, "SCALAR")}};
    if (material >= 0)
        prim["material"] = material;
    Join(meshes_, nlohmann::json({{"name", "Mesh" + std::to_string(meshCount_)}, {"primitives", {prim}}}).dump());
    return meshCount_++;
}

// Each face gets its own four vertices so that its normal stays flat, giving 24 vertices and 36
// indices in all.
int GlbWriter::AddBox(const Vector3& size, const Vector3& center, int material)
{
    std::vector<Vector3> p, n;
    std::vector<std::uint32_t> idx;
    const Vector3 h = size * 0.5f;
    const Vector3 axes[3] = {Vector3::right(), Vector3::up(), Vector3::forward()};
    for (int a = 0; a < 3; ++a)
        for (int sgn = -1; sgn <= 1; sgn += 2)
        {
            const Vector3 nrm = axes[a] * float(sgn);
            const Vector3 u = axes[(a + 1) % 3], v = axes[(a + 2) % 3];
            const auto base = static_cast<std::uint32_t>(p.size());
            for (int k = 0; k < 4; ++k)
            {
                // Corners run round the face as (-1,-1), (1,-1), (1,1), (-1,1) in u and v, so both
                // triangles can share the diagonal from corner 0 to corner 2.
                const float su = (k == 1 || k == 2) ? 1.0f : -1.0f, sv = k >= 2 ? 1.0f : -1.0f;
                const Vector3 q = nrm + u * su + v * sv;
                // Each component of q is 1 or -1, so multiplying by the half size lands on a
                // corner: size (2, 4, 6) gives offsets of 1, 2 and 3 from the center.
                p.push_back(center + Vector3(q.x * h.x, q.y * h.y, q.z * h.z));
                n.push_back(nrm);
            }
            // Counter-clockwise seen from outside, as the file format wants.
            if (sgn > 0)
                idx.insert(idx.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
            else
                idx.insert(idx.end(), {base, base + 2, base + 1, base, base + 3, base + 2});
        }
    return AddMesh(p, n, {}, idx, material);
}

// The axle lies along x. Caps and rim don't share vertices because their normals differ at the
// edge. With 8 segments, each cap has 9 vertices and the rim 16, making 34 vertices and 32
// triangles.
int GlbWriter::AddWheel(float radius, float width, int material, int segments)
{
    std::vector<Vector3> p, n;
    std::vector<std::uint32_t> idx;
    const float hw = width * 0.5f;
    for (int side = -1; side <= 1; side += 2)
    {
        const auto centre = static_cast<std::uint32_t>(p.size());
        p.push_back(Vector3(hw * float(side), 0, 0));
        n.push_back(Vector3(float(side), 0, 0));
        for (int i = 0; i < segments; ++i)
        {
            const float a = 6.2831853f * float(i) / float(segments);
            p.push_back(Vector3(hw * float(side), std::cos(a) * radius, std::sin(a) * radius));
            n.push_back(Vector3(float(side), 0, 0));
        }
        for (int i = 0; i < segments; ++i)
        {
            const auto a = centre + 1 + static_cast<std::uint32_t>(i);
            // The modulo joins the last segment back to the first rim vertex, closing the circle
            // without a duplicate.
            const auto b = centre + 1 + static_cast<std::uint32_t>((i + 1) % segments);
            if (side > 0)
                idx.insert(idx.end(), {centre, a, b});
            else
                idx.insert(idx.end(), {centre, b, a});
        }
    }
    const auto ring = static_cast<std::uint32_t>(p.size());
    for (int i = 0; i < segments; ++i)
    {
        const float a = 6.2831853f * float(i) / float(segments);
        const Vector3 r(0, std::cos(a), std::sin(a));
        p.push_back(Vector3(-hw, r.y * radius, r.z * radius));
        p.push_back(Vector3(hw, r.y * radius, r.z * radius));
        n.push_back(r);
        n.push_back(r);
    }
    for (int i = 0; i < segments; ++i)
    {
        // Rim vertices come in pairs, -x side first, so a and a + 1 face each other across the
        // width. With 8 segments, the last quad runs from pair 7 (ring + 14) back to ring.
        const auto a = ring + static_cast<std::uint32_t>(i * 2);
        const auto b = ring + static_cast<std::uint32_t>(((i + 1) % segments) * 2);
        idx.insert(idx.end(), {a, b, a + 1, a + 1, b, b + 1});
    }
    return AddMesh(p, n, {}, idx, material);
}

// A parent must already have been added, because its entry is indexed here; a negative parent
// makes a root. The JSON is stored without children, which are only known once later calls have
// registered themselves.
int GlbWriter::AddNode(const std::string& name, int parent, const Vector3& translation, const Quaternion& rotation,
                       const Vector3& scale, int mesh)
{
    nlohmann::json node = {{"name", name},
                           {"translation", {translation.x, translation.y, translation.z}},
                           {"rotation", {rotation.x, rotation.y, rotation.z, rotation.w}},
                           {"scale", {scale.x, scale.y, scale.z}}};
    if (mesh >= 0)
        node["mesh"] = mesh;
    const int index = static_cast<int>(nodeList_.size());
    nodeList_.push_back({node.dump(), {}, parent});
    if (parent >= 0)
        nodeList_[static_cast<std::size_t>(parent)].children.push_back(index);
    return index;
}

// Adds one animated property of one node. Calls with the same clip name collect in one clip.
// Values need four floats per key for rotation and three otherwise: 3 rotation keys take 12
// floats.
void GlbWriter::AddClip(const std::string& name, int node, const std::string& path, const std::vector<float>& times,
                        const std::vector<float>& values)
{
    Clip* clip = nullptr;
    for (Clip& c : clips_)
        if (c.name == name)
            clip = &c;
    if (!clip)
    {
        clips_.push_back({name, {}, {}});
        clip = &clips_.back();
    }
    const int input = AddAccessor(Append(times.data(), times.size() * 4), times.size(), kFloat, "SCALAR");
    const int output = AddAccessor(Append(values.data(), values.size() * 4), times.size(), kFloat,
                                   path == "rotation" ? "VEC4" : "VEC3");
    // Sampler indices count within their own clip, not over the file, so this is read before the
    // push.
    const int sampler = static_cast<int>(clip->samplers.size());
    clip->samplers.push_back(nlohmann::json({{"input", input}, {"output", output}}).dump());
    clip->channels.push_back(
        nlohmann::json({{"sampler", sampler}, {"target", {{"node", node}, {"path", path}}}}).dump());
}

std::vector<std::uint8_t> GlbWriter::Build() const
{
    std::string nodes, roots;
    for (std::size_t i = 0; i < nodeList_.size(); ++i)
    {
        nlohmann::json n = nlohmann::json::parse(nodeList_[i].json);
        if (!nodeList_[i].children.empty())
            n["children"] = nodeList_[i].children;
        Join(nodes, n.dump());
        if (nodeList_[i].parent < 0)
            Join(roots, std::to_string(i));
    }
    std::string anims;
    for (const Clip& c : clips_)
    {
        std::string ch, sa;
        for (const auto& x : c.channels)
            Join(ch, x);
        for (const auto& x : c.samplers)
            Join(sa, x);
        // The name goes through the JSON library so that quotes and backslashes in it are escaped;
        // the channel and sampler texts are already JSON.
        Join(anims,
             "{\"name\":" + nlohmann::json(c.name).dump() + ",\"channels\":[" + ch + "],\"samplers\":[" + sa + "]}");
    }
    // Padding goes on a copy, so Build stays const and can be called again after more is added.
    std::vector<std::uint8_t> bin = bin_;
    while (bin.size() % 4)
        bin.push_back(0);
    std::string json = "{\"asset\":{\"version\":\"2.0\"},\"scene\":0,\"scenes\":[{\"nodes\":[" + roots +
                       "]}],\"nodes\":[" + nodes + "]";
    auto list = [&](const char* key, const std::string& items)
    {
        // Empty lists are omitted, since the format does not allow empty top-level arrays here.
        if (!items.empty())
            json += std::string(",\"") + key + "\":[" + items + "]";
    };
    list("meshes", meshes_);
    list("materials", materials_);
    list("textures", textures_);
    list("images", images_);
    list("accessors", accessors_);
    list("bufferViews", views_);
    list("animations", anims);
    if (!bin.empty())
        json += ",\"buffers\":[{\"byteLength\":" + std::to_string(bin.size()) + "}]";
    json += "}";
    // JSON is padded with spaces, which a parser ignores after the closing brace; zero bytes would
    // not be valid there. This has to come before the total is computed.
    while (json.size() % 4)
        json += ' ';
    std::vector<std::uint8_t> out;
    auto u32 = [&](std::uint32_t v)
    {
        // Writes the low byte first whatever the host's byte order, so 2 becomes 02 00 00 00.
        for (int i = 0; i < 4; ++i)
            out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
    };
    // File header, chunk header and JSON, then a second chunk header and the data if there is any.
    // JSON of 104 bytes with 40 bytes of data gives 12 + 8 + 104 + 8 + 40 = 172.
    const std::size_t total = 12 + 8 + json.size() + (bin.empty() ? 0 : 8 + bin.size());
    u32(0x46546C67);
    u32(2);
    u32(static_cast<std::uint32_t>(total));
    u32(static_cast<std::uint32_t>(json.size()));
    u32(0x4E4F534A);
    out.insert(out.end(), json.begin(), json.end());
    if (!bin.empty())
    {
        u32(static_cast<std::uint32_t>(bin.size()));
        u32(0x004E4942);
        out.insert(out.end(), bin.begin(), bin.end());
    }
    return out;
}
} // namespace engine
