// The field machines on the default map as a player sees them: the towed plough at the edge of the
// harvested field, and the boom sprayer with its booms out over the weedy soy.
#include <gtest/gtest.h>

#include "app/GameTypes.h"
#include "core/FarmManager.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderModule.h"
#include "engine/scene/Scene.h"
#include "engine/testing/Harness.h"
#include "implements/PlowSystem.h"
#include "implements/Sprayers.h"
#include "player/PlayerController.h"
#include "tests/support/Screenshot.h"
#include "world/StateAnimator.h"

using namespace engine;

namespace
{
template <class T> T* Machine(const std::string& name)
{
    // Matches the start of the object's name and returns the first hit, or null, which the test
    // asserts against before use.
    for (T* c : FindObjectsOfType<T>())
        if (c->gameObject()->name().rfind(name, 0) == 0)
            return c;
    return nullptr;
}

// Red and green must be bright and blue at least 0.15 below green: (0.8, 0.7, 0.2) passes, while a
// grey of 0.6 fails.
bool Yellow(Color c) { return c.r > 0.45f && c.g > 0.35f && c.b < c.g - 0.15f; }
} // namespace

TEST(FieldMachinesScreenshot, TheTowedPloughAndTheBoomSprayerWithItsBoomsOut)
{
    RegisterGameTypes();
    engine::testing::Harness h(testsupport::DrawingHarness());
    auto* render = h.runtime().GetModule<RenderModule>();
    ASSERT_TRUE(render && render->hasGpu()) << "no OpenGL context on SDL_VIDEODRIVER=offscreen";
    ASSERT_TRUE(h.LoadScene("Duver Odov"));
    h.Step();
    FarmManager& fm = *FarmManager::instance;
    ASSERT_GE(h.StepUntil([&] { return !fm.isSaving; }), 0);
    h.StepSeconds(1.0f);
    if (auto* farmer = FindObjectOfType<PlayerController>())
        farmer->SetEnabled(false);
    // The camera is placed by hand from here on. The farmer's controller is disabled, so its
    // update can't move it between placing and shooting.
    Camera* cam = Camera::main();
    ASSERT_NE(cam, nullptr);

    PlowSystem* plough = Machine<PlowSystem>("Arado_Arrasto");
    ASSERT_NE(plough, nullptr);
    Transform* p = plough->transform();
    // Positions are in the plough's own frame, so the view stays the same wherever the map puts
    // the plough.
    cam->transform()->SetPosition(p->TransformPoint({5.0f, 2.6f, 2.5f}));
    cam->transform()->LookAt(p->TransformPoint({0.0f, 0.0f, -2.4f}));
    h.Step(2);
    Texture2D shot;
    ASSERT_TRUE(testsupport::Photograph(h, "towed_plough.png", shot));
    // The point is projected with the camera as it stood for the shot, so this has to come before
    // the camera moves to the sprayer.
    const Color frame = testsupport::MeanAround(shot, cam->WorldToScreenPoint(p->TransformPoint({0.6f, 0.05f, -1.9f})));
    EXPECT_TRUE(Yellow(frame)) << "the plough's yellow front bar: " << frame.r << " " << frame.g << " " << frame.b;

    TractorSprayer* sprayer = Machine<TractorSprayer>("Pulverizador_Barras");
    ASSERT_NE(sprayer, nullptr);
    // Sets the trigger on the animator directly, so the booms open without a tractor, a coupling
    // or the work control.
    sprayer->animator->SetTrigger("Open");
    h.StepSeconds(2.5f);
    // If the animation took longer than the 2.5 s, the photo would show the booms half out.
    ASSERT_TRUE(sprayer->animator->Finished("Open"));
    Transform* s = sprayer->transform();
    cam->transform()->SetPosition(s->TransformPoint({0.0f, 4.0f, -9.0f}));
    cam->transform()->LookAt(s->TransformPoint({0.0f, 0.3f, -1.0f}));
    h.Step(2);
    ASSERT_TRUE(testsupport::Photograph(h, "boom_sprayer_open.png", shot));
    // Out, each boom's far end lies 5 m to the side at the boom's height.
    const Color boomEnd =
        testsupport::MeanAround(shot, cam->WorldToScreenPoint(s->TransformPoint({-5.0f, 0.3f, -1.25f})), 1);
    EXPECT_TRUE(Yellow(boomEnd)) << "the left boom out: " << boomEnd.r << " " << boomEnd.g << " " << boomEnd.b;
}
