#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>

#include "../support/MapSession.h"
#include "app/GameTypes.h"
#include "core/FarmManager.h"
#include "crops/GrassManager.h"
#include "crops/SeedBag.h"
#include "engine/input/InputModule.h"
#include "engine/math/Mathf.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/testing/Harness.h"
#include "engine/text/Random.h"
#include "implements/HitchModule.h"
#include "implements/PlanterQuorvane.h"
#include "implements/Trailler_Quorvane.h"
#include "player/PlayerController.h"
#include "player/PlayerPickup.h"
#include "terrain/SplatMapManager.h"
#include "vehicles/SimpleVehicleController.h"
#include "vehicles/VehiclesChanger.h"

using namespace engine;

namespace
{
// A sowing morning on the default map, played through the keyboard and the mouse only: the farmer picks
// up the bag of corn seed by the barn, pours it into the planter behind the four-wheel-drive tractor,
// couples the planter with the interact press, gets in, switches the planter on and drives across field 1.
// The input is recorded; with LAVOURA_REPLAY_OUT set the recording is copied there (it becomes the replay
// that the app tests play through the executable).
class PlantingDayTest : public ::testing::Test
{
  protected:
    PlantingDayTest()
    {
        RegisterGameTypes();
        input = h.runtime().GetModule<InputModule>();
        recording = h.dataDir() + "/planting_day.jsonl";
        EXPECT_TRUE(s.OpenRecorded(recording, 7));
    }

    GameObject* Farmer() const { return s.Farmer(); }
    PlayerController* Walker() const { return Farmer()->GetComponent<PlayerController>(); }
    VehicleStats* Tractor() const { return MapSession::Vehicle("Trator_4x4"); }
    PlanterQuorvane* Planter() const { return MapSession::Planter(); }
    GameObject* Bag(const std::string& crop) const { return MapSession::SeedBagOf(crop); }
    void Frame() { s.Frame(); }
    bool Until(const std::function<bool()>& done, float seconds) { return s.Until(done, seconds); }
    void Tap(KeyCode key) { s.Tap(key); }
    bool WalkTo(Vector3 target, float seconds = 30.0f) { return s.WalkTo(target, false, seconds, 0.25f); }
    /// Turns the view, standing still, until the camera looks at a point.
    bool LookAt(Vector3 point) { return s.LookAt(point); }

    engine::testing::Harness h;
    MapSession s{h};
    InputModule* input = nullptr;
    std::string recording;
};

TEST_F(PlantingDayTest, PoursSeedCouplesThePlanterAndSowsAStripOfFieldOne)
{
    ASSERT_TRUE(Until([] { return VehiclesChanger::Instance && !VehiclesChanger::Instance->vehicles.empty(); }, 2));
    Until([] { return false; }, 1.0f); // everything settles on the ground
    VehicleStats* tractor = Tractor();
    PlanterQuorvane* planter = Planter();
    ASSERT_NE(tractor, nullptr);
    ASSERT_NE(planter, nullptr);
    PlayerPickup* hand = Farmer()->GetComponent<PlayerPickup>();
    VehiclesChanger* registry = VehiclesChanger::Instance.get();
    GrassManager* crops = GrassManager::Instance.get();
    const std::size_t plantsBefore = crops->cultureCount();

    // The sack of corn in front of the barn: round the farmhouse, up to it, look down at it, take it.
    GameObject* bag = Bag("Milho");
    ASSERT_NE(bag, nullptr);
    Ref<GameObject> bagRef = bag;
    Vector3 bagAt = bag->transform()->position();
    ASSERT_TRUE(WalkTo({-1.0f, 0.0f, -3.4f}));
    ASSERT_TRUE(WalkTo(bagAt + Vector3{0.0f, 0.0f, -1.2f}));
    ASSERT_TRUE(LookAt(bagAt));
    Tap(KeyCode::F);
    ASSERT_TRUE(hand->heldObject) << "the farmer holds the sack";

    // Round the planter's tail to its hopper side, and hold the sack over the hopper until it is empty.
    Transform* body = planter->transform();
    const Vector3 hopper = body->TransformPoint({0.0f, 1.0f, -2.15f});
    const Vector3 side = body->TransformPoint({0.0f, 0.0f, -4.4f}); // behind the planter
    ASSERT_TRUE(WalkTo({side.x, 0.0f, side.z}));
    ASSERT_TRUE(LookAt(hopper + Vector3{0.0f, 0.3f, 0.0f}));
    ASSERT_TRUE(WalkTo(body->TransformPoint({0.0f, 0.0f, -3.75f})));
    ASSERT_TRUE(LookAt(hopper + Vector3{0.0f, 0.3f, 0.0f}));
    ASSERT_TRUE(Until([&] { return !bagRef; }, 5.0f)) << "the sack pours out and is gone";
    EXPECT_FALSE(hand->heldObject);
    EXPECT_EQ(ProductName(*planter->Load()), "Milho");
    EXPECT_FLOAT_EQ(planter->Load()->seedStock, 40.0f);

    // Along the planter's side to its drawbar, then the interact press on the coupling.
    const Vector3 eye = body->position();
    ASSERT_TRUE(WalkTo(body->TransformPoint({-2.3f, 0.0f, -3.0f})));
    ASSERT_TRUE(WalkTo(body->TransformPoint({-2.3f, 0.0f, -0.4f})));
    ASSERT_TRUE(LookAt(eye));
    Tap(KeyCode::F);
    ASSERT_TRUE(Until([&] { return planter->IsCoupled(); }, 3.0f)) << "the planter is coupled";

    // Into the tractor by its door, the planter on, high range second gear, across field 1.
    Vector3 door = tractor->enterExitPoints[0]->position();
    Vector3 out = door - tractor->transform()->position();
    out.y = 0.0f;
    ASSERT_TRUE(LookAt(door + Vector3{0.0f, 1.7f, 0.0f}));
    ASSERT_TRUE(WalkTo(door + out.normalized() * 0.6f));
    Tap(KeyCode::E);
    ASSERT_TRUE(registry->playerInsideVehicle);
    ASSERT_EQ(registry->_nearestVehicle.get(), tractor);
    Until([] { return false; }, 1.2f);
    Tap(KeyCode::V);
    EXPECT_TRUE(planter->allowPainting);
    SimpleVehicleController* car = tractor->vehicle.get();
    Tap(KeyCode::Alpha1);
    Tap(KeyCode::Alpha5);
    input->InjectKey(KeyCode::W, true);
    ASSERT_TRUE(Until([&] { return tractor->transform()->position().x >= 78.0f; }, 60));
    input->InjectKey(KeyCode::W, false);
    input->InjectKey(KeyCode::S, true);
    ASSERT_TRUE(Until([&] { return car->currentSpeed < 0.5f; }, 20));
    input->InjectKey(KeyCode::S, false);
    Until([] { return false; }, 1.0f);

    const std::size_t sown = crops->cultureCount() - plantsBefore;
    const float left = planter->Load()->seedStock;
    EXPECT_GT(sown, 100u) << "a strip of plants across the field";
    // The strip is sown ground on the map's ground-type map, behind the planter and not on the yard.
    SplatMapManager* ground = SplatMapManager::Instance.get();
    ASSERT_TRUE(ground && ground->indexMapTexture);
    const Vector3 strip = planter->transform()->TransformPoint({0.0f, 0.0f, -12.0f});
    EXPECT_EQ(ground->GetSoilNameByUV(ground->WorldToUV(strip)), "PlanterDirt");
    EXPECT_EQ(ground->GetSoilNameByUV(ground->WorldToUV({36.0f, 0.0f, -4.0f})), "Grass1") << "nothing off the field";
    EXPECT_LT(left, 40.0f);
    EXPECT_GT(left, 39.0f);
    input->StopRecording();
    RecordProperty("frames", s.frames());
    std::printf("planting day: %d frames, %zu plants sown, %.4f kg left\n", s.frames(), sown, left);
    if (const char* dest = std::getenv("LAVOURA_REPLAY_OUT"))
        std::filesystem::copy_file(recording, dest, std::filesystem::copy_options::overwrite_existing);
}
} // namespace
