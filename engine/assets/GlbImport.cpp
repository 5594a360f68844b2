/*
 * Turns the bytes of a binary glTF 2.0 file into meshes, materials, a node forest and animation
 * clips, then into game objects. ReadGlb checks the container and its JSON, lets tinygltf parse
 * them with file access switched off, and has Build convert the result to engine types and axes. A
 * check that fails throws a Refusal, which ReadGlb turns into an error text and an empty result.
 * InstantiateGlb creates objects from a finished GlbModel, and clip paths rely on it adding
 * children in the order Build counted them.
 */
#include "engine/assets/GlbImport.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <set>

#include <stb/stb_image.h>
#include <tiny_gltf.h>

#include "engine/reflect/JsonText.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "engine/scene/GameObject.h"

namespace engine
{
void GlbImportSettings::Reflect(TypeInfo<GlbImportSettings>& type)
{
    type.Field("importMaterials", &GlbImportSettings::importMaterials)
        .Field("importAnimations", &GlbImportSettings::importAnimations);
}

namespace
{
constexpr std::uint32_t kMagic = 0x46546C67; // "glTF"
// The chunk tags are the letters JSON and BIN (with a closing zero byte), read as little-endian
// numbers.
constexpr std::uint32_t kChunkJson = 0x4E4F534A;
constexpr std::uint32_t kChunkBin = 0x004E4942;
// Compared with a path's length, where a scene root's child has length 2: 256 levels pass, the
// 257th is refused.
constexpr std::size_t kMaxDepth = 256; // nested nodes

std::uint32_t ReadU32(const std::uint8_t* p)
{
    // Copied rather than cast, because p may sit at an unaligned address. The caller must have
    // made sure that four bytes are there.
    std::uint32_t v = 0;
    std::memcpy(&v, p, 4);
    return v; // little-endian hosts only, as everywhere in the engine
}

// Carries the reason for a refused file up to ReadGlb. It does not derive from std::exception, so
// it needs its own catch there, and helpers that call Refuse must run inside that try block.
struct Refusal
{
    std::string text;
};

[[noreturn]] void Refuse(const std::string& text) { throw Refusal{text}; }

// The container: 12-byte header, a JSON chunk first, then at most one BIN chunk and any further chunks,
// each wholly inside the file.
void CheckContainer(std::span<const std::uint8_t> b, std::string_view& json, std::size_t& binSize,
                    const GlbLimits& limits)
{
    if (b.size() > limits.maxFileBytes)
        Refuse("arquivo grande demais (" + std::to_string(b.size()) + " bytes)");
    // 20 bytes are the 12-byte header and the first chunk's 8-byte header, so the fixed reads
    // below stay in range.
    if (b.size() < 20)
        Refuse("arquivo curto demais para um .glb");
    if (ReadU32(b.data()) != kMagic)
        Refuse("não começa com \"glTF\"");
    if (ReadU32(b.data() + 4) != 2)
        Refuse("versão " + std::to_string(ReadU32(b.data() + 4)) + " (só a 2 é lida)");
    // The stated length must match exactly, so both a truncated file and one with extra bytes at
    // the end are refused.
    if (ReadU32(b.data() + 8) != b.size())
        Refuse("o cabeçalho diz " + std::to_string(ReadU32(b.data() + 8)) + " bytes, o arquivo tem " +
               std::to_string(b.size()));
    std::size_t at = 12;
    int index = 0;
    binSize = 0;
    while (at < b.size())
    {
        if (b.size() - at < 8)
            Refuse("bloco " + std::to_string(index) + " cortado no cabeçalho");
        const std::size_t len = ReadU32(b.data() + at);
        const std::uint32_t type = ReadU32(b.data() + at + 4);
        // Written as a subtraction so nothing can wrap; the test above ensures at least 8 bytes
        // remain. In a 100-byte file the first chunk, at 12, may hold up to 80 bytes.
        if (len > b.size() - at - 8)
            Refuse("bloco " + std::to_string(index) + " passa do fim do arquivo");
        if (index == 0)
        {
            if (type != kChunkJson)
                Refuse("o primeiro bloco não é JSON");
            // A view into the caller's bytes, not a copy, so it is valid only as long as they are.
            json = std::string_view(reinterpret_cast<const char*>(b.data() + at + 8), len);
        }
        else if (index == 1 && type == kChunkBin)
            binSize = len;
        // The checked length cannot carry the position past the end, so the loop stops exactly
        // there. binSize stays 0 when the second chunk is not BIN, and CheckJson then refuses
        // buffers that claim bytes.
        at += 8 + len;
        ++index;
    }
}

std::size_t Size(const nlohmann::json& j, const char* key, std::size_t fallback = 0)
{
    // A missing key gives the fallback, but a present one must be a whole number from 0 up: -1,
    // 2.5 and "4" are refused. Callers pass SIZE_MAX where a missing value has to fail the range
    // test that follows.
    auto it = j.find(key);
    if (it == j.end())
        return fallback;
    if (!it->is_number_unsigned())
        Refuse(std::string("campo \"") + key + "\" não é um número natural");
    return it->get<std::size_t>();
}

// What the parser itself would read out of range: buffers, their views and the images' views are checked on
// the file's own JSON before the parser sees it. Only data inside the file is read (no addresses, no paths).
void CheckJson(std::string_view text, std::size_t binSize)
{
    nlohmann::json doc;
    std::string error;
    if (!JsonText::Parse(text, doc, error))
        Refuse("JSON inválido: " + error);
    if (!doc.is_object())
        Refuse("o JSON não é um objeto");
    std::vector<std::size_t> bufferSizes;
    if (auto it = doc.find("buffers"); it != doc.end())
    {
        if (!it->is_array())
            Refuse("\"buffers\" não é uma lista");
        for (std::size_t i = 0; i < it->size(); ++i)
        {
            const auto& buf = (*it)[i];
            if (!buf.is_object())
                Refuse("buffer " + std::to_string(i) + " não é um objeto");
            // Refuses embedded data URIs as well as paths, so the binary chunk is the sole source
            // of buffer bytes.
            if (buf.contains("uri"))
                Refuse("buffer " + std::to_string(i) + " aponta para fora do arquivo");
            const std::size_t len = Size(buf, "byteLength");
            // Only buffer 0 can refer to the binary chunk. It may be shorter than the chunk, since
            // chunks are padded to a multiple of four bytes.
            if (i != 0 || len > binSize)
                Refuse("buffer " + std::to_string(i) + " passa do bloco binário");
            bufferSizes.push_back(len);
        }
    }
    std::size_t viewCount = 0;
    if (auto it = doc.find("bufferViews"); it != doc.end())
    {
        if (!it->is_array())
            Refuse("\"bufferViews\" não é uma lista");
        viewCount = it->size();
        for (std::size_t i = 0; i < viewCount; ++i)
        {
            const auto& v = (*it)[i];
            if (!v.is_object())
                Refuse("vista " + std::to_string(i) + " não é um objeto");
            const std::size_t buffer = Size(v, "buffer", SIZE_MAX);
            const std::size_t offset = Size(v, "byteOffset");
            const std::size_t length = Size(v, "byteLength");
            if (buffer >= bufferSizes.size())
                Refuse("vista " + std::to_string(i) + " sem buffer");
            // The offset is tested first so the subtraction cannot wrap. With a buffer of 100,
            // offset 90 and length 20, only 10 bytes are left and the view is refused.
            if (offset > bufferSizes[buffer] || length > bufferSizes[buffer] - offset)
                Refuse("vista " + std::to_string(i) + " passa do seu buffer");
            const std::size_t stride = Size(v, "byteStride");
            // A stride of 0, or none, means tightly packed elements; otherwise it must be a
            // multiple of 4 from 4 to 252.
            if (stride != 0 && (stride < 4 || stride > 252 || stride % 4 != 0))
                Refuse("vista " + std::to_string(i) + " com passo " + std::to_string(stride));
        }
    }
    if (auto it = doc.find("images"); it != doc.end())
    {
        if (!it->is_array())
            Refuse("\"images\" não é uma lista");
        for (std::size_t i = 0; i < it->size(); ++i)
        {
            const auto& img = (*it)[i];
            if (!img.is_object())
                Refuse("imagem " + std::to_string(i) + " não é um objeto");
            if (img.contains("uri"))
                Refuse("imagem " + std::to_string(i) + " aponta para fora do arquivo");
            if (Size(img, "bufferView", SIZE_MAX) >= viewCount)
                Refuse("imagem " + std::to_string(i) + " sem vista");
        }
    }
}

// Shared by the image callbacks of one load: used adds up the decoded bytes of the images so far,
// so many middling images hit the limit just as one huge image does. The error is kept apart for
// ReadGlb, which prefers it to the parser's own message.
struct ImageBudget
{
    const GlbLimits* limits = nullptr;
    std::size_t used = 0;
    std::string error;
};

bool LoadImageChecked(tinygltf::Image* image, const int index, std::string* err, std::string*, int, int,
                      const unsigned char* bytes, int size, void* user)
{
    auto* budget = static_cast<ImageBudget*>(user);
    int w = 0, h = 0, n = 0;
    // Reads the size from the image header alone, so an oversized picture is refused before memory
    // for its pixels is taken.
    if (size <= 0 || !stbi_info_from_memory(bytes, size, &w, &h, &n))
    {
        budget->error = "imagem " + std::to_string(index) + " ilegível";
        if (err)
            *err += budget->error;
        return false;
    }
    const std::size_t pixels = static_cast<std::size_t>(w) * static_cast<std::size_t>(h);
    // Counts four bytes a pixel, whatever the file stores, because the decoder is asked for four
    // channels: 1024 x 1024 uses 4,194,304 bytes of the budget.
    if (w <= 0 || h <= 0 || w > budget->limits->maxImageSide || h > budget->limits->maxImageSide ||
        pixels > budget->limits->maxImagePixels || budget->used + pixels * 4 > budget->limits->maxImageBytes)
    {
        budget->error = "imagem " + std::to_string(index) + " grande demais (" + std::to_string(w) + " x " +
                        std::to_string(h) + ")";
        if (err)
            *err += budget->error;
        return false;
    }
    // Goes together with the 1 - v in Build: changing one without the other turns textures upside
    // down.
    stbi_set_flip_vertically_on_load_thread(1); // row 0 at v = 0, as every texture of the engine
    int rw = 0, rh = 0, rn = 0;
    unsigned char* data = stbi_load_from_memory(bytes, size, &rw, &rh, &rn, 4);
    // The decoded size must equal the size checked above, since the copy below takes pixels * 4
    // bytes. Freeing a null pointer is allowed here.
    if (!data || rw != w || rh != h)
    {
        stbi_image_free(data);
        budget->error = "imagem " + std::to_string(index) + " ilegível";
        if (err)
            *err += budget->error;
        return false;
    }
    // These values describe what was decoded, not what the file declared, and Build tests them
    // again before making a texture.
    image->width = w;
    image->height = h;
    image->component = 4;
    image->bits = 8;
    image->pixel_type = TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE;
    image->image.assign(data, data + pixels * 4);
    stbi_image_free(data);
    budget->used += pixels * 4;
    return true;
}

// This and the next three are the file callbacks given to tinygltf: nothing exists, paths come
// back unchanged, and reads and writes fail. Parsing therefore cannot reach the disk.
bool NoFileExists(const std::string&, void*) { return false; }
std::string NoExpand(const std::string& s, void*) { return s; }
bool NoRead(std::vector<unsigned char>*, std::string* err, const std::string&, void*)
{
    if (err)
        *err += "arquivos externos não são lidos";
    return false;
}
bool NoWrite(std::string*, const std::string&, const std::vector<unsigned char>&, void*) { return false; }

// One accessor's bytes, checked against its view.
struct View
{
    // Points into the parsed model's buffer, so it is valid only while that model lives. Element i
    // starts at base + i * stride, and the stride exceeds the element size when attributes are
    // interleaved.
    const std::uint8_t* base = nullptr;
    std::size_t stride = 0;
    std::size_t count = 0;
    int componentType = 0;
    int components = 0;
};

View Access(const tinygltf::Model& m, int index, const GlbLimits& limits)
{
    const std::string what = "acessor " + std::to_string(index);
    if (index < 0 || static_cast<std::size_t>(index) >= m.accessors.size())
        Refuse(what + " não existe");
    const tinygltf::Accessor& a = m.accessors[static_cast<std::size_t>(index)];
    if (a.sparse.isSparse)
        Refuse(what + " esparso (não lido)");
    // An accessor without a view is refused instead of being read as zeros.
    if (a.bufferView < 0 || static_cast<std::size_t>(a.bufferView) >= m.bufferViews.size())
        Refuse(what + " sem vista");
    const tinygltf::BufferView& v = m.bufferViews[static_cast<std::size_t>(a.bufferView)];
    if (v.buffer < 0 || static_cast<std::size_t>(v.buffer) >= m.buffers.size())
        Refuse(what + " sem buffer");
    const tinygltf::Buffer& b = m.buffers[static_cast<std::size_t>(v.buffer)];
    if (v.byteOffset > b.data.size() || v.byteLength > b.data.size() - v.byteOffset)
        Refuse(what + ": a vista passa do buffer");
    const int compSize = tinygltf::GetComponentSizeInBytes(static_cast<std::uint32_t>(a.componentType));
    const int comps = tinygltf::GetNumComponentsInType(static_cast<std::uint32_t>(a.type));
    if (compSize <= 0 || comps <= 0)
        Refuse(what + " de tipo desconhecido");
    if (a.count == 0 || a.count > limits.maxElements)
        Refuse(what + " com " + std::to_string(a.count) + " elementos");
    const std::size_t elem = static_cast<std::size_t>(compSize) * static_cast<std::size_t>(comps);
    // Without a stride the elements follow each other directly: three floats give 12 bytes.
    const std::size_t stride = v.byteStride ? v.byteStride : elem;
    if (stride < elem)
        Refuse(what + ": passo menor que o elemento");
    // Checks the last element without a multiplication that could overflow. For 12-byte elements
    // packed in a 36-byte view, (36 - 0 - 12) / 12 = 2, so count 3 passes (3 - 1 = 2) and count 4
    // is refused.
    if (a.byteOffset > v.byteLength || elem > v.byteLength - a.byteOffset ||
        (a.count - 1) > (v.byteLength - a.byteOffset - elem) / stride)
        Refuse(what + " passa da sua vista");
    View out;
    out.base = b.data.data() + v.byteOffset + a.byteOffset;
    out.stride = stride;
    out.count = a.count;
    out.componentType = a.componentType;
    out.components = comps;
    return out;
}

std::vector<float> Floats(const tinygltf::Model& m, int index, int components, const GlbLimits& limits)
{
    View v = Access(m, index, limits);
    // The type must match exactly: normalised integer attributes are refused, not converted.
    if (v.componentType != TINYGLTF_COMPONENT_TYPE_FLOAT || v.components != components)
        Refuse("acessor " + std::to_string(index) + ": esperava " + std::to_string(components) + " números reais");
    // The result is packed whatever the source stride, so callers find element i at i *
    // components.
    std::vector<float> out(v.count * static_cast<std::size_t>(components));
    for (std::size_t i = 0; i < v.count; ++i)
        std::memcpy(&out[i * static_cast<std::size_t>(components)], v.base + i * v.stride,
                    sizeof(float) * static_cast<std::size_t>(components));
    // Infinite values and NaN stop here. A NaN key time would otherwise pass the ordering check in
    // Build, because comparisons with NaN are false.
    for (float f : out)
        if (!std::isfinite(f))
            Refuse("acessor " + std::to_string(index) + " com número não finito");
    return out;
}

std::vector<int> Indices(const tinygltf::Model& m, int index, std::size_t vertexCount, const GlbLimits& limits)
{
    View v = Access(m, index, limits);
    if (v.components != 1)
        Refuse("índices " + std::to_string(index) + " não escalares");
    std::vector<int> out(v.count);
    for (std::size_t i = 0; i < v.count; ++i)
    {
        const std::uint8_t* p = v.base + i * v.stride;
        std::uint32_t x = 0;
        if (v.componentType == TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE)
            x = *p;
        else if (v.componentType == TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT)
        {
            std::uint16_t s = 0;
            std::memcpy(&s, p, 2);
            x = s;
        }
        else if (v.componentType == TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT)
            std::memcpy(&x, p, 4);
        else
            Refuse("índices " + std::to_string(index) + " de tipo inválido");
        // Tested against the vertices of the index list's own primitive; Build shifts the numbers
        // to their place in the whole mesh afterwards.
        if (x >= vertexCount)
            Refuse("índice " + std::to_string(x) + " além dos " + std::to_string(vertexCount) + " vértices");
        out[i] = static_cast<int>(x);
    }
    return out;
}

// The engine is left-handed with +z forward, the file right-handed with +z forward: x is mirrored.
Vector3 Pos(const float* f) { return {-f[0], f[1], f[2]}; }
// Mirroring x keeps the x part of the rotation axis and flips the y and z parts: a quarter turn
// about y, (0, 0.707, 0, 0.707), becomes (0, -0.707, 0, 0.707).
Quaternion Rot(const float* f) { return {f[0], -f[1], -f[2], f[3]}; }

void FromMatrix(const std::vector<double>& m, GlbModel::Node& n)
{
    // The 16 numbers are stored column by column: columns 0 to 2 are the scaled axes and column 3
    // is the translation. The scale is each axis's length, so an x column of (0, 0, 2) gives 2.
    auto col = [&](int c) { return Vector3(float(m[c * 4]), float(m[c * 4 + 1]), float(m[c * 4 + 2])); };
    const Vector3 t = col(3);
    Vector3 x = col(0), y = col(1), z = col(2);
    const float sx = x.magnitude(), sy = y.magnitude(), sz = z.magnitude();
    const float tf[3] = {t.x, t.y, t.z};
    n.position = Pos(tf);
    n.scale = Vector3(sx, sy, sz);
    // An axis of length zero would mean dividing by zero, so such a node keeps the rotation it had
    // on entry.
    if (sx > 0 && sy > 0 && sz > 0)
    {
        // Mirrored basis: forward and up of the rotation in engine axes.
        const Vector3 fwd(-z.x / sz, z.y / sz, z.z / sz), up(-y.x / sy, y.y / sy, y.z / sy);
        n.rotation = Quaternion::LookRotation(fwd, up);
    }
}

std::shared_ptr<Material> DefaultMaterial()
{
    // Created on first use and then shared, so changing this material changes each object that
    // fell back to it.
    static std::shared_ptr<Material> m = []
    {
        auto mat = std::make_shared<Material>("Standard");
        mat->name = "Default";
        mat->SetColor(Color(0.8f, 0.8f, 0.8f, 1.0f));
        return mat;
    }();
    return m;
}

GlbModel Build(const tinygltf::Model& m, const GlbImportSettings& settings, const GlbLimits& limits)
{
    // The steps build on each other: meshes check material numbers, nodes check mesh numbers, and
    // clips need the paths of placed nodes. An invalid reference throws, so a half-built model is
    // not returned.
    GlbModel out;
    if (m.nodes.size() > limits.maxNodes)
        Refuse(std::to_string(m.nodes.size()) + " nós (demais)");

    // Images and materials.
    std::vector<std::shared_ptr<Texture2D>> images(m.images.size());
    // When switched off, out.materials stays empty and the mesh parts store -1, which MakeNodes
    // replaces with the default material.
    if (settings.importMaterials)
    {
        for (std::size_t i = 0; i < m.images.size(); ++i)
        {
            const tinygltf::Image& img = m.images[i];
            // Makes sure the pixel data has exactly the size the texture is created with: four
            // bytes for each of width * height pixels.
            if (img.width <= 0 || img.height <= 0 || img.component != 4 || img.bits != 8 ||
                img.image.size() != static_cast<std::size_t>(img.width) * static_cast<std::size_t>(img.height) * 4)
                Refuse("imagem " + std::to_string(i) + " sem pixels");
            auto tex = std::make_shared<Texture2D>(img.width, img.height);
            tex->name = img.name;
            tex->LoadRawTextureData(img.image);
            images[i] = tex;
        }
        for (std::size_t i = 0; i < m.materials.size(); ++i)
        {
            const tinygltf::Material& src = m.materials[i];
            auto mat = std::make_shared<Material>("Standard");
            mat->name = src.name.empty() ? "Material" + std::to_string(i) : src.name;
            const auto& f = src.pbrMetallicRoughness.baseColorFactor;
            if (f.size() == 4)
                mat->SetColor(Color(float(f[0]), float(f[1]), float(f[2]), float(f[3])));
            const auto& e = src.emissiveFactor;
            // Set in either case; without three emissive values the colour is black, so the
            // material gives off no light.
            mat->SetColor("_EmissionColor",
                          e.size() == 3 ? Color(float(e[0]), float(e[1]), float(e[2]), 1.0f) : Color(0, 0, 0, 1));
            const int texIndex = src.pbrMetallicRoughness.baseColorTexture.index;
            if (texIndex >= 0)
            {
                if (static_cast<std::size_t>(texIndex) >= m.textures.size())
                    Refuse("material " + std::to_string(i) + " com textura inexistente");
                // A material names a texture and the texture names an image, so there are two
                // numbers to check. A texture with no image leaves the material with its colour
                // alone.
                const int source = m.textures[static_cast<std::size_t>(texIndex)].source;
                if (source >= 0)
                {
                    if (static_cast<std::size_t>(source) >= images.size())
                        Refuse("textura " + std::to_string(texIndex) + " com imagem inexistente");
                    mat->SetMainTexture(images[static_cast<std::size_t>(source)]);
                }
            }
            out.materials.push_back(mat);
        }
    }

    // Meshes: one sub-mesh per triangle primitive.
    std::size_t totalVertices = 0, totalIndices = 0;
    for (std::size_t mi = 0; mi < m.meshes.size(); ++mi)
    {
        const tinygltf::Mesh& src = m.meshes[mi];
        std::vector<Vector3> vertices, normals;
        std::vector<Vector2> uv;
        std::vector<std::vector<int>> subs;
        GlbModel::MeshPart part;
        bool anyNormals = false, anyUv = false;
        for (const tinygltf::Primitive& p : src.primitives)
        {
            // -1 means the file gave no mode, which stands for triangles. Points, lines, strips
            // and fans are skipped, so a mesh can end up with no sub-mesh data.
            if (p.mode != -1 && p.mode != TINYGLTF_MODE_TRIANGLES)
                continue;
            auto pos = p.attributes.find("POSITION");
            if (pos == p.attributes.end())
                Refuse("malha " + std::to_string(mi) + " sem posições");
            std::vector<float> ps = Floats(m, pos->second, 3, limits);
            const std::size_t count = ps.size() / 3;
            // Counted over the whole file, so many small meshes cannot get round the limit.
            totalVertices += count;
            if (totalVertices > limits.maxVertices)
                Refuse("vértices demais");
            // The primitives of a mesh share one vertex array, and this is where the current one
            // begins. If the first has 24 vertices, index 0 of the second becomes 24 when base is
            // added below.
            const std::size_t base = vertices.size();
            for (std::size_t i = 0; i < count; ++i)
                vertices.push_back(Pos(&ps[i * 3]));
            std::vector<float> ns, ts;
            if (auto n = p.attributes.find("NORMAL"); n != p.attributes.end())
            {
                ns = Floats(m, n->second, 3, limits);
                if (ns.size() != ps.size())
                    Refuse("malha " + std::to_string(mi) + ": normais e posições em números diferentes");
                anyNormals = true;
            }
            if (auto t = p.attributes.find("TEXCOORD_0"); t != p.attributes.end())
            {
                ts = Floats(m, t->second, 2, limits);
                if (ts.size() / 2 != count)
                    Refuse("malha " + std::to_string(mi) + ": coordenadas e posições em números diferentes");
                anyUv = true;
            }
            // Keeps normals and uv as long as vertices: a primitive without them gets up vectors
            // or zero coordinates, so those of a later primitive still line up.
            normals.resize(base);
            uv.resize(base);
            for (std::size_t i = 0; i < count; ++i)
            {
                normals.push_back(ns.empty() ? Vector3::up() : Pos(&ns[i * 3]));
                // The file counts v from the top and the engine from the bottom: 0.25 becomes
                // 0.75.
                uv.push_back(ts.empty() ? Vector2() : Vector2(ts[i * 2], 1.0f - ts[i * 2 + 1]));
            }
            std::vector<int> tri;
            // Without an index list the vertices form triangles in the order they come: 0-1-2,
            // 3-4-5 and so on.
            if (p.indices >= 0)
                tri = Indices(m, p.indices, count, limits);
            else
                for (std::size_t i = 0; i < count; ++i)
                    tri.push_back(static_cast<int>(i));
            if (tri.size() % 3 != 0)
                Refuse("malha " + std::to_string(mi) + ": índices fora de trios");
            totalIndices += tri.size();
            if (totalIndices > limits.maxIndices)
                Refuse("índices demais");
            // Checked before the shift, so that index plus base still fits in an int.
            if (base + count > static_cast<std::size_t>(INT32_MAX))
                Refuse("vértices demais");
            for (int& t : tri)
                t += static_cast<int>(base);
            subs.push_back(std::move(tri));
            if (p.material >= 0 && static_cast<std::size_t>(p.material) >= m.materials.size())
                Refuse("malha " + std::to_string(mi) + " com material inexistente");
            // One entry per sub-mesh in the same order, as the renderer pairs them by position. -1
            // stands for the default material.
            part.materials.push_back(settings.importMaterials ? p.material : -1);
        }
        auto mesh = std::make_shared<Mesh>();
        mesh->name = src.name.empty() ? "Mesh" + std::to_string(mi) : src.name;
        mesh->SetVertices(std::move(vertices));
        if (anyUv)
            mesh->SetUV(std::move(uv));
        // At least one sub-mesh even when no triangles were read.
        mesh->SetSubMeshCount(std::max<int>(1, static_cast<int>(subs.size())));
        for (std::size_t s = 0; s < subs.size(); ++s)
            mesh->SetTriangles(std::move(subs[s]), static_cast<int>(s));
        // Normals are computed only when no primitive brought any, and that needs the triangles
        // set just before.
        if (anyNormals)
            mesh->SetNormals(std::move(normals));
        else
            mesh->RecalculateNormals();
        mesh->RecalculateBounds();
        part.mesh = mesh;
        out.meshes.push_back(std::move(part));
    }

    // Nodes: a forest (one parent at most, no cycles).
    std::vector<int> parent(m.nodes.size(), -1);
    out.nodes.resize(m.nodes.size());
    for (std::size_t i = 0; i < m.nodes.size(); ++i)
    {
        const tinygltf::Node& src = m.nodes[i];
        GlbModel::Node& n = out.nodes[i];
        n.name = src.name.empty() ? "Node" + std::to_string(i) : src.name;
        if (src.mesh >= 0 && static_cast<std::size_t>(src.mesh) >= m.meshes.size())
            Refuse("nó " + std::to_string(i) + " com malha inexistente");
        n.mesh = src.mesh;
        // A full matrix takes precedence over separate translation, rotation and scale. Parts that
        // are absent keep the node's defaults.
        if (src.matrix.size() == 16)
            FromMatrix(src.matrix, n);
        else
        {
            if (src.translation.size() == 3)
            {
                const float t[3] = {float(src.translation[0]), float(src.translation[1]), float(src.translation[2])};
                n.position = Pos(t);
            }
            if (src.rotation.size() == 4)
            {
                const float r[4] = {float(src.rotation[0]), float(src.rotation[1]), float(src.rotation[2]),
                                    float(src.rotation[3])};
                n.rotation = Rot(r).normalized();
            }
            // Scale needs no mirroring, as it stretches along the axes without a direction.
            if (src.scale.size() == 3)
                n.scale = Vector3(float(src.scale[0]), float(src.scale[1]), float(src.scale[2]));
        }
        for (int c : src.children)
        {
            if (c < 0 || static_cast<std::size_t>(c) >= m.nodes.size())
                Refuse("nó " + std::to_string(i) + " com filho inexistente");
            // A second parent, or a node listed as its own child, is refused. This keeps the
            // upward walk below to a single line of parents.
            if (parent[static_cast<std::size_t>(c)] != -1 || static_cast<std::size_t>(c) == i)
                Refuse("nó " + std::to_string(c) + " com mais de um pai");
            parent[static_cast<std::size_t>(c)] = static_cast<int>(i);
            n.children.push_back(c);
        }
    }
    // Walks up from each node. Among three nodes a walk takes at most two steps, so more steps
    // than there are nodes means it is going round in a loop. The walks further down rely on this
    // to end.
    for (std::size_t i = 0; i < parent.size(); ++i)
    {
        std::size_t steps = 0;
        for (int p = parent[i]; p != -1; p = parent[static_cast<std::size_t>(p)])
            if (++steps > parent.size())
                Refuse("nós em ciclo");
    }
    // Without a default the first scene is used. If the file has no scenes, the nodes without a
    // parent become the roots.
    const int sceneIndex = m.defaultScene >= 0 ? m.defaultScene : 0;
    if (!m.scenes.empty())
    {
        if (static_cast<std::size_t>(sceneIndex) >= m.scenes.size())
            Refuse("cena padrão inexistente");
        for (int r : m.scenes[static_cast<std::size_t>(sceneIndex)].nodes)
        {
            // A scene root with a parent would be created twice, once on its own and once as a
            // child.
            if (r < 0 || static_cast<std::size_t>(r) >= m.nodes.size() || parent[static_cast<std::size_t>(r)] != -1)
                Refuse("raiz de cena inválida");
            if (std::find(out.roots.begin(), out.roots.end(), r) != out.roots.end())
                Refuse("raiz de cena repetida");
            out.roots.push_back(r);
        }
    }
    else
        for (std::size_t i = 0; i < parent.size(); ++i)
            if (parent[i] == -1)
                out.roots.push_back(static_cast<int>(i));

    // Where each placed node sits: child indices from the model's root object.
    std::vector<std::vector<int>> paths(m.nodes.size());
    // Stays false for nodes the chosen scene does not reach; they get no object, so their curves
    // are dropped below.
    std::vector<bool> placed(m.nodes.size(), false);
    std::vector<int> stack;
    for (std::size_t r = 0; r < out.roots.size(); ++r)
    {
        // Starts with the root's place among the roots, because those become children of the
        // object InstantiateGlb creates. The second child of the first root gets {0, 1}.
        paths[static_cast<std::size_t>(out.roots[r])] = {static_cast<int>(r)};
        stack.push_back(out.roots[r]);
    }
    while (!stack.empty())
    {
        const int n = stack.back();
        stack.pop_back();
        placed[static_cast<std::size_t>(n)] = true;
        const auto& kids = out.nodes[static_cast<std::size_t>(n)].children;
        for (std::size_t c = 0; c < kids.size(); ++c)
        {
            paths[static_cast<std::size_t>(kids[c])] = paths[static_cast<std::size_t>(n)];
            paths[static_cast<std::size_t>(kids[c])].push_back(static_cast<int>(c));
            if (paths[static_cast<std::size_t>(kids[c])].size() > kMaxDepth)
                Refuse("nós aninhados fundo demais");
            stack.push_back(kids[c]);
        }
    }

    // Clips: node curves; names unique, as clips are added by name.
    if (settings.importAnimations)
    {
        std::set<std::string> names;
        for (std::size_t ai = 0; ai < m.animations.size(); ++ai)
        {
            const tinygltf::Animation& src = m.animations[ai];
            auto clip = std::make_shared<AnimationClip>();
            std::string name = src.name.empty() ? "Clip" + std::to_string(ai) : src.name;
            // A repeated name gets the first free number: three clips called Walk become Walk,
            // Walk_2 and Walk_3. Otherwise a later clip would replace the earlier one in
            // Animation::AddClip.
            for (int k = 2; names.count(name); ++k)
                name = (src.name.empty() ? "Clip" + std::to_string(ai) : src.name) + "_" + std::to_string(k);
            names.insert(name);
            clip->name = name;
            for (const tinygltf::AnimationChannel& ch : src.channels)
            {
                if (ch.sampler < 0 || static_cast<std::size_t>(ch.sampler) >= src.samplers.size())
                    Refuse("animação " + std::to_string(ai) + " com amostrador inexistente");
                if (ch.target_node < 0 || static_cast<std::size_t>(ch.target_node) >= m.nodes.size())
                    Refuse("animação " + std::to_string(ai) + " com nó inexistente");
                AnimationCurve3 curve;
                const int comps = ch.target_path == "rotation" ? 4 : 3;
                // Other channels, such as morph weights, are passed over without an error.
                if (ch.target_path == "translation")
                    curve.property = AnimationCurve3::Property::Translation;
                else if (ch.target_path == "rotation")
                    curve.property = AnimationCurve3::Property::Rotation;
                else if (ch.target_path == "scale")
                    curve.property = AnimationCurve3::Property::Scale;
                else
                    continue;
                const tinygltf::AnimationSampler& s = src.samplers[static_cast<std::size_t>(ch.sampler)];
                // Access refuses empty accessors, so there is at least one key, and times.back()
                // below is valid.
                curve.times = Floats(m, s.input, 1, limits);
                std::vector<float> values = Floats(m, s.output, comps, limits);
                const bool cubic = s.interpolation == "CUBICSPLINE";
                const std::size_t keys = curve.times.size();
                // A cubic key stores three values for each output: ten translation keys need 10 *
                // 3 * 3 = 90 numbers, a linear curve just 30.
                if (values.size() != keys * static_cast<std::size_t>(comps) * (cubic ? 3 : 1))
                    Refuse("animação " + std::to_string(ai) + ": chaves e valores em números diferentes");
                // Equal neighbours are allowed. Ascending order is what the binary search in the
                // clip sampling depends on.
                for (std::size_t k = 1; k < keys; ++k)
                    if (curve.times[k] < curve.times[k - 1])
                        Refuse("animação " + std::to_string(ai) + " com tempos fora de ordem");
                for (std::size_t k = 0; k < keys; ++k)
                {
                    // A cubic key holds in-tangent, value, out-tangent: the value alone is kept.
                    const float* v = &values[(cubic ? k * 3 + 1 : k) * static_cast<std::size_t>(comps)];
                    if (curve.property == AnimationCurve3::Property::Rotation)
                        curve.rotations.push_back(Rot(v).normalized());
                    else if (curve.property == AnimationCurve3::Property::Translation)
                        curve.vectors.push_back(Pos(v));
                    else
                        curve.vectors.push_back(Vector3(v[0], v[1], v[2]));
                }
                // Comes after the checks, so broken data is refused even for a node outside the
                // scene.
                if (!placed[static_cast<std::size_t>(ch.target_node)])
                    continue;
                curve.path = paths[static_cast<std::size_t>(ch.target_node)];
                // The clip lasts as long as its longest curve; shorter ones hold their last key.
                clip->length = std::max(clip->length, curve.times.back());
                clip->curves.push_back(std::move(curve));
            }
            out.clips.push_back(clip);
        }
    }
    return out;
}

void MakeNodes(const GlbModel& model, Transform* root)
{
    // Depth first, parents before children, children in file order; no recursion on a file's depth.
    std::vector<std::pair<int, Transform*>> stack;
    // Pushed in reverse because the stack hands back the last entry first, so objects are created
    // in file order. Clip paths are child numbers in that order: another order would animate the
    // wrong nodes.
    for (auto it = model.roots.rbegin(); it != model.roots.rend(); ++it)
        stack.emplace_back(*it, root);
    while (!stack.empty())
    {
        auto [index, parent] = stack.back();
        stack.pop_back();
        const GlbModel::Node& n = model.nodes[static_cast<std::size_t>(index)];
        GameObject* go = GameObject::Create(n.name, parent);
        Transform* t = go->transform();
        t->SetLocalPosition(n.position);
        t->SetLocalRotation(n.rotation);
        t->SetLocalScale(n.scale);
        if (n.mesh >= 0)
        {
            const GlbModel::MeshPart& part = model.meshes[static_cast<std::size_t>(n.mesh)];
            // Nodes that use the same mesh share one Mesh object, so editing it through one of
            // them alters the others too.
            go->AddComponent<MeshFilter>()->SetMesh(part.mesh);
            auto* r = go->AddComponent<MeshRenderer>();
            r->sharedMaterials.clear();
            for (int mi : part.materials)
                r->sharedMaterials.push_back(mi >= 0 && static_cast<std::size_t>(mi) < model.materials.size()
                                                 ? model.materials[static_cast<std::size_t>(mi)]
                                                 : DefaultMaterial());
            // A mesh whose primitives were all skipped has no entries, yet its renderer still gets
            // one material.
            if (r->sharedMaterials.empty())
                r->sharedMaterials.push_back(DefaultMaterial());
        }
        for (auto c = n.children.rbegin(); c != n.children.rend(); ++c)
            stack.emplace_back(*c, t);
    }
}
} // namespace

std::optional<GlbModel> ReadGlb(std::span<const std::uint8_t> bytes, std::string& error,
                                const GlbImportSettings& settings, const GlbLimits& limits)
{
    // Returns a model or, for a Refusal or a standard exception, nullopt with error filled in. On
    // success error is left as it was, so callers should test the result and not the text.
    try
    {
        std::string_view json;
        std::size_t binSize = 0;
        // Both checks must come before the parser, which would otherwise follow sizes and offsets
        // that nobody has compared with the file.
        CheckContainer(bytes, json, binSize, limits);
        CheckJson(json, binSize);

        tinygltf::TinyGLTF loader;
        loader.SetFsCallbacks({&NoFileExists, &NoExpand, &NoRead, &NoWrite, nullptr});
        // Must live until loading ends, because the image callback receives its address.
        ImageBudget budget;
        budget.limits = &limits;
        loader.SetImageLoader(&LoadImageChecked, &budget);
        tinygltf::Model model;
        std::string err, warn;
        // The cast loses nothing: CheckContainer has matched the size against a 32-bit header
        // field.
        if (!loader.LoadBinaryFromMemory(&model, &err, &warn, bytes.data(), static_cast<unsigned>(bytes.size()), ""))
        {
            // The image message names the cause exactly, so it goes first. Otherwise the first
            // line of the parser's text is used, or a fixed sentence if there is none.
            if (!budget.error.empty())
                Refuse(budget.error);
            while (!err.empty() && (err.back() == '\n' || err.back() == '\r'))
                err.pop_back();
            Refuse(err.empty() ? "o leitor recusou o arquivo" : err.substr(0, err.find('\n')));
        }
        return Build(model, settings, limits);
    }
    catch (const Refusal& r)
    {
        error = "Modelo .glb recusado: " + r.text;
    }
    catch (const std::exception& e)
    {
        error = std::string("Modelo .glb recusado: ") + e.what();
    }
    return std::nullopt;
}

GameObject* InstantiateGlb(const GlbModel& model, const std::string& name, Transform* parent)
{
    // The extra object on top is the one clip paths start from, so an Animation has to sit on it.
    // The same model can be instantiated repeatedly, with the copies sharing meshes and materials.
    GameObject* root = GameObject::Create(name, parent);
    MakeNodes(model, root->transform());
    return root;
}

GameObject* ImportGlb(std::span<const std::uint8_t> bytes, const std::string& name, std::string& error,
                      std::vector<std::shared_ptr<AnimationClip>>* clips, const GlbImportSettings& settings,
                      const GlbLimits& limits)
{
    // On failure this returns null with the reason in error, and clips is left untouched.
    auto model = ReadGlb(bytes, error, settings, limits);
    if (!model)
        return nullptr;
    // The clips are only handed out: the caller has to add them to an Animation for them to play.
    if (clips)
        *clips = model->clips;
    return InstantiateGlb(*model, name, nullptr);
}
} // namespace engine
