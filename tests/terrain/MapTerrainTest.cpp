/*
 * Loads the map "Duver Odov" and holds the terrain component to what is drawn: ray casts,
 * SampleHeight and a brute-force search of the chunk triangles must give the same ground height.
 * The fixture's tests run headless and get the terrain through LoadMap, which loads the scene and
 * runs one frame before the lookup. The screenshot tests build their own GPU harness instead, step
 * the scene, capture a picture and judge it by the colour of its rows and columns.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <optional>

#include "app/GameTypes.h"
#include "core/WeatherManager.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/render/FrameBuilder.h"
#include "engine/render/RenderModule.h"
#include "engine/runtime/Screen.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Layers.h"
#include "engine/testing/Harness.h"
#include "player/PlayerController.h"
#include "terrain/MapTerrain.h"

using namespace engine;

namespace
{
MapTerrain* FindTerrain()
{
    GameObject* go = GameObject::Find("Terrain");
    return go ? go->GetComponent<MapTerrain>() : nullptr;
}

// The height of the drawn chunk triangles under (x, z), found by testing every triangle: independent of the
// terrain's own sampling.
std::optional<float> DrawnHeight(const MapTerrain& terrain, float x, float z)
{
    // Chunks are tried in order and the first triangle that covers the point gives the result. On
    // a seam two chunks can both qualify, so the answer is unambiguous only while their edges meet
    // at the same height.
    for (const MeshRenderer* chunk : terrain.chunks())
    {
        const Mesh* mesh = chunk->drawMesh();
        Bounds b = chunk->bounds();
        // The 1 cm margin keeps a point on a chunk's border from being rejected by both neighbours
        // through rounding.
        if (x < b.min().x - 0.01f || x > b.max().x + 0.01f || z < b.min().z - 0.01f || z > b.max().z + 0.01f)
            continue;
        const Matrix4x4 m = chunk->transform()->localToWorldMatrix();
        const auto& v = mesh->vertices();
        const auto& t = mesh->GetTriangles(0);
        for (std::size_t i = 0; i + 2 < t.size(); i += 3)
        {
            Vector3 a = m.MultiplyPoint3x4(v[t[i]]), b2 = m.MultiplyPoint3x4(v[t[i + 1]]),
                    c = m.MultiplyPoint3x4(v[t[i + 2]]);
            // Twice the signed area of the triangle as seen from above. The weights below are
            // divided by it, so its sign cancels and either winding works.
            float d = (b2.z - c.z) * (a.x - c.x) + (c.x - b2.x) * (a.z - c.z);
            // A triangle seen edge-on from above covers no ground, and dividing by its area would
            // give meaningless weights.
            if (std::fabs(d) < 1e-9f)
                continue;
            // Barycentric weights in the xz plane. With a = (0, 0), b2 = (0, 4), c = (4, 0) and
            // the point (1, 1), d is -16 and the weights come out as 0.5, 0.25 and 0.25.
            float w0 = ((b2.z - c.z) * (x - c.x) + (c.x - b2.x) * (z - c.z)) / d;
            float w1 = ((c.z - a.z) * (x - c.x) + (a.x - c.x) * (z - c.z)) / d;
            float w2 = 1.0f - w0 - w1;
            // The point is inside when no weight is negative. The small tolerance accepts points
            // on a shared edge, which rounding could otherwise push out of both triangles.
            if (w0 >= -1e-5f && w1 >= -1e-5f && w2 >= -1e-5f)
                return w0 * a.y + w1 * b2.y + w2 * c.y;
        }
    }
    return std::nullopt;
}

class MapTerrainTest : public ::testing::Test
{
  protected:
    void SetUp() override { RegisterGameTypes(); }
    /// The default map, loaded headless; null when it has no terrain.
    MapTerrain* LoadMap()
    {
        // A scene that fails to load also gives null, so a caller has to assert the result before
        // using it.
        if (!harness.LoadScene("Duver Odov"))
            return nullptr;
        harness.Step(1);
        return FindTerrain();
    }
    engine::testing::Harness harness;
};
} // namespace

TEST_F(MapTerrainTest, ARayCastDownAnywhereHitsTheDrawnHeightAndReturnsItsTextureCoordinate)
{
    MapTerrain* terrain = LoadMap();
    ASSERT_NE(terrain, nullptr);
    EXPECT_EQ(terrain->gameObject()->layer, Layers::NameToLayer("Terrain"));
    Bounds map = terrain->bounds();
    EXPECT_NEAR(map.size().x, 1000.0f, 1e-3f);
    EXPECT_NEAR(map.size().z, 1000.0f, 1e-3f);
    auto* collider = terrain->GetComponent<MeshCollider>();
    ASSERT_NE(collider, nullptr);

    const LayerMask ground = LayerMask::GetMask({"Terrain"});
    // On a map 1000 m a side the steps below give 27 columns of 24 points, 648 in all, so the
    // count checked at the end proves that the loops really ran.
    int tested = 0;
    float highest = 0.0f;
    // An irregular spread over the whole map, edges included.
    for (float x = map.min().x + 0.3f; x <= map.max().x; x += 37.3f)
        for (float z = map.min().z + 0.7f; z <= map.max().z; z += 41.9f)
        {
            RayHit hit;
            // The ray starts at 200 m and is 400 m long, so it finds ground between y = 200 and y
            // = -200. A miss ends the test, because the checks below read the hit.
            ASSERT_TRUE(Physics::Raycast({x, 200.0f, z}, Vector3::down(), hit, 400.0f, ground)) << x << ", " << z;
            // One collider answers for the whole map, although the drawing is split into chunks.
            EXPECT_EQ(hit.collider, collider);
            std::optional<float> drawn = DrawnHeight(*terrain, x, z);
            ASSERT_TRUE(drawn.has_value()) << x << ", " << z;
            EXPECT_NEAR(hit.point.y, *drawn, 2e-3f) << x << ", " << z;
            EXPECT_NEAR(terrain->SampleHeight({x, 0, z}), *drawn, 2e-3f);
            // u = 1 at the smallest x, v = 1 at the smallest z.
            EXPECT_NEAR(hit.textureCoord.x, (map.max().x - x) / map.size().x, 1e-3f) << x << ", " << z;
            // A point 100 m short of the largest z on a 1000 m side has v = 100 / 1000 = 0.1.
            EXPECT_NEAR(hit.textureCoord.y, (map.max().z - z) / map.size().z, 1e-3f) << x << ", " << z;
            highest = std::max(highest, hit.point.y);
            ++tested;
        }
    EXPECT_GT(tested, 500);
    // Perfectly level ground would pass the comparisons above, so some point has to rise above 5
    // m.
    EXPECT_GT(highest, 5.0f) << "the map has relief";
}

// Heights 4 m apart along z must differ by 0.4 m. The 16 steps from 148 to 212 thus climb 6.4 m,
// measured at three places across the road.
TEST_F(MapTerrainTest, TheRoadOverTheHillClimbsAtTenPercent)
{
    MapTerrain* terrain = LoadMap();
    ASSERT_NE(terrain, nullptr);
    // The documented climb: the road at x = -14 from z = 148 up to z = 212, and level across the road.
    for (float z = 148.0f; z < 212.0f; z += 4.0f)
        for (float x : {-16.5f, -14.0f, -11.5f})
            EXPECT_NEAR(terrain->SampleHeight({x, 0, z + 4.0f}) - terrain->SampleHeight({x, 0, z}), 0.4f, 2e-3f)
                << x << ", " << z;
    EXPECT_NEAR(terrain->SampleHeight({-14, 0, 250}), 8.0f, 1e-3f);
}

TEST_F(MapTerrainTest, MapObjectsStandOnTheGround)
{
    MapTerrain* terrain = LoadMap();
    ASSERT_NE(terrain, nullptr);
    int checked = 0;
    for (Renderer* r : Renderer::All())
    {
        GameObject* go = r->gameObject();
        // Children are skipped because their place follows from their parent. The terrain itself
        // and renderers without a mesh have nothing to compare.
        if (go->transform()->parent() || go == terrain->gameObject() || !r->drawMesh())
            continue;
        Bounds b = r->bounds();
        if (b.min().y > 0.5f)
            continue; // not standing on the ground (rails, roofs)
        // The five points are the centre and the four corners of the footprint. Their y values
        // differ, yet each must sample the same ground height, so an object on a slope steeper
        // than the 5 cm tolerance allows is reported.
        for (Vector3 p :
             {b.center, b.min(), b.max(), Vector3(b.min().x, 0, b.max().z), Vector3(b.max().x, 0, b.min().z)})
            EXPECT_NEAR(terrain->SampleHeight(p), b.min().y, 0.05f) << go->name() << " at " << p.x << ", " << p.z;
        ++checked;
    }
    // Guards against a pass in which the filters above skipped everything.
    EXPECT_GT(checked, 20);
}

TEST_F(MapTerrainTest, ChunksOutOfViewAreCulled)
{
    MapTerrain* terrain = LoadMap();
    ASSERT_NE(terrain, nullptr);
    ASSERT_EQ(terrain->chunks().size(), 100u);
    Camera* cam = Camera::main();
    ASSERT_NE(cam, nullptr);
    // Build is given the chunks alone, so the counts below are not mixed with other map objects.
    std::vector<Renderer*> chunks(terrain->chunks().begin(), terrain->chunks().end());
    // The builder is called directly and fills a draw list, which lets culling be tested without a
    // GPU.
    FrameBuilder builder;
    DrawList list;
    builder.Build(*cam, chunks, {}, list);
    EXPECT_GT(list.renderersVisible, 0);
    EXPECT_GT(list.renderersCulled, 30) << "chunks behind the camera are not drawn";
    EXPECT_FALSE(terrain->GetComponent<MeshRenderer>()->enabled()) << "the whole mesh is never drawn itself";
}

// A terrain created in a new scene with no data assigned still has to produce a surface at y = 0
// that rays can hit.
TEST_F(MapTerrainTest, MissingTerrainDataGivesLevelGroundAndAWarning)
{
    harness.NewScene();
    GameObject::Create("Ground")->AddComponent<MapTerrain>();
    harness.Step(1);
    EXPECT_TRUE(harness.LogContains("terrain data '' not found"));
    RayHit hit;
    ASSERT_TRUE(Physics::Raycast({3, 10, -7}, Vector3::down(), hit));
    EXPECT_NEAR(hit.point.y, 0.0f, 1e-4f);
}

namespace
{
using engine::testing::HarnessOptions;

std::shared_ptr<Texture2D> Shoot(engine::testing::Harness& h, const std::string& name)
{
    // Two frames run before the capture, so that a camera moved just before the call is drawn from
    // its new place.
    h.Step(2);
    return h.Screenshot(name);
}

// Covers rows y0 up to but not including y1, and takes one column in four. The range must not be
// empty, because the sum is divided by the number of samples; 30 rows of a 640 pixel picture give
// 4800.
Color Average(const Texture& t, int y0, int y1)
{
    Color sum(0, 0, 0, 0);
    int n = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = 0; x < t.width(); x += 4, ++n)
            sum = sum + t.GetPixel(x, y);
    return sum * (1.0f / static_cast<float>(n));
}

// Blue must lead red, which rules out grey and white, and must be bright enough to rule out dark
// bluish shade. (0.5, 0.7, 0.9) counts as sky, (0.8, 0.8, 0.8) does not.
bool IsSky(const Color& c) { return c.b > c.r + 0.12f && c.b > 0.45f; }

// The first row from the top of one column that is not sky (row 0 is the bottom of the picture).
int SkyLine(const Texture& t, int x)
{
    for (int y = t.height() - 1; y >= 0; --y)
        if (!IsSky(t.GetPixel(x, y)))
            return y;
    // The whole column is sky; -1 sorts below any real row in the comparisons.
    return -1;
}
} // namespace

TEST(MapTerrainScreenshotTest, DefaultMapScreenshotShowsSkyAboveAndGroundBelow)
{
    RegisterGameTypes();
    engine::testing::Harness h(HarnessOptions::Gpu());
    auto* render = h.runtime().GetModule<RenderModule>();
    ASSERT_TRUE(render && render->hasGpu()) << "no OpenGL context on SDL_VIDEODRIVER=offscreen";
    ASSERT_TRUE(h.LoadScene("Duver Odov"));
    h.Step(3);
    EXPECT_GT(render->lastFrameStats().renderersVisible, 10);
    auto shot = Shoot(h, "default_map.png");
    ASSERT_TRUE(shot);
    ASSERT_EQ(shot->width(), 640);
    // Rows count from the bottom, so 330 to 359 lie high in the picture and 0 to 29 at its lower
    // edge.
    Color sky = Average(*shot, 330, 360);
    Color ground = Average(*shot, 0, 30);
    EXPECT_GT(sky.b, sky.r + 0.15f) << "top rows should be blue sky";
    EXPECT_GT(ground.g, ground.b + 0.05f) << "bottom rows should be lit green ground";
    std::vector<Rgba8> px = shot->GetPixels32();
    int differing = 0;
    // Counts the pixels that differ from the bottom left one; more than half must.
    for (const Rgba8& p : px)
        differing += p != px[0];
    EXPECT_GT(differing, static_cast<int>(px.size()) / 2) << "the picture is one flat colour";
}

TEST(MapTerrainScreenshotTest, TheHillRisesAboveTheHorizonSeenFromItsFoot)
{
    RegisterGameTypes();
    engine::testing::Harness h(HarnessOptions::Gpu());
    auto* render = h.runtime().GetModule<RenderModule>();
    ASSERT_TRUE(render && render->hasGpu()) << "no OpenGL context on SDL_VIDEODRIVER=offscreen";
    ASSERT_TRUE(h.LoadScene("Duver Odov"));
    h.Step(2);
    // Noon on a fixed day keeps the light the same from run to run, which matters because SkyLine
    // recognises the sky by its colour. RefreshClock comes after the fields are set.
    if (WeatherManager* wm = WeatherManager::Instance.get())
    {
        wm->hour = 12;
        wm->minutes = 0;
        wm->currentDay = 0;
        wm->RefreshClock();
    }
    Camera* cam = Camera::main();
    ASSERT_NE(cam, nullptr);
    // The main camera is the farmer's eyes; he stands still while the test aims it.
    if (auto* farmer = FindObjectOfType<PlayerController>())
        farmer->SetEnabled(false);
    // From the top of the hill, looking down the road toward the farm.
    MapTerrain* terrain = FindTerrain();
    ASSERT_NE(terrain, nullptr);
    Vector3 top(-14, terrain->SampleHeight({-14, 0, 224}) + 1.8f, 224);
    // The yaw of 180 degrees faces toward smaller z, back down the road, and the pitch of 12 tilts
    // the view downward.
    cam->transform()->SetPositionAndRotation(top, Quaternion::Euler(12, 180, 0));
    ASSERT_TRUE(Shoot(h, "from_the_hill.png"));

    // From the flat land before the hill, looking straight at it: the hill stands above the horizon in the
    // middle of the picture, not at its sides.
    cam->transform()->SetPositionAndRotation({-14, 1.7f, 128}, Quaternion::Euler(0, 0, 0));
    auto foot = Shoot(h, "hill_from_its_foot.png");
    ASSERT_TRUE(foot);
    // A higher row means the land reaches further up the picture. If the left column ends at row
    // 180, the middle one must reach at least 193.
    int middle = SkyLine(*foot, foot->width() / 2);
    int left = SkyLine(*foot, 8), right = SkyLine(*foot, foot->width() - 8);
    EXPECT_GT(middle, left + 12) << "middle " << middle << ", left " << left;
    EXPECT_GT(middle, right + 12) << "middle " << middle << ", right " << right;
}
