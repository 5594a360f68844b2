/*
 * Tests how the ground index map is chosen, painted, queried and stored. The manager starts from
 * the saved file when its length fits, otherwise from the authored texture, and brings either to
 * the side set in PlayerPrefs. Paint requests wait in a queue until the manager's frame, and
 * saving runs as a coroutine, so the tests step the harness before they look at results. Files are
 * written before Make, which is when loading happens.
 */
#include "terrain/SplatMapManager.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"
#include "engine/storage/Paths.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/testing/Harness.h"
#include "engine/ui/Toast.h"
#include "terrain/GroundTypes.h"

using namespace engine;

namespace
{
std::vector<std::uint8_t> ReadAll(const std::string& path)
{
    // A missing file reads as an empty vector, so a save that wrote nothing shows up as a failed
    // comparison.
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteAll(const std::string& path, const std::vector<std::uint8_t>& bytes)
{
    // The stream does not create folders, so they must exist before it opens.
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    // The temporary stream closes at the end of this statement, so the bytes are on file before a
    // manager reads them.
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

class SplatMapManagerTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        // Set before any manager is made, because the side is applied while the map loads.
        PlayerPrefs::SetInt("MapResolution", 512);
        h.NewScene("Mapa");
    }
    // PlayerPrefs is shared beyond this fixture, so the key is removed again.
    void TearDown() override { PlayerPrefs::DeleteKey("MapResolution"); }

    /// A manager over a 1000 x 1000 m terrain whose authored map is grass with a field in the low corner.
    SplatMapManager* Make(bool withBase = true)
    {
        Scene* scene = h.scene();
        scene->OpenBatch();
        GameObject* ground = GameObject::Create("Terrain");
        ground->AddComponent<MeshFilter>()->sharedMesh = MeshPrimitives::Plane({1000, 1000});
        auto* renderer = ground->AddComponent<MeshRenderer>();
        GameObject* go = GameObject::Create("GameManager");
        auto* m = go->AddComponent<SplatMapManager>();
        m->terrain = renderer;
        if (withBase)
        {
            // The base is 256 texels a side, not the configured 512, so loading it has to resize.
            // The field fills 64 of 256 texels on both axes, which makes it u and v below 0.25.
            auto base = std::make_shared<Texture2D>(256, 256);
            base->Fill(GroundTypes::TextureIDs[0].ToColor());
            for (int y = 0; y < 64; ++y)
                for (int x = 0; x < 64; ++x)
                    base->SetPixel(x, y, GroundTypes::TextureIDs[2].ToColor());
            m->originalSplatmap = base;
        }
        scene->CloseBatch();
        return m;
    }
    std::string SavedPath() { return Paths::MapFolder("Mapa") + "indexMap_saved.bytes"; }

    engine::testing::Harness h;
};
} // namespace

TEST_F(SplatMapManagerTest, WithoutASavedFileTheAuthoredMapIsResizedToTheConfiguredSide)
{
    SplatMapManager* m = Make();
    ASSERT_TRUE(m->indexMapTexture);
    EXPECT_EQ(m->indexMapTexture->width(), 512);
    EXPECT_EQ(m->GetSoilNameByUV({0.05f, 0.05f}), "FieldDirt");
    EXPECT_EQ(m->GetSoilNameByUV({0.9f, 0.9f}), "Grass1");
    EXPECT_TRUE(h.LogContains("Textura local não encontrada. Usando textura base."));
}

// Painting and querying with no texture must do no harm, and the query answers with the text
// "Null".
TEST_F(SplatMapManagerTest, WithoutAnyMapEveryQueryReadsNull)
{
    SplatMapManager* m = Make(false);
    EXPECT_FALSE(m->indexMapTexture);
    EXPECT_TRUE(h.LogContains("Material não contém uma textura válida em _SplatMap!"));
    m->RequestPaint({0.5f, 0.5f}, GroundTypes::TextureIDs[3], 3, 3, 0);
    h.Step();
    EXPECT_EQ(m->GetSoilNameByUV({0.5f, 0.5f}), "Null");
}

TEST_F(SplatMapManagerTest, PaintsChangeTheGroundByUvAndByWorldPositionWithOneUploadPerFrame)
{
    SplatMapManager* m = Make();
    // World x = 400, z = 400 lies near u = 0.1, v = 0.1 on a map that runs opposite to the world.
    Vector2 uv = m->WorldToUV({400, 0, 400});
    // The terrain spans -500 to 500, so u = (500 - 400) / 1000 = 0.1, and v follows in the same
    // way from z.
    EXPECT_NEAR(uv.x, 0.1f, 1e-5f);
    EXPECT_NEAR(uv.y, 0.1f, 1e-5f);
    EXPECT_EQ(m->GetSoilNameByUV(uv), "FieldDirt");
    m->RequestPaint(uv, GroundTypes::TextureIDs[4], 5, 5, 0);
    m->RequestPaint({0.9f, 0.9f}, GroundTypes::TextureIDs[11], 5, 5, 0);
    EXPECT_EQ(m->GetSoilNameByUV(uv), "FieldDirt") << "nothing is painted before the manager's frame";
    h.Step();
    EXPECT_EQ(m->GetSoilNameByUV(m->WorldToUV({400, 0, 400})), "PlowDirt");
    EXPECT_EQ(m->GetSoilNameByUV({0.9f, 0.9f}), "Asphalt");
    // Two requests were painted in that frame, yet the texture was uploaded once.
    EXPECT_EQ(m->uploads(), 1);
    h.Step();
    EXPECT_EQ(m->uploads(), 1) << "an empty queue uploads nothing";
}

TEST_F(SplatMapManagerTest, SaveAndLoadKeepTheRawTexelsByteForByte)
{
    SplatMapManager* m = Make();
    m->RequestPaint({0.3f, 0.7f}, GroundTypes::TextureIDs[7], 9, 3, 0);
    h.Step();
    // Taken after the paint and before the save, as the reference for both the file and the
    // reloaded map.
    auto before = m->indexMapTexture->GetRawTextureData();
    m->StartCoroutine(m->SaveTextureToBytes());
    h.Step(2);
    EXPECT_EQ(Toast::current(), "Terreno salvo com sucesso!");
    EXPECT_EQ(ReadAll(SavedPath()), before);

    // A new scene of the same name leads to the same file, so the second manager has to get the
    // painted texels from there.
    h.NewScene("Mapa");
    SplatMapManager* again = Make();
    EXPECT_EQ(again->indexMapTexture->GetRawTextureData(), before);
    EXPECT_TRUE(h.LogContains("Textura carregada com sucesso (512x512)."));
}

TEST_F(SplatMapManagerTest, AThreeByteFileStaysThreeBytesPerTexel)
{
    // The length alone tells the format: 512 * 512 * 3 bytes is RGB24 at the configured side.
    // Saving must not widen it to four bytes per texel.
    std::vector<std::uint8_t> rgb(512 * 512 * 3, 0);
    for (std::size_t i = 0; i < rgb.size(); i += 3)
        rgb[i + 2] = 255; // FieldDirt
    WriteAll(SavedPath(), rgb);
    SplatMapManager* m = Make();
    EXPECT_EQ(m->indexMapTexture->format(), TextureFormat::RGB24);
    EXPECT_EQ(m->GetSoilNameByUV({0.5f, 0.5f}), "FieldDirt");
    m->StartCoroutine(m->SaveTextureToBytes());
    h.Step(2);
    EXPECT_EQ(ReadAll(SavedPath()), rgb);
}

TEST_F(SplatMapManagerTest, AFileOfAnotherOfferedSideIsResizedAndAnyOtherLengthRefused)
{
    // These 4194304 bytes fit neither format at side 512, but they fit RGBA32 at 1024, so the file
    // is accepted and scaled down.
    std::vector<std::uint8_t> big(1024 * 1024 * 4, 255); // NormalDirt at side 1024
    WriteAll(SavedPath(), big);
    SplatMapManager* m = Make();
    EXPECT_EQ(m->indexMapTexture->width(), 512);
    EXPECT_EQ(m->GetSoilNameByUV({0.5f, 0.5f}), "NormalDirt");
    EXPECT_TRUE(h.LogContains("Textura redimensionada para 512x512"));

    WriteAll(SavedPath(), std::vector<std::uint8_t>(1000, 7));
    // Clears the messages of the first half, so the check below can be met only by the second
    // load.
    h.ClearLog();
    h.NewScene("Mapa");
    SplatMapManager* refused = Make();
    // The two lengths are 512 * 512 times 3 and times 4.
    EXPECT_TRUE(h.LogContains("Esperado: 786432 (RGB24) ou 1048576 (RGBA32), recebido: 1000"));
    EXPECT_EQ(refused->GetSoilNameByUV({0.9f, 0.9f}), "Grass1") << "the authored map is used";
}
