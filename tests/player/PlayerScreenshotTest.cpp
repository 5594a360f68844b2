#include <gtest/gtest.h>

#include <string>

#include "app/GameTypes.h"
#include "core/FarmManager.h"
#include "engine/input/InputModule.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderModule.h"
#include "engine/render/Texture.h"
#include "engine/scene/GameObject.h"
#include "engine/testing/Harness.h"
#include "vehicles/CarCameraOrbit.h"
#include "vehicles/SimpleVehicleController.h"
#include "vehicles/VehiclesChanger.h"

using namespace engine;

namespace
{
bool IsSky(const Color& c) { return c.b > c.r + 0.12f && c.b > 0.45f; }

// Share of the pixels in rows [y0, y1) that are neither sky nor the flat green of the ground: buildings,
// machines, fences.
float BuiltShare(const Texture2D& t, int y0, int y1)
{
    int built = 0, n = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = 0; x < t.width(); x += 2, ++n)
        {
            Color c = t.GetPixel(x, y);
            bool grass = c.g > c.r + 0.04f && c.g > c.b + 0.04f;
            built += !IsSky(c) && !grass;
        }
    return n ? static_cast<float>(built) / static_cast<float>(n) : 0.0f;
}

class PlayerScreenshotTest : public ::testing::Test
{
  protected:
    PlayerScreenshotTest() { RegisterGameTypes(); }
    void SetUp() override
    {
        render = h.runtime().GetModule<RenderModule>();
        ASSERT_TRUE(render && render->hasGpu()) << "no OpenGL context on SDL_VIDEODRIVER=offscreen";
        ASSERT_TRUE(h.LoadScene("Duver Odov"));
        // A desktop player: the mouse is there, so the keyboard drives.
        h.runtime().GetModule<InputModule>()->InjectMouseDelta({0.0f, 0.0f});
        h.Step(3);
    }
    engine::testing::Harness h{engine::testing::HarnessOptions::Gpu()};
    RenderModule* render = nullptr;
};
} // namespace

TEST_F(PlayerScreenshotTest, TheFarmerSeesTheYardThroughHisOwnEyes)
{
    GameObject* farmer = GameObject::Find("Player");
    ASSERT_NE(farmer, nullptr);
    Camera* cam = Camera::main();
    ASSERT_NE(cam, nullptr);
    EXPECT_TRUE(cam->transform()->IsChildOf(farmer->transform())) << "the main camera is the farmer's eyes";
    auto shot = h.Screenshot("farmer_first_person.png");
    ASSERT_TRUE(shot);
    const int H = shot->height();
    // Sky in the top rows, and around the horizon the farm's buildings and machines, not bare ground.
    int skyTop = 0;
    for (int x = 0; x < shot->width(); x += 8)
        skyTop += IsSky(shot->GetPixel(x, H - 2));
    EXPECT_GT(skyTop, shot->width() / 8 / 2) << "the sky fills the top of the view";
    EXPECT_GT(BuiltShare(*shot, H / 3, H * 2 / 3), 0.1f) << "the yard's buildings stand around him";
}

TEST_F(PlayerScreenshotTest, TheOrbitCameraFollowsTheDrivenTractorAndTheDisplayShowsSpeedAndGear)
{
    VehiclesChanger* registry = VehiclesChanger::Instance.get();
    ASSERT_NE(registry, nullptr);
    VehicleStats* tractor = nullptr;
    for (const Ref<VehicleStats>& v : registry->vehicles)
        if (v && v->prefabName == "Trator_4x4")
            tractor = v.get();
    ASSERT_NE(tractor, nullptr);
    // The first start's save takes a seated farmer out to record where he stands: get in after it.
    FarmManager* fm = FarmManager::instance.get();
    ASSERT_NE(fm, nullptr);
    Camera* eyes = Camera::main();
    ASSERT_NE(eyes, nullptr);
    eyes->SetEnabled(false); // nothing to look at meanwhile: the software rasteriser's frames are slow
    ASSERT_GE(h.StepUntil([&] { return !fm->isSaving; }), 0) << "the first save never ended";
    eyes->SetEnabled(true); // the farmer's camera goes off with him when he gets in
    // He walks up to the door first: entering is refused from farther away.
    GameObject* farmer = GameObject::Find("Player");
    ASSERT_NE(farmer, nullptr);
    farmer->transform()->SetPosition(tractor->enterExitPoints[0]->position());
    h.Step(2);
    GameObject* canvas = GameObject::Find("DrivingCanvas");
    ASSERT_NE(canvas, nullptr);
    Transform* drivingOnly = canvas->transform()->Find("Conducao");
    ASSERT_NE(drivingOnly, nullptr);
    EXPECT_FALSE(drivingOnly->gameObject()->activeSelf()) << "no pedals on foot";
    registry->EnterVehicle(tractor);
    ASSERT_TRUE(registry->playerInsideVehicle);
    EXPECT_TRUE(drivingOnly->gameObject()->activeSelf()) << "the driving buttons come with the seat";
    auto* input = h.runtime().GetModule<InputModule>();
    auto tap = [&](KeyCode key)
    {
        input->InjectKey(key, true);
        h.Step();
        input->InjectKey(key, false);
        h.Step();
    };
    Camera* cam = Camera::main();
    ASSERT_NE(cam, nullptr);
    ASSERT_NE(cam, eyes) << "the driving camera took over";
    cam->SetEnabled(false); // drawn again for the picture only
    h.StepSeconds(1.2f);    // past the first-entry guard
    tap(KeyCode::Alpha1);
    tap(KeyCode::Alpha5);
    input->InjectKey(KeyCode::W, true);
    SimpleVehicleController* car = tractor->vehicle.get();
    ASSERT_NE(car, nullptr);
    for (int i = 0; i < 60 * 8 && car->currentSpeed <= 6.0f; ++i)
        h.Step();
    ASSERT_GT(car->currentSpeed, 6.0f) << "the tractor drives off";
    CarCameraOrbit* orbit = registry->carCamera.get();
    ASSERT_TRUE(orbit && orbit->gameObject()->activeInHierarchy());
    // The camera settles behind it; the follow does not need the frames drawn.
    h.StepSeconds(1.0f);
    cam->SetEnabled(true);
    h.Step(2);
    Vector3 toCamera = cam->transform()->position() - tractor->transform()->position();
    EXPECT_LT(Vector3::Dot(toCamera, tractor->transform()->forward()), 0.0f) << "the camera rides behind";
    EXPECT_GT(
        Vector3::Dot(cam->transform()->forward(), tractor->transform()->position() - cam->transform()->position()),
        0.0f)
        << "and looks at the tractor";
    ASSERT_TRUE(registry->speedLabel && registry->gearLabel);
    EXPECT_TRUE(registry->speedLabel->gameObject()->activeInHierarchy());
    // The label is refreshed a few times a second, so it may trail the speed by a moment.
    EXPECT_NEAR(std::stof(registry->speedLabel->text), car->currentSpeed, 2.0f) << registry->speedLabel->text;
    EXPECT_EQ(registry->gearLabel->text, VehiclesChanger::GearLabelText(*car));

    auto shot = h.Screenshot("orbit_camera_tractor.png");
    ASSERT_TRUE(shot);
    // The tractor fills the middle of the picture: little of it is sky or grass.
    EXPECT_GT(BuiltShare(*shot, shot->height() / 3, shot->height() * 2 / 3), 0.08f);
    input->InjectKey(KeyCode::W, false);
}
