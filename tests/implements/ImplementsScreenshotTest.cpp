// The yard of the default map with the 4x4 tractor carrying the mounted plough and the grain trailer beside it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "app/GameTypes.h"
#include "core/FarmManager.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderModule.h"
#include "engine/render/Texture.h"
#include "engine/runtime/Screen.h"
#include "engine/scene/Scene.h"
#include "engine/testing/Harness.h"
#include "implements/FixedImplementsQuorvane.h"
#include "implements/HitchModule.h"
#include "player/PlayerController.h"
#include "vehicles/SimpleVehicleController.h"

using namespace engine;

namespace
{
/// The mean colour of a small square of the picture around a screen point (row 0 at the bottom).
Color Around(const Texture& t, Vector3 screen)
{
    Color sum(0, 0, 0, 0);
    int n = 0;
    for (int dy = -2; dy <= 2; ++dy)
        for (int dx = -2; dx <= 2; ++dx)
        {
            sum = sum + t.GetPixel(static_cast<int>(screen.x) + dx, static_cast<int>(screen.y) + dy);
            ++n;
        }
    return sum * (1.0f / static_cast<float>(n));
}
} // namespace

TEST(ImplementsScreenshot, TheTractorCarriesThePloughBesideTheRedGrainTrailer)
{
    ::setenv("SDL_VIDEODRIVER", "offscreen", 0);
    RegisterGameTypes();
    Screen::width = 960;
    Screen::height = 720;
    engine::testing::HarnessOptions o;
    o.headless = false;
    engine::testing::Harness h(o);
    auto* render = h.runtime().GetModule<RenderModule>();
    ASSERT_TRUE(render && render->hasGpu()) << "no OpenGL context on SDL_VIDEODRIVER=offscreen";
    ASSERT_TRUE(h.LoadScene("Duver Odov"));
    h.Step();
    FarmManager& fm = *FarmManager::instance;
    ASSERT_GE(h.StepUntil([&] { return !fm.isSaving; }), 0);
    ASSERT_EQ(fm.vehicles.size(), 2u);
    GameObject* tractor = fm.vehicles[1].get(); // the 4x4
    ASSERT_NE(tractor, nullptr);
    auto* plough = FindObjectOfType<FixedImplementsQuorvane>();
    ASSERT_NE(plough, nullptr);

    // Back the tractor up to the plough: its fixed point 0.3 m ahead of the plough's pins.
    HitchModule* module = tractor->GetComponentInChildren<HitchModule>(true);
    ASSERT_NE(module, nullptr);
    tractor->transform()->SetRotation(plough->transform()->rotation());
    const Vector3 offset = tractor->transform()->position() - module->hitchFixedPos->position();
    tractor->transform()->SetPosition(plough->transform()->position() + plough->transform()->forward() * 0.3f + offset);
    h.StepSeconds(1.0f);
    ASSERT_EQ(module->hitchPoint.get(), plough->GetComponent<HitchPoints>());
    module->AutoAttachDetach();
    ASSERT_GE(h.StepUntil([&] { return !module->isHitchingInProgress; }), 0);
    h.StepSeconds(0.5f);
    ASSERT_TRUE(plough->hitched);

    Camera* cam = Camera::main();
    ASSERT_NE(cam, nullptr);
    if (auto* farmer = FindObjectOfType<PlayerController>())
        farmer->SetEnabled(false);
    const Vector3 target = plough->transform()->position() + Vector3(1.0f, 0, -1.5f);
    cam->transform()->SetPosition(target + Vector3(-6.5f, 4.0f, 7.5f));
    cam->transform()->LookAt(target);
    h.Step(2);

    std::string file = h.dataDir() + "/implements_yard.png";
    ASSERT_TRUE(render->SaveScreenshot(file));
    if (const char* keep = std::getenv("LAVOURA_SCREENSHOT_DIR"))
        std::filesystem::copy_file(file, std::string(keep) + "/implements_yard.png",
                                   std::filesystem::copy_options::overwrite_existing);
    std::ifstream in(file, std::ios::binary);
    std::vector<std::uint8_t> png((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    Texture2D shot;
    ASSERT_TRUE(shot.LoadImage(png));

    GameObject* trailer = fm.trailerImplementStats[0].get();
    ASSERT_NE(trailer, nullptr);
    const Color beam = Around(shot, cam->WorldToScreenPoint(plough->transform()->TransformPoint({0.05f, 0.1f, -1.1f})));
    const Color bed = Around(shot, cam->WorldToScreenPoint(trailer->transform()->TransformPoint({-1.1f, 1.2f, -2.6f})));
    EXPECT_GT(beam.r, 0.5f) << "the plough's yellow beam behind the tractor";
    EXPECT_GT(beam.g, 0.4f);
    EXPECT_LT(beam.b, beam.g - 0.2f);
    EXPECT_GT(bed.r, bed.g + 0.25f) << "the trailer's red side";
}
