#include <gtest/gtest.h>

#include "app/GameTypes.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "crops/GrassManager.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderModule.h"
#include "engine/render/RenderSettings.h"
#include "engine/runtime/Screen.h"
#include "engine/testing/Harness.h"
#include "player/PlayerController.h"

using namespace engine;

namespace
{
/// The mean colour of a small square of the picture around a screen point (row 0 at the bottom).
Color Around(const Texture& t, Vector3 screen)
{
    Color sum(0, 0, 0, 0);
    int n = 0;
    for (int dy = -3; dy <= 3; ++dy)
        for (int dx = -3; dx <= 3; ++dx)
        {
            sum = sum + t.GetPixel(static_cast<int>(screen.x) + dx, static_cast<int>(screen.y) + dy);
            ++n;
        }
    return sum * (1.0f / static_cast<float>(n));
}
} // namespace

TEST(CropsScreenshot, TheDefaultMapFromAboveShowsItsGroundsAndItsCropsByStage)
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
    GrassManager* crops = GrassManager::Instance.get();
    ASSERT_NE(crops, nullptr);
    // A new map sows its default fields, writes them and reads them back.
    ASSERT_GE(h.StepUntil([&] { return !crops->loading() && crops->cultureCount() > 0; }), 0);
    EXPECT_GT(crops->cultureCount(), 150000u);

    Camera* cam = Camera::main();
    ASSERT_NE(cam, nullptr);
    // The main camera is the farmer's eyes; he stands still while the test aims it.
    if (auto* farmer = FindObjectOfType<PlayerController>())
        farmer->SetEnabled(false);
    cam->transform()->SetPosition({-55, 400, -35});
    cam->transform()->LookAt({-55, 0, -34.99f});
    // Haze would wash out a picture taken this high; the ground colours are what this picture is for.
    RenderSettings::fog = false;
    h.Step(2);
    EXPECT_GT(render->lastFrameStats().instances, 10000);

    std::string file = h.dataDir() + "/crops_from_above.png";
    ASSERT_TRUE(render->SaveScreenshot(file));
    if (const char* keep = std::getenv("LAVOURA_SCREENSHOT_DIR"))
        std::filesystem::copy_file(file, std::string(keep) + "/crops_from_above.png",
                                   std::filesystem::copy_options::overwrite_existing);
    std::ifstream in(file, std::ios::binary);
    std::vector<std::uint8_t> png((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    Texture2D shot;
    ASSERT_TRUE(shot.LoadImage(png));

    Color corn = Around(shot, cam->WorldToScreenPoint({-200, 0, 50}));
    Color soy = Around(shot, cam->WorldToScreenPoint({115, 0, -170}));
    Color bare = Around(shot, cam->WorldToScreenPoint({90, 0, -10}));
    Color grass = Around(shot, cam->WorldToScreenPoint({-40, 0, -200}));
    EXPECT_GT(corn.r, corn.b + 0.15f) << "ripe corn shows its harvest colour";
    EXPECT_GT(corn.r, soy.r + 0.1f);
    EXPECT_GT(soy.g, soy.r) << "young soy is green";
    EXPECT_GT(bare.r, bare.g) << "the bare field shows brown dirt";
    EXPECT_GT(bare.g, bare.b);
    EXPECT_GT(grass.g, grass.r) << "grass around the fields";
    RenderSettings::fog = true;
}
