#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "app/GameTypes.h"
#include "crops/GrassTrampleController.h"
#include "crops/TrampleMask.h"
#include "engine/input/InputModule.h"
#include "engine/math/Mathf.h"
#include "engine/render/Camera.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/RenderModule.h"
#include "engine/runtime/Screen.h"
#include "engine/runtime/Time.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/testing/Harness.h"
#include "player/PlayerController.h"
#include "terrain/MudSystem.h"
#include "vehicles/CarCameraOrbit.h"
#include "vehicles/SimpleSkidmarks.h"
#include "vehicles/SimpleVehicleController.h"
#include "vehicles/VehiclesChanger.h"

using namespace engine;

namespace
{
/// The picture the renderer drew last, read back.
Texture2D Shot(engine::testing::Harness& h, RenderModule* render, const std::string& name)
{
    const std::string file = h.dataDir() + "/" + name;
    EXPECT_TRUE(render->SaveScreenshot(file));
    if (const char* keep = std::getenv("LAVOURA_KEEP_SHOTS"))
        std::filesystem::copy_file(file, std::string(keep) + "/" + name,
                                   std::filesystem::copy_options::overwrite_existing);
    std::ifstream in(file, std::ios::binary);
    std::vector<std::uint8_t> png((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    Texture2D shot;
    EXPECT_TRUE(shot.LoadImage(png));
    return shot;
}

/// Mean brightness of a square of the picture around a screen point.
float Brightness(const Texture& t, Vector3 screen, int half = 4)
{
    float sum = 0.0f;
    int n = 0;
    for (int dy = -half; dy <= half; ++dy)
        for (int dx = -half; dx <= half; ++dx)
        {
            const Color c = t.GetPixel(static_cast<int>(screen.x) + dx, static_cast<int>(screen.y) + dy);
            sum += (c.r + c.g + c.b) / 3.0f;
            ++n;
        }
    return sum / static_cast<float>(n);
}

class LookScreenshotTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        ::setenv("SDL_VIDEODRIVER", "offscreen", 0);
        RegisterGameTypes();
        Screen::width = 800;
        Screen::height = 450;
        QualitySettings::Reset();
        o.headless = false;
    }
    void TearDown() override
    {
        PlayerPrefs::DeleteAll();
        QualitySettings::Reset();
        Screen::width = 1280;
        Screen::height = 720;
    }
    engine::testing::HarnessOptions o;
};

TEST_F(LookScreenshotTest, TracksAndRutsLieAcrossTrampledGrass)
{
    engine::testing::Harness h(o);
    auto* render = h.runtime().GetModule<RenderModule>();
    ASSERT_TRUE(render && render->hasGpu()) << "no OpenGL context on SDL_VIDEODRIVER=offscreen";
    // A sharp picture (the full window, shadows) with the grass drawn near the camera only.
    PlayerPrefs::SetInt("CurrentResolutionIndex", 4);
    PlayerPrefs::SetInt("ShadowQuality", 2);
    PlayerPrefs::SetFloat("ShadowIntensity", 0.7f);
    PlayerPrefs::SetInt("GrassDensity", 3);
    PlayerPrefs::SetInt("GrassDistanceView", 45);
    ASSERT_TRUE(h.LoadScene("Duver Odov"));
    ASSERT_GE(h.StepUntil([] { return VehiclesChanger::Instance && !VehiclesChanger::Instance->vehicles.empty(); }), 0);
    h.StepSeconds(0.6f);
    VehicleStats* tractor = nullptr;
    for (const Ref<VehicleStats>& v : VehiclesChanger::Instance->vehicles)
        if (v && v->prefabName == "Trator_4x2")
            tractor = v.get();
    ASSERT_NE(tractor, nullptr);
    // North of the mud patch, facing south across it.
    tractor->transform()->SetPositionAndRotation({11, 0.9f, -14}, Quaternion::Euler(0, 180, 0));
    h.Step(2);
    // The farmer steps up to its door and gets in.
    auto* input = h.runtime().GetModule<InputModule>();
    const Vector3 door = tractor->enterExitPoints[0]->position();
    Vector3 out = door - tractor->transform()->position();
    out.y = 0.0f;
    GameObject* farmer = GameObject::Find("Player");
    farmer->transform()->SetPosition(door + out.normalized() * 0.6f + Vector3(0, 0.2f, 0));
    h.Step(3);
    input->InjectKey(KeyCode::E, true);
    h.Step(1);
    input->InjectKey(KeyCode::E, false);
    h.Step(1);
    ASSERT_TRUE(VehiclesChanger::Instance->playerInsideVehicle);
    h.StepSeconds(1.2f);
    // Nothing is drawn while it drives (the software renderer is slow); the picture comes at the end.
    std::vector<Camera*> cameras = Camera::allCameras();
    for (Camera* c : cameras)
        c->SetEnabled(false);
    // The high range's second gear (20 km/h): the tyres come out of the mud fast enough to carry it a few
    // metres onto the grass before their next ground reading sheds it, and a hard stop there skids.
    for (KeyCode key : {KeyCode::Alpha1, KeyCode::Alpha5})
    {
        input->InjectKey(key, true);
        h.Step(1);
        input->InjectKey(key, false);
        h.Step(1);
    }
    input->InjectKey(KeyCode::W, true);
    Transform* car = tractor->transform();
    ASSERT_GE(h.StepUntil([&] { return car->position().z < -42.0f; }, 600.0), 0);
    input->InjectKey(KeyCode::W, false);
    input->InjectKey(KeyCode::S, true);
    const double braking = Time::time;
    h.StepSeconds(1.5f);
    input->InjectKey(KeyCode::S, false);

    auto* marks = tractor->GetComponent<SimpleSkidmarks>();
    EXPECT_GT(marks->track().quadCount(), 8u);
    // Quads on the grass south of the patch (its edge at z = -38): some carried out of the mud, some skidded.
    const Vector3 origin = marks->skidObject()->transform()->position();
    int carried = 0, skidded = 0;
    Vector3 onGrass(0, 0, 0); // the middle of the carried quad furthest onto the grass
    for (std::size_t q = 0; q < marks->track().quadCount(); ++q)
    {
        Vector3 middle;
        for (std::size_t k = 0; k < 4; ++k)
            middle += (origin + marks->track().vertices()[q * 4 + k]) * 0.25f;
        if (marks->track().birthTimes()[q] >= braking)
            ++skidded;
        else if (middle.z < -38.5f && ++carried && middle.z < onGrass.z)
            onGrass = middle;
    }
    EXPECT_GE(carried, 2) << "muddy tyres lay tracks onto the grass";
    EXPECT_GE(skidded, 4) << "tyres skidding on the grass lay tracks";
    MudSystem* mud = MudSystem::instance.get();
    float deepest = 0.0f;
    for (std::size_t i = 0; i < mud->vertices().size(); ++i)
        deepest = std::min(deepest, mud->vertices()[i].y - mud->originalVertices()[i].y);
    EXPECT_LT(deepest, -0.02f);

    // The driving camera holds still for the picture.
    if (auto* orbit = FindObjectOfType<CarCameraOrbit>())
        orbit->SetEnabled(false);
    for (Camera* c : cameras)
        c->SetEnabled(true);
    Camera* cam = Camera::main();
    ASSERT_NE(cam, nullptr);
    // Above and behind the stopped tractor, looking back along its skids and its path to the patch.
    cam->transform()->SetPosition(car->position() + Vector3(-8, 10, -9));
    cam->transform()->LookAt({11, 0, -43});
    h.Step(2);
    Texture2D shot = Shot(h, render, "tracks_across_grass.png");
    // In the mud the ruts are darker than the mud beside them; on the grass the pressed path shows the ground.
    const Vector3 rut = cam->WorldToScreenPoint({marks->wheels[0]->transform()->position().x, 0.1f, -33});
    const Vector3 smooth = cam->WorldToScreenPoint({7, 0.12f, -33});
    EXPECT_LT(Brightness(shot, rut, 2), Brightness(shot, smooth, 2)) << "ruts in the mud";
    // Out of the mud a track is darker than the pressed grass between the wheels.
    const Vector3 track = cam->WorldToScreenPoint(onGrass);
    const Vector3 between = cam->WorldToScreenPoint({car->position().x, onGrass.y, onGrass.z});
    EXPECT_LT(Brightness(shot, track, 1), Brightness(shot, between, 1)) << "tracks on the grass";
}

TEST_F(LookScreenshotTest, TheSettingsScreenOpensOverTheMap)
{
    engine::testing::Harness h(o);
    auto* render = h.runtime().GetModule<RenderModule>();
    ASSERT_TRUE(render && render->hasGpu()) << "no OpenGL context on SDL_VIDEODRIVER=offscreen";
    PlayerPrefs::SetInt("GrassDistanceView", 40);
    ASSERT_TRUE(h.LoadScene("Duver Odov"));
    h.StepSeconds(0.7f);
    auto* input = h.runtime().GetModule<InputModule>();
    input->InjectKey(KeyCode::Escape, true);
    h.Step(1);
    input->InjectKey(KeyCode::Escape, false);
    h.Step(2);
    GameObject* panel = GameObject::Find("MapMenu/Settings");
    ASSERT_TRUE(panel && panel->activeInHierarchy());
    Texture2D shot = Shot(h, render, "settings_screen.png");
    // The panel is dark behind its labels.
    EXPECT_LT(
        Brightness(shot, {static_cast<float>(Screen::width) * 0.5f, static_cast<float>(Screen::height) * 0.3f, 0}, 2),
        0.35f);
}
} // namespace
