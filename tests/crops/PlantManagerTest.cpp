/*
 * Checks PlantManager's splat picture, its saved plant list and its choice of plants to draw. The
 * fixture builds a small scene around one manager with a known default picture, steps it once, and
 * the tests then compare what it holds, saves and loads. Files are written below the persistent
 * data path, so a test can put broken bytes exactly where the manager will read them. The
 * visibility test calls a static method and needs nothing from the scene.
 */
#include "crops/PlantManager.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/render/Camera.h"
#include "engine/storage/Paths.h"
#include "engine/testing/Harness.h"

using namespace engine;

namespace
{
class PlantManagerTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        h.NewScene("Mapa");
        Scene* scene = h.scene();
        // The manager's fields are filled while the batch is open, so size, picture and material
        // are in place before the batch closes and the first step runs. Set later, the 64-pixel
        // square would not be what the tests find.
        scene->OpenBatch();
        pm = GameObject::Create("Plants")->AddComponent<PlantManager>();
        pm->textureSize = 64;
        auto base = std::make_shared<Texture2D>(32, 32);
        base->Fill(Color(0.2f, 0.6f, 0.1f));
        base->SetPixel(0, 0, Color(1, 0, 0));
        pm->defaultSplatMap = base;
        pm->currentMaterial = std::make_shared<Material>();
        scene->CloseBatch();
        h.Step();
    }
    std::string Full(const std::string& file) { return Paths::persistentDataPath() + "/" + file; }
    void Write(const std::string& file, const std::vector<std::uint8_t>& bytes)
    {
        // An output stream does not create missing folders, so without this the write would fail
        // silently.
        std::filesystem::create_directories(std::filesystem::path(Full(file)).parent_path());
        // The stream is a temporary: it closes at the end of the statement, so the bytes are on
        // disk before the next load.
        std::ofstream(Full(file), std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }

    engine::testing::Harness h;
    PlantManager* pm = nullptr;
};
} // namespace

TEST_F(PlantManagerTest, TheSplatTextureStartsFromTheMapsPictureScaledIntoItsSquare)
{
    ASSERT_TRUE(pm->splatMap);
    EXPECT_EQ(pm->splatMap->width(), 64);
    EXPECT_EQ(pm->currentMaterial->mainTexture(), pm->splatMap);
    // Pixel (40, 40) lies outside the 32 x 32 source, so its green can only come from scaling, not
    // from a plain copy.
    Color c = pm->splatMap->GetPixel(40, 40);
    EXPECT_NEAR(c.g, 0.6f, 0.01f);
}

TEST_F(PlantManagerTest, TheSavedPictureComesBackTheRightWayUpAndABrokenOneIsRefused)
{
    // Row 60 of 64 would land on row 3 if the picture were flipped, so a blue pixel found at row
    // 60 proves the orientation.
    pm->splatMap->SetPixel(5, 60, Color(0, 0, 1));
    ASSERT_TRUE(pm->SaveSplatMapLocal(true));
    auto loaded = pm->LoadSplatMapLocal();
    ASSERT_TRUE(loaded);
    EXPECT_EQ(Rgba8::FromColor(loaded->GetPixel(5, 60)), Rgba8(0, 0, 255));
    EXPECT_EQ(Rgba8::FromColor(loaded->GetPixel(5, 5)), Rgba8::FromColor(pm->splatMap->GetPixel(5, 5)));

    Write(pm->SplatFile(), {1, 2, 3, 4});
    // Compares pointers: a refused file yields the default picture object itself, not a copy.
    EXPECT_EQ(pm->LoadSplatMapLocal(), pm->defaultSplatMap);
    EXPECT_TRUE(h.LogContains("is not a picture"));
}

TEST_F(PlantManagerTest, TheLegacyListSavesLoadsAndRefusesAGarbledFileLeavingTheListAlone)
{
    PlantData p;
    p.plantName = "Soja";
    p.curStage = 6;
    p.plantSize = {1, 1, 1};
    pm->plantDatas = {p, p};
    pm->StartCoroutine(pm->SavePlantData());
    // Saving is spread over frames, so the log is checked after two steps; the load below is
    // checked with no step between.
    h.Step(2);
    ASSERT_TRUE(h.LogContains("Plant data saved."));
    pm->plantDatas.clear();
    pm->StartCoroutine(pm->LoadPlantData());
    ASSERT_EQ(pm->plantDatas.size(), 2u);
    EXPECT_EQ(pm->plantDatas[0].curStage, 6);

    Write(pm->PlantDataFile(), {0, 1, 0, 0, 0, 255});
    pm->StartCoroutine(pm->LoadPlantData());
    // The two entries are those of the good load above; a failed load must neither clear nor
    // extend them.
    EXPECT_EQ(pm->plantDatas.size(), 2u);
    EXPECT_TRUE(h.LogContains("the plant list is unchanged"));
}

TEST_F(PlantManagerTest, LegacyPlantsAreChosenByViewDistanceAndStage)
{
    // A camera at the origin looking along +z.
    Matrix4x4 vp = Matrix4x4::Perspective(60, 1, 0.3f, 1000) * Matrix4x4::View({0, 0, 0}, Quaternion::identity());
    Frustum f = Frustum::FromMatrix(vp);
    auto plant = [](int stage, bool weed, Vector3 at)
    {
        PlantData p;
        p.curStage = stage;
        p.hasWeed = weed;
        p.plantSize = {1, 1, 1};
        p.plantPosition = {at.x, at.y, at.z};
        return p;
    };
    // With a limit of 50, the plant at z = 60 is too far. The one at z = -0.5 is 0.8 behind the
    // near plane at 0.3 and counts, while the one at z = -5 is 5.3 behind and does not. The last
    // plant counts twice, as stage 7 and as a weed.
    std::vector<PlantData> plants = {plant(3, false, {0, 0, 10}),    plant(-1, true, {0, 0, 10}),
                                     plant(16, true, {0, 0, 10}),    plant(5, false, {0, 0, 60}),
                                     plant(5, false, {0, 0, -0.5f}), plant(5, false, {0, 0, -5}),
                                     plant(7, true, {1, 0, 12})};
    PlantManager::VisiblePlants v;
    PlantManager::SelectVisiblePlants(plants, f, {0, 0, 0}, 50, v);
    EXPECT_EQ(v.stages[3].size(), 1u);
    EXPECT_EQ(v.stages[5].size(), 1u) << "a metre behind a plane still counts; farther ones do not";
    EXPECT_EQ(v.stages[7].size(), 1u);
    EXPECT_EQ(v.weeds.size(), 2u) << "a stalk shows only its weeds; a sown plant nothing";
}
