#include <gtest/gtest.h>

#include "app/GameTypes.h"

#include "crops/GrassManager.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderModule.h"
#include "engine/render/RenderSettings.h"
#include "engine/testing/Harness.h"
#include "player/PlayerController.h"
#include "tests/support/Screenshot.h"

using namespace engine;

TEST(CropsScreenshot, TheDefaultMapFromAboveShowsItsGroundsAndItsCropsByStage)
{
    RegisterGameTypes();
    engine::testing::Harness h(testsupport::DrawingHarness());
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

    Texture2D shot;
    ASSERT_TRUE(testsupport::Photograph(h, "crops_from_above.png", shot));

    Color corn = testsupport::MeanAround(shot, cam->WorldToScreenPoint({-200, 0, 50}));
    Color soy = testsupport::MeanAround(shot, cam->WorldToScreenPoint({115, 0, -170}));
    Color bare = testsupport::MeanAround(shot, cam->WorldToScreenPoint({90, 0, -10}));
    Color grass = testsupport::MeanAround(shot, cam->WorldToScreenPoint({-40, 0, -200}));
    EXPECT_GT(corn.r, corn.b + 0.15f) << "ripe corn shows its harvest colour";
    EXPECT_GT(corn.r, soy.r + 0.1f);
    EXPECT_GT(soy.g, soy.r) << "young soy is green";
    EXPECT_GT(bare.r, bare.g) << "the bare field shows brown dirt";
    EXPECT_GT(bare.g, bare.b);
    EXPECT_GT(grass.g, grass.r) << "grass around the fields";
    RenderSettings::fog = true;
}
