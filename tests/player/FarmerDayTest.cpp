#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>

#include "../support/MapSession.h"
#include "app/GameTypes.h"
#include "engine/input/InputModule.h"
#include "engine/math/Mathf.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/testing/Harness.h"
#include "engine/text/Random.h"
#include "engine/ui/UiDriver.h"
#include "player/FridgeManager.h"
#include "player/PlayerController.h"
#include "vehicles/SimpleVehicleController.h"
#include "vehicles/VehiclesChanger.h"

using namespace engine;

namespace
{
// A player's morning on the default map, played through the keyboard and the mouse only: he walks up to
// the four-wheel-drive tractor and gets in, drives it 50 m in the high range, stops and gets out, walks
// into the farmhouse and eats and drinks from the fridge. The input is recorded; with the environment
// variable LAVOURA_REPLAY_OUT set, the recording is copied there (it becomes the replay the app tests
// play twice).
class FarmerDayTest : public ::testing::Test
{
  protected:
    FarmerDayTest()
    {
        RegisterGameTypes();
        input = h.runtime().GetModule<InputModule>();
        recording = h.dataDir() + "/farmer_day.jsonl";
        EXPECT_TRUE(s.OpenRecorded(recording, 7));
    }

    GameObject* Farmer() const { return s.Farmer(); }
    VehicleStats* Tractor() const { return MapSession::Vehicle("Trator_4x4"); }
    void Frame() { s.Frame(); }
    bool Until(const std::function<bool()>& done, float seconds) { return s.Until(done, seconds); }
    void Tap(KeyCode key) { s.Tap(key); }
    bool WalkTo(Vector3 target, bool sprint, float seconds = 30.0f) { return s.WalkTo(target, sprint, seconds); }

    engine::testing::Harness h;
    MapSession s{h};
    InputModule* input = nullptr;
    std::string recording;
};

TEST_F(FarmerDayTest, WalksToATractorDrivesFiftyMetresAndEatsAtTheFridge)
{
    ASSERT_TRUE(Until([] { return VehiclesChanger::Instance && !VehiclesChanger::Instance->vehicles.empty(); }, 2));
    Frame();
    VehicleStats* tractor = Tractor();
    ASSERT_NE(tractor, nullptr);
    PlayerController* farmer = Farmer()->GetComponent<PlayerController>();
    VehiclesChanger* registry = VehiclesChanger::Instance.get();

    // Past the planter parked behind it, to the tractor's door, a metre out from the enter point.
    ASSERT_TRUE(WalkTo({1.0f, 0.0f, -0.5f}, false));
    Vector3 door = tractor->enterExitPoints[0]->position();
    Vector3 out = door - tractor->transform()->position();
    out.y = 0.0f;
    ASSERT_TRUE(WalkTo(door + out.normalized() * 0.6f, false));
    Tap(KeyCode::E);
    ASSERT_TRUE(registry->playerInsideVehicle);
    ASSERT_EQ(registry->_nearestVehicle.get(), tractor);

    // High range, second gear, then 50 m along its heading.
    Until([] { return false; }, 1.2f);
    SimpleVehicleController* car = tractor->vehicle.get();
    Tap(KeyCode::Alpha1);
    Tap(KeyCode::Alpha5);
    EXPECT_FALSE(car->isLowGear);
    Vector3 start = tractor->transform()->position();
    input->InjectKey(KeyCode::W, true);
    ASSERT_TRUE(Until([&] { return Vector3::Distance(tractor->transform()->position(), start) >= 46.0f; }, 40));
    input->InjectKey(KeyCode::W, false);
    input->InjectKey(KeyCode::S, true); // brakes
    ASSERT_TRUE(Until([&] { return car->currentSpeed < 0.5f; }, 20));
    input->InjectKey(KeyCode::S, false);
    Until([] { return false; }, 0.5f);
    float driven = Vector3::Distance(tractor->transform()->position(), start);
    EXPECT_GT(driven, 49.0f);
    EXPECT_LT(driven, 60.0f);
    Tap(KeyCode::E);
    ASSERT_FALSE(registry->playerInsideVehicle);
    ASSERT_TRUE(Farmer()->activeSelf());

    // Across the yard to the farmhouse door, in, and to the fridge.
    ASSERT_TRUE(WalkTo({1.0f, 0.0f, 1.0f}, true, 40));
    ASSERT_TRUE(WalkTo({-3.0f, 0.0f, 1.0f}, false));
    ASSERT_TRUE(WalkTo({-6.4f, 0.0f, 2.6f}, false));
    ASSERT_TRUE(farmer->nearFridge);
    Tap(KeyCode::F);
    FridgeManager* fridge = FridgeManager::instance.get();
    ASSERT_TRUE(fridge->FridgeUI->activeSelf());
    Until([] { return false; }, 0.3f);
    float hunger = farmer->playerData->hunger;
    float thirst = farmer->playerData->thirst;
    // A click on the milk and one on the bread, the way a mouse does it.
    for (int card : {0, 2})
        s.Click(fridge->cards()[static_cast<std::size_t>(card)]->gameObject());
    EXPECT_FLOAT_EQ(farmer->playerData->hunger, hunger + 10.0f + 25.0f);
    EXPECT_FLOAT_EQ(farmer->playerData->thirst, thirst + 20.0f);
    Tap(KeyCode::F);
    EXPECT_FALSE(fridge->FridgeUI->activeSelf());
    Until([] { return false; }, 1.0f);

    input->StopRecording();
    RecordProperty("frames", s.frames());
    std::printf("farmer day: %d frames, tractor driven %.2f m, hunger %.0f thirst %.0f\n", s.frames(), driven,
                farmer->playerData->hunger, farmer->playerData->thirst);
    if (const char* out = std::getenv("LAVOURA_REPLAY_OUT"))
        std::filesystem::copy_file(recording, out, std::filesystem::copy_options::overwrite_existing);
}
} // namespace
