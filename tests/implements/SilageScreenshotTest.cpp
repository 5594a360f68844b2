// The silage bunker of the default map: piles dropped on its concrete floor at three stages of fermentation and
// one under the tarp, and the cover button that shows while the farmer stands in the bunker.
#include <gtest/gtest.h>

#include "app/GameTypes.h"
#include "core/FarmManager.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderModule.h"
#include "engine/scene/Scene.h"
#include "engine/testing/Harness.h"
#include "engine/ui/UiDriver.h"
#include "implements/SilageManager.h"
#include "player/PlayerController.h"
#include "tests/support/Screenshot.h"

using namespace engine;

TEST(SilageScreenshot, PilesOfEveryStageLieOnTheBunkerFloorAndItsButtonCoversThem)
{
    RegisterGameTypes();
    engine::testing::Harness h(testsupport::DrawingHarness());
    auto* render = h.runtime().GetModule<RenderModule>();
    ASSERT_TRUE(render && render->hasGpu()) << "no OpenGL context on SDL_VIDEODRIVER=offscreen";
    ASSERT_TRUE(h.LoadScene("Duver Odov"));
    h.Step();
    FarmManager& fm = *FarmManager::instance;
    ASSERT_GE(h.StepUntil([&] { return !fm.isSaving; }), 0);
    SilageManager* silage = SilageManager::Instance.get();
    ASSERT_NE(silage, nullptr);
    EXPECT_EQ(silage->silageMaps, fm.gameData.silageMaps) << "a new map's piles are the game state's";
    GameObject* bunker = GameObject::Find("Silo Trincheira");
    ASSERT_NE(bunker, nullptr);
    const Vector3 floor = bunker->transform()->position();
    // The bunker's own piles make room for the four stages.
    while (!silage->silageVisual.empty())
        ASSERT_GT(silage->TakeSilageAmount(silage->silageVisual.front().visual.get(), 1000.0f), 0.0f);

    // Four forage drops along the bunker, 1.5 m over its floor, as a trailer leaves them.
    const float rows[] = {-6.0f, -2.0f, 2.0f, 6.0f};
    for (float z : rows)
        silage->GenerateFillPlaneVisual(floor + Vector3(0.4f * z, 1.5f, z), "Silage_Milho", 100);
    ASSERT_GE(h.StepUntil(
                  [&]
                  {
                      for (const SilageManager::Pile& p : silage->silageVisual)
                          if (p.visual->transform()->localScale().y < silage->silagePrefab->transform()->localScale().y)
                              return false;
                      return true;
                  }),
              0);
    ASSERT_EQ(silage->silageVisual.size(), 4u);
    for (const SilageManager::Pile& p : silage->silageVisual)
        EXPECT_NEAR(p.record->worldPosition.y, 0.04f, 0.01f) << "on the concrete, not the grass below it";
    // Stages 0, 0.3 and 0.6, and one more under the tarp.
    silage->silageVisual[1].record->fermentationStage = 0.3f;
    silage->silageVisual[2].record->fermentationStage = 0.6f;
    silage->CoverSilage(false);
    silage->silageVisual[3].record->isCoveredWithLiner = true;
    silage->silageVisual[3].visual->SetSharedMaterial(silage->MaterialFor(*silage->silageVisual[3].record));

    // The farmer walks into the bunker: the cover button shows; it leaves again with him.
    GameObject* ui = GameObject::Find("SilagemUI");
    ASSERT_NE(ui, nullptr);
    Transform* buttonAt = ui->transform()->Find("Cobrir");
    GameObject* button = buttonAt ? buttonAt->gameObject() : nullptr;
    ASSERT_NE(button, nullptr);
    EXPECT_FALSE(button->activeSelf());
    GameObject* farmer = GameObject::Find("Player");
    auto* controller = farmer->GetComponent<PlayerController>();
    controller->SetEnabled(false);
    farmer->transform()->SetPosition(floor + Vector3(-4.5f, 1.0f, -9.0f));
    h.StepSeconds(0.2f);
    EXPECT_TRUE(button->activeSelf());

    Camera* cam = Camera::main();
    ASSERT_NE(cam, nullptr);
    cam->transform()->SetPosition(floor + Vector3(-9.0f, 5.0f, -14.0f));
    cam->transform()->LookAt(floor + Vector3(0.0f, 0.3f, 0.0f));
    h.Step(2);
    Texture2D shot;
    ASSERT_TRUE(testsupport::Photograph(h, "silage_bunker.png", shot));
    auto at = [&](int i)
    {
        return testsupport::MeanAround(
            shot, cam->WorldToScreenPoint(silage->silageVisual[i].record->worldPosition + Vector3(0, 0.45f, 0)));
    };
    const Color fresh = at(0), middle = at(1), ripe = at(2), tarp = at(3);
    EXPECT_GT(fresh.g, fresh.r + 0.05f) << "fresh silage is green";
    EXPECT_GT(ripe.r, ripe.b + 0.1f) << "ripe silage is brown";
    EXPECT_GT(middle.r, fresh.r) << "the middle stage is yellower than the fresh one";
    EXPECT_LT(tarp.r + tarp.g + tarp.b, fresh.r + fresh.g + fresh.b - 0.2f) << "the tarp is black";

    // The button covers every pile (its toast is checked headless: here the save's toasts still queue).
    ASSERT_TRUE(UiDriver(h.runtime()).Click(button));
    EXPECT_TRUE(silage->covered);
    for (const SilageManager::Pile& p : silage->silageVisual)
        EXPECT_TRUE(p.record->isCoveredWithLiner);

    farmer->transform()->SetPosition(floor + Vector3(-20.0f, 1.0f, -20.0f));
    h.StepSeconds(0.2f);
    EXPECT_FALSE(button->activeSelf());
}
