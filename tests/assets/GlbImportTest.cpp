/*
 * Checks the reading of .glb models by building small files in memory, passing them to ReadGlb and
 * looking at the model, the scene objects made from it or the refusal text. Split takes a
 * well-formed file apart, an edit changes some values, and Join writes the container again with
 * fresh lengths, so a refusal comes from the edit and not from stale sizes. Damage to the
 * container itself is done directly on the bytes, since Join would write it correctly again. Tests
 * that instantiate a model open a scene in a Harness first.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <functional>

#include <nlohmann/json.hpp>

#include "engine/assets/AnimationClip.h"
#include "engine/assets/GlbImport.h"
#include "engine/assets/GlbWriter.h"
#include "engine/render/Renderer.h"
#include "engine/scene/GameObject.h"
#include "engine/testing/Harness.h"
#include "menus/ModModels.h"

using namespace engine;

namespace
{
using Bytes = std::vector<std::uint8_t>;

// A .glb taken apart into its JSON and its binary chunk, and put back together.
struct Parts
{
    nlohmann::json json;
    Bytes bin;
};

// Copies instead of casting, because the address need not be aligned. The caller must make sure
// that 4 bytes follow at. The result is in the host's byte order, so it matches the file on
// little-endian machines.
std::uint32_t U32(const Bytes& b, std::size_t at)
{
    std::uint32_t v = 0;
    std::memcpy(&v, b.data() + at, 4);
    return v;
}

// Expects a well-formed file: 12 header bytes, then an 8-byte chunk head, so the JSON text starts
// at 20. With a JSON length of 100, the binary chunk's length is at 120 and its data at 128.
// Without a second chunk, bin stays empty.
Parts Split(const Bytes& glb)
{
    Parts p;
    const std::uint32_t jl = U32(glb, 12);
    p.json = nlohmann::json::parse(std::string(glb.begin() + 20, glb.begin() + 20 + jl));
    if (glb.size() > 20 + jl)
    {
        const std::uint32_t bl = U32(glb, 20 + jl);
        p.bin.assign(glb.begin() + 28 + jl, glb.begin() + 28 + jl + bl);
    }
    return p;
}

// Pads only the JSON, with spaces that a parser skips. The binary data is written as it is, so an
// edit that lengthens it must keep its size a multiple of 4. An empty bin leaves out the whole
// second chunk.
Bytes Join(const Parts& p)
{
    std::string json = p.json.dump();
    while (json.size() % 4)
        json += ' ';
    Bytes out;
    // Writes the lowest byte first on any host, as the format wants: 2 becomes 02 00 00 00.
    auto u32 = [&](std::uint32_t v)
    {
        for (int i = 0; i < 4; ++i)
            out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
    };
    u32(0x46546C67);
    u32(2);
    // The total counts the file header, both chunk heads and both bodies: 100 bytes of JSON and 40
    // of binary data give 12 + 8 + 100 + 8 + 40 = 168.
    u32(static_cast<std::uint32_t>(12 + 8 + json.size() + (p.bin.empty() ? 0 : 8 + p.bin.size())));
    u32(static_cast<std::uint32_t>(json.size()));
    u32(0x4E4F534A);
    out.insert(out.end(), json.begin(), json.end());
    if (!p.bin.empty())
    {
        u32(static_cast<std::uint32_t>(p.bin.size()));
        u32(0x004E4942);
        out.insert(out.end(), p.bin.begin(), p.bin.end());
    }
    return out;
}

Bytes Edited(const Bytes& good, const std::function<void(Parts&)>& edit)
{
    Parts p = Split(good);
    edit(p);
    return Join(p);
}

// A PNG whose header claims a picture of w x h (its data is not needed for the size check).
Bytes PngHeader(std::uint32_t w, std::uint32_t h)
{
    Bytes b = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A, 0, 0, 0, 13, 'I', 'H', 'D', 'R'};
    // PNG numbers go highest byte first, unlike those of the .glb: 5000 is written as 00 00 13 88.
    for (std::uint32_t v : {w, h})
        for (int i = 3; i >= 0; --i)
            b.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
    // The first five bytes finish the IHDR data, with 8 bits per channel and RGBA. The last four
    // stand where the checksum goes and are left zero, which makes 33 bytes in all.
    for (std::uint8_t x : {8, 6, 0, 0, 0, 0, 0, 0, 0})
        b.push_back(x);
    return b;
}

Bytes OneBox()
{
    GlbWriter w;
    w.AddNode("Caixa", -1, Vector3(1, 2, 3), Quaternion::identity(), Vector3::one(), w.AddBox(Vector3(1, 1, 1)));
    return w.Build();
}

TEST(GlbImport, VehicleModelKeepsNamesTreeMeshesAndClips)
{
    engine::testing::Harness h;
    h.NewScene();
    std::string error;
    auto model = ReadGlb(modmodels::Vehicle(), error);
    ASSERT_TRUE(model) << error;
    GameObject* root = InstantiateGlb(*model, "Trator");
    std::vector<std::string> tops;
    for (Transform* c : root->transform()->children())
        tops.push_back(c->gameObject()->name());
    EXPECT_EQ(tops,
              (std::vector<std::string>{"Body", "WHEELS_VQX", "CENTEROFMASS_VQX", "COLLIDER_VQX", "DRIVERHEAD_VQX",
                                        "STEER_VQX", "LIGHTS_VQX", "GAMECONFIG_VQX", "HOOK_VQX"}));
    Transform* wheels = root->transform()->Find("WHEELS_VQX");
    ASSERT_EQ(wheels->childCount(), 4);
    EXPECT_EQ(wheels->GetChild(0)->gameObject()->name(), "FL|pneu|dianteiro|r=0,40");
    // One renderer on the mesh node itself; the file's x is mirrored into the engine's left-handed axes.
    Transform* fl = wheels->GetChild(0);
    EXPECT_NE(fl->gameObject()->GetComponent<MeshRenderer>(), nullptr);
    EXPECT_EQ(fl->childCount(), 0);
    EXPECT_FLOAT_EQ(fl->localPosition().x, -0.75f);
    EXPECT_FLOAT_EQ(fl->localPosition().z, 1.3f);
    ASSERT_EQ(model->clips.size(), 3u);
    EXPECT_EQ(model->clips[2]->name, "Escape");
    EXPECT_FLOAT_EQ(model->clips[2]->length, 0.5f);
    // The lamps' material brings its emission.
    auto* lamp = root->transform()->Find("LIGHTS_VQX/Farol E")->gameObject()->GetComponent<MeshRenderer>();
    EXPECT_NEAR(lamp->sharedMaterial()->GetColor("_EmissionColor").r, 0.1f, 1e-6f);
}

TEST(GlbImport, ClipPoseFollowsItsNodeByChildIndices)
{
    engine::testing::Harness h;
    h.NewScene();
    std::string error;
    auto model = ReadGlb(modmodels::Vehicle(), error);
    ASSERT_TRUE(model);
    GameObject* root = InstantiateGlb(*model, "Trator");
    Transform* exhaust = root->transform()->Find("Body/Exhaust");
    // The clip is 0.5 s long, so 0.25 s is its middle and the pose checked lies between its ends.
    model->clips[2]->SampleAnimation(*root->transform(), 0.25f);
    EXPECT_NEAR(exhaust->localPosition().y, 2.05f, 1e-5f);
    EXPECT_NEAR(exhaust->localPosition().x, -0.3f, 1e-5f);
}

TEST(GlbImport, UnnamedAndRepeatedNamesAreMadeUsable)
{
    Parts p = Split(OneBox());
    p.json["nodes"][0].erase("name");
    p.json["animations"] = nlohmann::json::array();
    std::string error;
    auto model = ReadGlb(Join(p), error);
    ASSERT_TRUE(model) << error;
    EXPECT_EQ(model->nodes[0].name, "Node0");
    GlbWriter w;
    const int n = w.AddNode("N");
    w.AddClip("Same", n, "translation", {0, 1}, {0, 0, 0, 1, 0, 0});
    auto bytes = w.Build();
    Parts q = Split(bytes);
    // The animation is copied within the JSON, so two clips share one name and one set of keys.
    // The second must come back with a suffix.
    q.json["animations"].push_back(q.json["animations"][0]);
    auto twice = ReadGlb(Join(q), error);
    ASSERT_TRUE(twice) << error;
    EXPECT_EQ(twice->clips[0]->name, "Same");
    EXPECT_EQ(twice->clips[1]->name, "Same_2");
}

TEST(GlbImport, BadFilesAreRefusedWithOneLine)
{
    const Bytes good = OneBox();
    Bytes truncated(good.begin(), good.begin() + 40);
    Bytes badMagic = good;
    badMagic[0] = 'x';
    Bytes version1 = good;
    version1[4] = 1;
    Bytes lengthLies = good;
    lengthLies[8] ^= 0x10;
    Bytes chunkOverrun = good;
    // The JSON chunk now claims at least 0xFFF0 = 65520 bytes, more than this small file has.
    chunkOverrun[12] = 0xF0;
    chunkOverrun[13] = 0xFF;
    Bytes tinyImage = good;
    // The says text is a fragment of the expected reason. It shows that the intended check refused
    // the file and not some other one.
    const struct
    {
        const char* what;
        Bytes bytes;
        const char* says;
    } cases[] = {
        {"truncated", truncated, "cabeçalho diz"},
        {"empty", Bytes{}, "curto demais"},
        {"bad magic", badMagic, "glTF"},
        {"version 1", version1, "versão 1"},
        {"length lies", lengthLies, "cabeçalho diz"},
        {"chunk overrun", chunkOverrun, "passa do fim"},
        {"accessor past its view", Edited(good, [](Parts& p) { p.json["accessors"][0]["byteOffset"] = 64; }),
         "passa da sua vista"},
        {"huge count", Edited(good, [](Parts& p) { p.json["accessors"][0]["count"] = 1000000000; }), "elementos"},
        {"view past its buffer", Edited(good, [](Parts& p) { p.json["bufferViews"][0]["byteLength"] = 1u << 20; }),
         "passa do seu buffer"},
        {"buffer longer than the chunk",
         Edited(good, [](Parts& p) { p.json["buffers"][0]["byteLength"] = p.bin.size() + 4; }), "bloco binário"},
        {"external buffer", Edited(good, [](Parts& p) { p.json["buffers"][0]["uri"] = "/etc/passwd"; }),
         "fora do arquivo"},
        {"stride too small",
         Edited(good,
                [](Parts& p)
                {
                    const int view = p.json["accessors"][0]["bufferView"];
                    p.json["bufferViews"][view]["byteStride"] = 4;
                }),
         "passo menor"},
        {"index past the vertices",
         Edited(good,
                [](Parts& p)
                {
                    const int acc = p.json["meshes"][0]["primitives"][0]["indices"];
                    // glTF lets a view omit byteOffset, which then counts as 0.
                    const std::size_t at =
                        p.json["bufferViews"][p.json["accessors"][acc]["bufferView"].get<int>()].value("byteOffset",
                                                                                                       std::size_t{0});
                    // In little-endian order 999 is E7 03 00 00, so the first index reads as 999
                    // in both 16 and 32 bits.
                    const std::uint32_t big = 999;
                    std::memcpy(p.bin.data() + at, &big, 4);
                }),
         "além dos"},
        {"node its own child", Edited(good, [](Parts& p) { p.json["nodes"][0]["children"] = {0}; }), "pai"},
        {"child out of range", Edited(good, [](Parts& p) { p.json["nodes"][0]["children"] = {7}; }), "inexistente"},
        {"deep json",
         Edited(good, [](Parts& p)
                { p.json["extras"] = nlohmann::json::parse(std::string(300, '[') + std::string(300, ']')); }),
         "JSON"},
        {"huge image",
         Edited(good,
                [](Parts& p)
                {
                    // Only 33 bytes are embedded, though they claim 15 million pixels.
                    const Bytes png = PngHeader(5000, 3000);
                    while (p.bin.size() % 4)
                        p.bin.push_back(0);
                    const std::size_t at = p.bin.size();
                    p.bin.insert(p.bin.end(), png.begin(), png.end());
                    while (p.bin.size() % 4)
                        p.bin.push_back(0);
                    // The buffer must grow with the data, or the new view would pass its end and
                    // the file could be refused for that instead.
                    p.json["buffers"][0]["byteLength"] = p.bin.size();
                    p.json["bufferViews"].push_back({{"buffer", 0}, {"byteOffset", at}, {"byteLength", png.size()}});
                    p.json["images"] = {{{"bufferView", p.json["bufferViews"].size() - 1}, {"mimeType", "image/png"}}};
                }),
         "grande demais"},
    };
    for (const auto& c : cases)
    {
        std::string error;
        EXPECT_FALSE(ReadGlb(c.bytes, error)) << c.what;
        EXPECT_NE(error.find("Modelo .glb recusado"), std::string::npos) << c.what << ": " << error;
        EXPECT_NE(error.find(c.says), std::string::npos) << c.what << ": " << error;
        EXPECT_EQ(error.find('\n'), std::string::npos) << c.what;
    }
    // Taken apart and put back unchanged, the good file still reads: the refusals above come from the edits.
    std::string error;
    EXPECT_TRUE(ReadGlb(Edited(good, [](Parts&) {}), error)) << error;
}

TEST(GlbImport, FilesOverTheCapAreRefusedBeforeReading)
{
    GlbLimits limits;
    // The file itself is valid and longer than 100 bytes, so only the lowered limit can refuse it.
    limits.maxFileBytes = 100;
    std::string error;
    EXPECT_FALSE(ReadGlb(OneBox(), error, {}, limits));
    EXPECT_NE(error.find("grande demais"), std::string::npos) << error;
}
} // namespace
