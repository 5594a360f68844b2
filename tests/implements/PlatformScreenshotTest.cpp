// The platform harvester on the default map, halfway down the legacy potato plot with its platform mounted.
#include <gtest/gtest.h>

#include "app/GameTypes.h"
#include "core/FarmManager.h"
#include "crops/PlantManager.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/scene/Scene.h"
#include "engine/testing/Harness.h"
#include "implements/PlatformHarvester.h"
#include "player/PlayerController.h"
#include "tests/support/Screenshot.h"
#include "vehicles/VehicleStats.h"

using namespace engine;

TEST(PlatformScreenshot, TheHarvesterWorksThePotatoPlotWithItsPlatformMounted)
{
    RegisterGameTypes();
    engine::testing::Harness h(testsupport::DrawingHarness());
    ASSERT_TRUE(testsupport::OpenDefaultMapToPhotograph(h));
    Camera* cam = Camera::main();
    ASSERT_NE(cam, nullptr);
    // The camera is off during the long run down the plot and is switched on again just before the
    // picture is taken.
    cam->SetEnabled(false);
    ASSERT_GE(h.StepUntil(
                  []
                  {
                      return FarmManager::instance && !FarmManager::instance->isSaving &&
                             FindObjectOfType<HarvestCutterQuorvane>() && FindObjectOfType<PlatformComponent>();
                  }),
              0);
    auto* harvester = FindObjectOfType<HarvestCutterQuorvane>();
    auto* platform = FindObjectOfType<PlatformComponent>();
    // A kinematic body keeps gravity and contacts from moving the machine between the positions
    // set by hand below.
    harvester->GetComponent<Rigidbody>()->isKinematic = true;
    Transform* body = harvester->transform();
    const float y = body->position().y;
    // The machine is placed and given its platform here, before collecting is switched on, so the
    // sweep starts with the points already in place.
    body->SetPosition({-87.5f, y, -31.0f});
    harvester->platformer = platform;
    harvester->FrontLoaderHitch();
    ASSERT_GE(h.StepUntil([&] { return platform->transform()->parent() == body->Find("Plataforma_Pos"); }), 0);
    harvester->TogglePainting();
    const std::size_t plot = PlantManager::Instance->plantDatas.size();
    // The sweep covers 14 m in steps of 5 cm, about 280 frames, so the timed collecting passes
    // happen along the way; a single jump to the end would leave the plants between untouched.
    for (float z = -40.0f; z > -54.0f; z -= 0.05f)
    {
        body->SetPosition({-87.5f, y, z});
        h.Step();
    }
    EXPECT_LT(PlantManager::Instance->plantDatas.size(), plot) << "a strip harvested behind the platform";
    EXPECT_GT(harvester->productStock, 0.0f);

    cam->SetEnabled(true);
    if (auto* farmer = FindObjectOfType<PlayerController>())
        farmer->SetEnabled(false);
    const Vector3 target = body->TransformPoint({0.0f, 1.5f, 2.0f});
    cam->transform()->SetPosition(target + Vector3(11.0f, 5.0f, -9.0f));
    cam->transform()->LookAt(target);
    h.Step(2);

    Texture2D shot;
    ASSERT_TRUE(testsupport::Photograph(h, "platform_harvesting.png", shot));
    // The colour is averaged around the spot where a point on the cab falls on the screen, so the
    // check follows the camera. Asking for red well above green fails if the machine is missing
    // from the picture or hidden.
    const Color cab = testsupport::MeanAround(shot, cam->WorldToScreenPoint(body->TransformPoint({0.0f, 2.0f, -0.6f})));
    EXPECT_GT(cab.r, cab.g + 0.2f) << "the harvester's red body";
}
