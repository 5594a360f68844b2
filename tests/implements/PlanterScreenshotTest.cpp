#include <gtest/gtest.h>

#include <algorithm>

#include "app/GameTypes.h"
#include "core/FarmManager.h"
#include "crops/GrassManager.h"
#include "engine/input/InputModule.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderModule.h"
#include "engine/render/RenderSettings.h"
#include "engine/testing/Harness.h"
#include "engine/text/Random.h"
#include "implements/HitchModule.h"
#include "implements/PlanterQuorvane.h"
#include "player/PlayerController.h"
#include "tests/support/Screenshot.h"
#include "vehicles/SimpleVehicleController.h"
#include "vehicles/VehiclesChanger.h"

using namespace engine;

// The four-wheel-drive tractor pulling the planter across field 1 in the morning sun: behind it a strip of
// sown ground with the young corn of the night that followed, beside it the bare field.
TEST(PlanterScreenshot, TheTractorPullsThePlanterOverASownStrip)
{
    RegisterGameTypes();
    engine::Random::SeedAll(7); // which young plants carry weeds
    engine::testing::Harness h(testsupport::DrawingHarness());
    auto* render = h.runtime().GetModule<RenderModule>();
    ASSERT_TRUE(render && render->hasGpu()) << "no OpenGL context on SDL_VIDEODRIVER=offscreen";
    ASSERT_TRUE(h.LoadScene("Duver Odov"));
    // The map's own cameras draw nothing while the machines get ready: the software renderer would spend
    // minutes on frames nobody looks at.
    auto hideCameras = []
    {
        for (Camera* c : Camera::allCameras())
            c->SetEnabled(false);
    };
    hideCameras();
    GrassManager* crops = GrassManager::Instance.get();
    ASSERT_GE(h.StepUntil([&] { return !crops->loading() && crops->cultureCount() > 0; }), 0);
    h.StepSeconds(1.0f);

    VehicleStats* tractor = nullptr;
    for (const Ref<VehicleStats>& v : VehiclesChanger::Instance->vehicles)
        if (v && v->prefabName == "Trator_4x4")
            tractor = v.get();
    PlanterQuorvane* planter = nullptr;
    // The first planter is the one behind the four-wheel-drive tractor (the modded one comes later).
    for (const Ref<GameObject>& g : FarmManager::instance->trailerImplementStats)
        if (PlanterQuorvane* p = g && !planter ? g->GetComponent<PlanterQuorvane>() : nullptr)
            planter = p;
    ASSERT_TRUE(tractor && planter);

    // Coupled as the farmer's press does it, filled, into the seat, the planter on, 20 m into the field.
    HitchModule* module = tractor->GetComponentInChildren<HitchModule>();
    ASSERT_NE(module, nullptr);
    module->AutoAttachDetach();
    ASSERT_GE(h.StepUntil([&] { return planter->IsCoupled() && !module->isHitchingInProgress; }), 0);
    planter->Load()->seedName = "Milho";
    planter->Load()->seedStock = 40.0f;
    GameObject* farmer = GameObject::Find("Player");
    farmer->GetComponent<PlayerController>()->SetEnabled(false);
    farmer->transform()->SetPosition(tractor->enterExitPoints[0]->position() + Vector3{0.0f, 1.0f, 0.0f});
    h.Step();
    VehiclesChanger::Instance->EnterVehicle(tractor);
    ASSERT_TRUE(VehiclesChanger::Instance->playerInsideVehicle);
    hideCameras(); // the driving camera came on with the seat
    h.StepSeconds(1.2f);
    planter->TogglePainting();
    auto* input = h.runtime().GetModule<InputModule>();
    for (KeyCode k : {KeyCode::Alpha1, KeyCode::Alpha5})
    {
        input->InjectKey(k, true);
        h.Step();
        input->InjectKey(k, false);
        h.Step();
    }
    input->InjectKey(KeyCode::W, true);
    for (int i = 0; i < 60 * 60 && tractor->transform()->position().x < 64.0f; ++i)
        h.Step();
    input->InjectKey(KeyCode::W, false);
    input->InjectKey(KeyCode::S, true);
    h.StepSeconds(3.0f);
    input->InjectKey(KeyCode::S, false);
    ASSERT_GT(tractor->transform()->position().x, 60.0f);
    // The night after sowing: the seed comes up as the crop's first stage.
    crops->InitializeCultureMatrices(true, 4);
    h.Step();

    // A camera of its own, above and behind on the left, looking down the strip to the machines.
    const Vector3 at = planter->transform()->position();
    GameObject* shotObject = GameObject::Create("Shot Camera");
    auto* cam = shotObject->AddComponent<Camera>();
    cam->depth = 10.0f;
    cam->fieldOfView = 50.0f;
    cam->farClipPlane = 1000.0f;
    shotObject->transform()->SetPosition(at + Vector3{-16.0f, 6.5f, 9.0f});
    shotObject->transform()->LookAt(at + Vector3{-2.0f, 0.0f, 0.0f});
    h.Step(2);

    Texture2D shot;
    ASSERT_TRUE(testsupport::Photograph(h, "planter_over_sown_strip.png", shot));

    // The hopper's side that faces the camera, above the young plants.
    const Color hopper = testsupport::MeanAround(
        shot, cam->WorldToScreenPoint(planter->transform()->TransformPoint({-1.16f, 0.6f, -2.15f})));
    // The young corn: the strip runs from the planter toward the lower right of the picture, the bare field
    // lies to the lower left. The on-screen buttons sit above the sampled bands.
    const Vector3 p = cam->WorldToScreenPoint(planter->transform()->position());
    auto greenShare = [&](int x0, int x1, int y1)
    {
        int green = 0, all = 0;
        for (int y = 0; y < y1; y += 2)
            for (int x = x0; x < x1; x += 2, ++all)
            {
                const Color c = shot.GetPixel(x, y);
                green += c.g > c.r + 0.1f && c.g > c.b + 0.1f ? 1 : 0;
            }
        return all > 0 ? static_cast<float>(green) / static_cast<float>(all) : 0.0f;
    };
    const int px = static_cast<int>(p.x), band = std::min(static_cast<int>(p.y) - 80, 280);
    ASSERT_GT(band, 100) << "the planter stands in the middle of the picture";
    const float strip = greenShare(px + 60, shot.width(), band);
    const float bare = greenShare(0, std::max(px - 120, 1), band);
    EXPECT_GT(hopper.r, hopper.g + 0.2f) << "the planter's red hopper is in the picture";
    EXPECT_GT(strip, 0.15f) << "the sown strip is green with young corn";
    EXPECT_LT(bare, 0.02f) << "the field beside it is bare";
}
