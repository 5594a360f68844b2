/*
 * Plays the GPS screen in loaded scenes, from the survey to the drawn line, and checks what a
 * player would see. Each of the three tests starts a survey, steps frames until serviceRunning()
 * turns false, and then reads the analyzer's field table. A field id from that table becomes
 * selectedFieldID, and the panel lays the line into a LineRenderer, whose positions or pixels are
 * checked against the field's known place in the world.
 */
#include <gtest/gtest.h>

#include "DefaultMap.h"
#include "app/GameTypes.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/RenderModule.h"
#include "engine/testing/Harness.h"
#include "engine/ui/Text.h"
#include "gps/FarmGPSBytes.h"
#include "gps/GPSLinesBytes.h"
#include "gps/TerrainAnalyzer.h"
#include "gps/TerrainAnalyzerBytes.h"
#include "terrain/MapTerrain.h"
#include "terrain/SplatMapManager.h"
#include "tests/support/MapSession.h"
#include "tests/support/Screenshot.h"

using namespace engine;
using gpstest::FieldAt;

namespace
{
// The true lets the lookup reach objects that are switched off: GPSScreen is found below while its
// activeSelf() is still false.
GameObject* Find(const std::string& path) { return SceneManager::GetActiveScene()->FindByPath(path, true); }

struct Snapshot
{
    int count;
    std::vector<Vector2> centres;
};

Snapshot Of(const gps::FieldTable& t)
{
    Snapshot s{t.count(), {}};
    for (const gps::Field& f : t.fields)
        s.centres.push_back(f.center);
    return s;
}

// Turns off the cameras that exist at the time of the call. One created or switched on afterwards
// is untouched, so this has to run before the shot camera is made.
void HideCameras()
{
    for (Camera* c : Camera::allCameras())
        c->SetEnabled(false);
}
} // namespace

// The farmer opens the GPS from the hud, buys a survey, picks field 1, widens the margin and the spacing and
// gets a zig-zag over it; the kept data finds the same fields.
TEST(GpsMap, TheDefaultMapsFieldsAreFoundNumberedAndLinedFromTheScreen)
{
    RegisterGameTypes();
    engine::testing::Harness h;
    ASSERT_TRUE(h.LoadScene("Duver Odov"));
    MapSession s(h);
    s.Wait(0.5f);
    GameObject* screen = Find("/GPSUI/GPSScreen");
    ASSERT_NE(screen, nullptr);
    EXPECT_FALSE(screen->activeSelf());
    s.Click(Find("/GPSUI/GPSButton"));
    ASSERT_TRUE(screen->activeSelf());

    auto* panel = Find("/GPS")->GetComponent<FarmGPSBytes>();
    auto* analyzer = Find("/GPS")->GetComponent<TerrainAnalyzerBytes>();
    s.Click(Find("/GPSUI/GPSScreen/Comprar"));
    ASSERT_TRUE(s.Until([&] { return !panel->serviceRunning(); }, 30.0f));
    EXPECT_TRUE(h.LogContains("GPS Service finalized!"));
    const gps::FieldTable& t = analyzer->fields;
    // Field 1 covers x 40..140 and z −60..40, so (90, −10) is its centre. Fields are looked up by
    // place because their numbers depend on the scan order.
    const gps::Field* f1 = FieldAt(t, 90, -10);
    const gps::Field* f2 = FieldAt(t, 115, -170);
    const gps::Field* f3 = FieldAt(t, -200, 50);
    ASSERT_TRUE(f1 && f2 && f3) << t.count() << " fields";
    // The size check that follows allows 102.4 × 4 × 2 ≈ 819 pixels around 102.4² ≈ 10486, which
    // is a rim two pixels wide along the four sides.
    EXPECT_NE(f1->id, f2->id);
    // 100 × 100 m at 1.024 pixels a metre, less the blended edge.
    EXPECT_NEAR(static_cast<double>(f1->count), 102.4 * 102.4, 102.4 * 4 * 2.0);
    std::vector<GameObject*> buttons;
    for (Transform* c : Find("/GPSUI/GPSScreen/Mapa")->transform()->children())
        if (c->gameObject()->activeSelf())
            buttons.push_back(c->gameObject());
    EXPECT_EQ(static_cast<int>(buttons.size()), t.count());

    // One press on margin and two on spacing give 6 and 7, so both start at 5 and move by 1. They
    // are set before the field is picked, so the first line is already laid with them.
    s.Click(Find("/GPSUI/GPSScreen/MargemMais"));
    s.Click(Find("/GPSUI/GPSScreen/EspacoMais"));
    s.Click(Find("/GPSUI/GPSScreen/EspacoMais"));
    EXPECT_EQ(Find("/GPSUI/GPSScreen/MargemValor")->GetComponent<Text>()->text, "6");
    EXPECT_EQ(Find("/GPSUI/GPSScreen/EspacoValor")->GetComponent<Text>()->text, "7");
    GameObject* button1 = Find("/GPSUI/GPSScreen/Mapa/Campo " + std::to_string(f1->id));
    ASSERT_NE(button1, nullptr);
    s.Click(button1);
    EXPECT_EQ(panel->selectedFieldID, f1->id);
    LineRenderer* line = Find("/GPS/Linha GPS")->GetComponent<LineRenderer>();
    ASSERT_GT(line->positionCount(), 50);
    MapTerrain* ground = FindObjectOfType<MapTerrain>(true);
    ASSERT_NE(ground, nullptr);
    for (const Vector3& p : line->positions)
    {
        // Six pixels in from the field's edge (about 5.9 m), on the ground.
        EXPECT_GT(p.x, 44.0f);
        // The field's x 40..140 less 5.9 m a side leaves about 45.9..134.1; the limits 44 and 136
        // give nearly 2 m of slack for the blended edge.
        EXPECT_LT(p.x, 136.0f);
        EXPECT_GT(p.z, -56.0f);
        EXPECT_LT(p.z, 36.0f);
        EXPECT_NEAR(p.y, ground->SampleHeight(p) + 0.25f, 0.02f) << "a quarter metre over the ground";
    }

    // t refers to the analyzer's live table, which the next run fills again; without this copy the
    // table would be compared with itself.
    const Snapshot bought = Of(t);
    s.Click(Find("/GPSUI/GPSScreen/UsarDados"));
    ASSERT_TRUE(s.Until([&] { return !panel->serviceRunning(); }, 30.0f));
    const Snapshot kept = Of(analyzer->fields);
    EXPECT_EQ(kept.count, bought.count);
    EXPECT_EQ(kept.centres, bought.centres);
}

// The cached variant in the small scene that switches it on: field 1 is pure blue on the splat texture.
TEST(GpsMap, TheCachedVariantFindsTheBlueFieldOfTheDefaultMap)
{
    RegisterGameTypes();
    engine::testing::Harness h;
    ASSERT_TRUE(h.LoadScene("Teste GPS Cache"));
    h.StepSeconds(0.5f);
    GameObject* active = Find("/GPS Cache Ativo");
    ASSERT_NE(active, nullptr);
    EXPECT_FALSE(Find("/GPS Cache")->activeSelf());
    auto* panel = active->GetComponent<FarmGPS>();
    auto* analyzer = active->GetComponent<TerrainAnalyzer>();
    panel->SetSplat(true);
    ASSERT_GE(h.StepUntil([&] { return !panel->serviceRunning(); }), 0);
    EXPECT_TRUE(h.LogContains("Campos salvos em: "));
    ASSERT_GE(analyzer->fields.count(), 1);
    // Setting the id draws nothing by itself; LoadLinesOnSelectedField reads it and lays the line.
    panel->selectedFieldID = analyzer->fields.fields[0].id;
    panel->LoadLinesOnSelectedField();
    LineRenderer* line = active->transform()->Find("Linha GPS")->gameObject()->GetComponent<LineRenderer>();
    ASSERT_GT(line->positionCount(), 0);
    // Field 1 (x 40..140, z −60..40) holds the line, wherever the splat texture's resolution puts its pixels.
    for (const Vector3& p : line->positions)
    {
        EXPECT_GT(p.x, 40.0f);
        EXPECT_LT(p.x, 140.0f);
        EXPECT_GT(p.z, -60.0f);
        EXPECT_LT(p.z, 40.0f);
    }
}

// Pictures: the GPS screen with its numbered buttons, and the line on field 1 seen from above (camera view,
// width 1).
TEST(GpsMap, ScreenshotsOfTheNumberedMapAndTheLineOnItsField)
{
    RegisterGameTypes();
    engine::testing::Harness h(testsupport::DrawingHarness());
    auto* render = h.runtime().GetModule<RenderModule>();
    ASSERT_TRUE(render && render->hasGpu()) << "no OpenGL context on SDL_VIDEODRIVER=offscreen";
    ASSERT_TRUE(h.LoadScene("Duver Odov"));
    HideCameras();
    h.Step();
    auto* panel = Find("/GPS")->GetComponent<FarmGPSBytes>();
    auto* analyzer = Find("/GPS")->GetComponent<TerrainAnalyzerBytes>();
    panel->ToggleScreen();
    panel->SetSplat(true);
    ASSERT_GE(h.StepUntil([&] { return !panel->serviceRunning(); }), 0);
    const gps::Field* f1 = FieldAt(analyzer->fields, 90, -10);
    ASSERT_NE(f1, nullptr);

    GameObject* shotObject = GameObject::Create("Shot Camera");
    auto* cam = shotObject->AddComponent<Camera>();
    cam->depth = 10.0f;
    cam->fieldOfView = 50.0f;
    cam->farClipPlane = 1500.0f;
    // The camera stands 85 m back from the field's centre and 60 m up, so it looks down at about
    // 35° with the field in the middle of the picture.
    shotObject->transform()->SetPosition({90.0f, 60.0f, -95.0f});
    shotObject->transform()->LookAt({90.0f, 0.0f, -10.0f});
    h.Step(2);
    Texture2D shot;
    ASSERT_TRUE(testsupport::Photograph(h, "gps_numbered_map.png", shot));
    // A field button is drawn in its yellow over the map.
    GameObject* b1 = Find("/GPSUI/GPSScreen/Mapa/Campo " + std::to_string(f1->id));
    ASSERT_NE(b1, nullptr);
    Vector2 c = UiDriver::CenterOf(b1);
    Color at = testsupport::MeanAround(shot, {c.x + 9.0f, c.y, 0.0f}, 1);
    EXPECT_GT(at.r, 0.7f);
    EXPECT_GT(at.g, 0.6f);
    EXPECT_LT(at.b, 0.4f);

    panel->selectedFieldID = f1->id;
    panel->ToggleGPSSplatView(); // the camera's view: the line 1 m wide
    LineRenderer* line = Find("/GPS/Linha GPS")->GetComponent<LineRenderer>();
    // The toggle goes back and forth between widths 1 and 0.01, so this makes sure it landed on
    // the wide one before orange pixels are counted.
    ASSERT_EQ(line->startWidth, 1.0f);
    panel->LoadLinesOnSelectedField();
    ASSERT_GT(line->positionCount(), 50);
    // The screen closes first: its yellow buttons could pass the orange test below, where green
    // from 0.3 to 0.8 overlaps theirs.
    panel->ToggleScreen();
    // The toggle switched the GPS camera's object on after HideCameras ran, so its camera is
    // turned off here to leave the picture to the shot camera.
    Find("/GPS/Camera GPS")->GetComponent<Camera>()->SetEnabled(false);
    h.Step(2);
    ASSERT_TRUE(testsupport::Photograph(h, "gps_line_on_field.png", shot));
    // The orange line crosses the middle of the picture, over the field.
    int orange = 0;
    for (int y = shot.height() / 4; y < shot.height() * 3 / 4; ++y)
        for (int x = shot.width() / 4; x < shot.width() * 3 / 4; ++x)
        {
            Color p = shot.GetPixel(x, y);
            orange += p.r > 0.8f && p.g > 0.3f && p.g < 0.8f && p.b < 0.25f ? 1 : 0;
        }
    EXPECT_GT(orange, 500);
}
