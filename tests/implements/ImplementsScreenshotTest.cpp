// The yard of the default map with the 4x4 tractor carrying the mounted plough and the grain trailer beside it.
#include <gtest/gtest.h>

#include "app/GameTypes.h"
#include "core/FarmManager.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderModule.h"
#include "engine/scene/Scene.h"
#include "engine/testing/Harness.h"
#include "implements/FixedImplementsQuorvane.h"
#include "implements/HitchModule.h"
#include "player/PlayerController.h"
#include "tests/support/Screenshot.h"
#include "vehicles/SimpleVehicleController.h"

using namespace engine;

TEST(ImplementsScreenshot, TheTractorCarriesThePloughBesideTheRedGrainTrailer)
{
    RegisterGameTypes();
    engine::testing::Harness h(testsupport::DrawingHarness());
    auto* render = h.runtime().GetModule<RenderModule>();
    ASSERT_TRUE(render && render->hasGpu()) << "no OpenGL context on SDL_VIDEODRIVER=offscreen";
    ASSERT_TRUE(h.LoadScene("Duver Odov"));
    h.Step();
    FarmManager& fm = *FarmManager::instance;
    // StepUntil's result is checked against 0 because a negative value means the condition was
    // never met.
    ASSERT_GE(h.StepUntil([&] { return !fm.isSaving; }), 0);
    ASSERT_EQ(fm.vehicles.size(),
              6u); // the two tractors, the motorcycle, the pickup, the platform harvester, the loader
    GameObject* tractor = fm.vehicles[1].get(); // the 4x4
    ASSERT_NE(tractor, nullptr);
    auto* plough = FindObjectOfType<FixedImplementsQuorvane>();
    ASSERT_NE(plough, nullptr);

    // Back the tractor up to the plough: its fixed point 0.3 m ahead of the plough's pins.
    HitchModule* module = tractor->GetComponentInChildren<HitchModule>(true);
    ASSERT_NE(module, nullptr);
    // Turn first, then measure: rotating the tractor swings its pin around, so an offset taken
    // earlier would be stale.
    tractor->transform()->SetRotation(plough->transform()->rotation());
    // The vector from the pin to the tractor's origin. Adding it to the spot wanted for the pin
    // gives the position the tractor must take.
    const Vector3 offset = tractor->transform()->position() - module->hitchFixedPos->position();
    tractor->transform()->SetPosition(plough->transform()->position() + plough->transform()->forward() * 0.3f + offset);
    h.StepSeconds(1.0f);
    // AutoAttachDetach works on the point the trigger has found, so this confirms it is the plough
    // before coupling.
    ASSERT_EQ(module->hitchPoint.get(), plough->GetComponent<HitchPoints>());
    module->AutoAttachDetach();
    ASSERT_GE(h.StepUntil([&] { return !module->isHitchingInProgress; }), 0);
    h.StepSeconds(0.5f);
    ASSERT_TRUE(plough->hitched);

    Camera* cam = Camera::main();
    ASSERT_NE(cam, nullptr);
    // Switched off before the camera is placed by hand, so the controller does not run in the
    // steps before the shot.
    if (auto* farmer = FindObjectOfType<PlayerController>())
        farmer->SetEnabled(false);
    // Both offsets are along world axes, so the framing depends on how the plough lies in the
    // yard.
    const Vector3 target = plough->transform()->position() + Vector3(1.0f, 0, -1.5f);
    cam->transform()->SetPosition(target + Vector3(-6.5f, 4.0f, 7.5f));
    cam->transform()->LookAt(target);
    h.Step(2);

    Texture2D shot;
    ASSERT_TRUE(testsupport::Photograph(h, "implements_yard.png", shot));

    GameObject* trailer = fm.trailerImplementStats[0].get();
    ASSERT_NE(trailer, nullptr);
    // A point in the plough's own space is projected to the screen and the pixels around it
    // averaged, so the sample follows the plough wherever it stands.
    const Color beam = testsupport::MeanAround(
        shot, cam->WorldToScreenPoint(plough->transform()->TransformPoint({0.05f, 0.1f, -1.1f})));
    const Color bed = testsupport::MeanAround(
        shot, cam->WorldToScreenPoint(trailer->transform()->TransformPoint({-1.1f, 0.9f, -3.5f})));
    // Yellow means strong red and green with blue at least 0.2 under green: (0.8, 0.7, 0.3)
    // passes, while a grey of 0.6 fails on blue. The trailer's red is judged only by its lead over
    // green.
    EXPECT_GT(beam.r, 0.5f) << "the plough's yellow beam behind the tractor";
    EXPECT_GT(beam.g, 0.4f);
    EXPECT_LT(beam.b, beam.g - 0.2f);
    EXPECT_GT(bed.r, bed.g + 0.25f) << "the trailer's red side";
}
