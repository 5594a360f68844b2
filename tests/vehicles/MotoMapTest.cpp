// The motorcycle as the default map ships it, by the farmhouse: the farmer gets on, rides off and leans into
// a turn (with a picture of it).
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "app/GameTypes.h"
#include "core/FarmManager.h"
#include "engine/input/InputModule.h"
#include "engine/render/RenderModule.h"
#include "engine/runtime/Screen.h"
#include "engine/testing/Harness.h"
#include "player/PlayerController.h"
#include "vehicles/MotoController.h"
#include "vehicles/VehiclesChanger.h"

using namespace engine;
namespace fs = std::filesystem;

namespace
{
// Drawn frames are slow on a software renderer: few long ones, several physics steps each.
constexpr float kFrame = 0.1f;
void Seconds(engine::testing::Harness& h, float s) { h.Step(static_cast<int>(s / kFrame + 0.5f), kFrame); }

TEST(MotoMapTest, TheFarmersMotorcycleRidesOffAndLeansIntoATurn)
{
    ::setenv("SDL_VIDEODRIVER", "offscreen", 0);
    Screen::width = 640;
    Screen::height = 360;
    RegisterGameTypes();
    engine::testing::HarnessOptions options;
    options.headless = false;
    engine::testing::Harness h(options);
    ASSERT_TRUE(h.LoadScene("Duver Odov"));
    // The map's first save places the farmer when it ends; he walks over after that.
    h.Step();
    for (int i = 0; i < 600 && FarmManager::instance && FarmManager::instance->isSaving; ++i)
        h.Step(1, kFrame);
    VehiclesChanger* registry = VehiclesChanger::Instance.get();
    ASSERT_NE(registry, nullptr);
    VehicleStats* stats = nullptr;
    for (const Ref<VehicleStats>& v : registry->vehicles)
        if (v && v->motoController)
            stats = v.get();
    ASSERT_NE(stats, nullptr) << "the registry lists the motorcycle";
    MotoController* moto = stats->motoController.get();
    EXPECT_LT(Vector3::Distance(moto->transform()->position(), {-5.0f, 0.0f, 1.0f}), 8.0f) << "by the farmhouse";

    // He walks up to it and gets on with the enter key.
    GameObject* farmer = registry->characterObject.get();
    ASSERT_NE(farmer, nullptr);
    auto* cc = farmer->GetComponent<CharacterController>();
    cc->SetEnabled(false);
    farmer->transform()->SetPosition(stats->enterExitPoints[0]->position() + Vector3{0.0f, 1.0f, 0.0f});
    cc->SetEnabled(true);
    h.Step(2);
    auto* input = h.runtime().GetModule<InputModule>();
    input->InjectKey(KeyCode::E, true);
    h.Step();
    input->InjectKey(KeyCode::E, false);
    h.Step();
    ASSERT_TRUE(registry->playerInsideVehicle);
    ASSERT_TRUE(moto->enabled());

    const Vector3 start = moto->transform()->position();
    input->InjectKey(KeyCode::W, true);
    Seconds(h, 3.0f);
    EXPECT_GT(Vector3::Distance(moto->transform()->position(), start), 10.0f);
    input->InjectKey(KeyCode::A, true);
    Seconds(h, 0.8f);
    EXPECT_GT(moto->transform()->right().y, 0.1f) << "leaning left into the turn";
    auto* render = h.runtime().GetModule<RenderModule>();
    if (render && render->hasGpu())
    {
        const char* dir = std::getenv("LAVOURA_SCREENSHOT_DIR");
        std::string path = (fs::path(dir ? dir : h.dataDir()) / "motorcycle_leaning.png").string();
        EXPECT_TRUE(render->SaveScreenshot(path));
        EXPECT_GT(fs::file_size(path), 1000u);
    }
    input->InjectKey(KeyCode::A, false);
    input->InjectKey(KeyCode::W, false);
}
} // namespace
