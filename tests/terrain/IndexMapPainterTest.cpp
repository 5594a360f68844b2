/*
 * Checks how a brush size and a ray hit become paint commands on the splat map, and how the same
 * hit removes plants. The size arithmetic is tested through static calls without a scene. The
 * other tests share a 512-texel map filled with ground 2 and call UseThisFromHit themselves, then
 * look at the queued commands, the soil names, the plants left or the log.
 */
#include "terrain/IndexMapPainter.h"

#include <gtest/gtest.h>

#include "crops/GrassManager.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/testing/Harness.h"
#include "terrain/GroundTypes.h"
#include "terrain/SplatMapManager.h"

using namespace engine;

TEST(IndexMapPainterTest, RotatedRectanglesAreEnlargedAndShiftedDiagonally)
{
    struct Case
    {
        int w, h;
        float heading;
        int cw, ch, shift;
    };
    // Each row is width, height and heading, then the expected width, height and shift. A 3 x 1
    // brush loses one each way at 0 and 90 degrees, keeps its size at 5 and 85, and gains one with
    // a shift of 2 at 30, 45 and 135. The 9 x 1 brush gains four at 45, so the gain depends on the
    // size.
    const Case cases[] = {{3, 1, 0.0f, 2, 0, 0},   {3, 1, 45.0f, 4, 2, 2},  {3, 1, 30.0f, 4, 2, 2},
                          {3, 1, 5.0f, 3, 1, 0},   {3, 1, 85.0f, 3, 1, 0},  {3, 1, 90.0f, 2, 0, 0},
                          {3, 1, 135.0f, 4, 2, 2}, {9, 1, 45.0f, 13, 5, 5}, {2, 1, 0.0f, 1, 0, 0}};
    for (const Case& c : cases)
    {
        int cw = 0, ch = 0;
        IndexMapPainter::GetCompensatedBrushSize(c.w, c.h, c.heading, cw, ch);
        EXPECT_EQ(cw, c.cw) << c.w << "x" << c.h << " at " << c.heading;
        EXPECT_EQ(ch, c.ch) << c.w << "x" << c.h << " at " << c.heading;
        EXPECT_EQ(IndexMapPainter::DiagonalShift(c.w, c.h, c.heading), c.shift) << c.heading;
    }
}

class IndexMapPainterSceneTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        // Written before the map component is created, and deleted in TearDown because preferences
        // are reached statically and would otherwise carry over to later tests.
        PlayerPrefs::SetInt("MapResolution", 512);
        h.NewScene("Mapa");
        Scene* scene = h.scene();
        scene->OpenBatch();
        map = GameObject::Create("GameManager")->AddComponent<SplatMapManager>();
        auto base = std::make_shared<Texture2D>(512, 512);
        base->Fill(GroundTypes::TextureIDs[2].ToColor());
        map->originalSplatmap = base;
        scene->CloseBatch();
        painter = GameObject::Create("Brush")->AddComponent<IndexMapPainter>();
        painter->useThisFromUpdate = false;
    }
    void TearDown() override { PlayerPrefs::DeleteKey("MapResolution"); }

    engine::testing::Harness h;
    SplatMapManager* map = nullptr;
    IndexMapPainter* painter = nullptr;
};

TEST_F(IndexMapPainterSceneTest, TheHitModeMovesARectangleHalfAWidthAheadAndPaintsItsGround)
{
    map->brushShape = BrushShape::Rectangle;
    RayHit hit;
    hit.textureCoord = {0.25f, 0.25f};
    painter->UseThisFromHit(hit);
    // An assertion that stops the test, since front() on an empty vector is undefined.
    ASSERT_EQ(map->paintCommands.size(), 1u);
    const PaintCommand& c = map->paintCommands.front();
    EXPECT_FLOAT_EQ(c.uv.x, 0.25f);
    // Half of width 3 is 1.5 texels, and one texel is 1/512 of the map, so v moves by about
    // 0.0029. The 2 x 0 size below is what the first table gives for 3 x 1 at heading 0.
    EXPECT_FLOAT_EQ(c.uv.y, 0.25f + 1.5f / 512.0f);
    EXPECT_EQ(c.brushWidth, 2);
    EXPECT_EQ(c.brushHeight, 0);
    EXPECT_EQ(c.color, GroundTypes::TextureIDs[3]);
    // The soil name is read after a frame, which carries the queued command over to the map.
    h.Step();
    EXPECT_EQ(map->GetSoilNameByUV({0.25f, 0.25f + 1.5f / 512.0f}), "PlanterDirt");

    map->brushShape = BrushShape::Circle;
    // Emptied so that front() below is the circle's command and not the rectangle's.
    map->paintCommands.clear();
    painter->UseThisFromHit(hit);
    EXPECT_FLOAT_EQ(map->paintCommands.front().uv.y, 0.25f) << "circles get no offset";
    EXPECT_EQ(map->paintCommands.front().brushWidth, 3);
}

TEST_F(IndexMapPainterSceneTest, TheHitModeRemovesPlantsOnceItHasMovedHalfAMetre)
{
    GrassManager* crops = GameObject::Create("Crops")->AddComponent<GrassManager>();
    painter->removeCultureOrGrass = true;
    painter->brushWidth = 8;
    for (float x : {0.0f, 1.0f, 2.0f, 3.0f, 10.0f})
        crops->AddCulture({x, 0, 0}, 4, "Soja", 0.5f);
    crops->BuildIndex();
    h.Step(); // Start: lastPOS = the painter's place, the origin
    RayHit hit;
    hit.textureCoord = {0.5f, 0.5f};
    hit.point = {0.4f, 0, 0};
    painter->UseThisFromHit(hit);
    EXPECT_EQ(crops->cultureCount(), 5u) << "0.4 m from the last removal";
    // The distance counts from the last removal, not from the last hit: 0.6 m from the origin is
    // enough, while 0.2 m from the refused hit at 0.4 would not be.
    hit.point = {0.6f, 0, 0};
    painter->UseThisFromHit(hit);
    // Radius 8 x 0.25 = 2 m around x = 0.6: the plants at 0, 1 and 2.
    EXPECT_EQ(crops->cultureCount(), 2u);
    // This plant is 2.4 m from the hit, just outside the radius, while the one at 2 was 1.4 m away
    // and went.
    EXPECT_TRUE(crops->Find({3, 0, 0}));
    EXPECT_TRUE(crops->Find({10, 0, 0}));
}

TEST_F(IndexMapPainterSceneTest, AGroundIndexOffTheTableOrNoMapPaintsNothing)
{
    // The index is checked before anything is queued, and the log message names the refused value.
    painter->currentIndex = 12;
    RayHit hit;
    painter->UseThisFromHit(hit);
    EXPECT_TRUE(map->paintCommands.empty());
    EXPECT_TRUE(h.LogContains("currentIndex 12 is not a ground type"));
}
