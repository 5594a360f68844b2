/*
 * Tests the registry that puts the farmer into a vehicle, takes him out again and shows the speed
 * and gear of the one he drives. The fixture builds a farmer, two parked tractors, a hidden
 * driving camera and two labels, and wires them to the registry by hand. Tests either call
 * EnterVehicle and ExitVehicle directly or tap E to go through the input path. Where a speed
 * matters, SpeedHolder forces it on the tractor's body. Registration order matters throughout: the
 * first tractor has index 0 and the second index 1.
 */
#include "vehicles/VehiclesChanger.h"
#include "../player/PlayerFixture.h"
#include "engine/content/Resources.h"
#include "engine/content/SceneLoader.h"
#include "engine/physics/Rigidbody.h"
#include "engine/runtime/Time.h"
#include "engine/ui/Toast.h"
#include "vehicles/CarCameraOrbit.h"
#include "vehicles/SimpleVehicleController.h"

using engine::GameObject;
using engine::KeyCode;
using engine::Vector3;

namespace
{
/// Holds a body at a ground speed along +z, set in Update before the registry reads it.
class SpeedHolder : public engine::Behaviour
{
    ENGINE_COMPONENT(SpeedHolder, engine::Behaviour)
  public:
    engine::Ref<engine::Rigidbody> body;
    // While this is negative or no body is set, Update leaves the physics alone, so tests that
    // don't use the holder are unaffected.
    float kmh = -1.0f; ///< negative: let go

  protected:
    void Update() override
    {
        // Converts km/h to m/s: 2.4 / 3.6 is about 0.67. The whole velocity is replaced on each
        // update, so sideways and vertical motion are cleared as well.
        if (engine::Rigidbody* b = body.get(); b && kmh >= 0.0f)
            b->SetVelocity({0.0f, 0.0f, kmh / 3.6f});
    }
};

// The yard with two tractors side by side, the registry, the driving camera (hidden until he drives) and
// the speed and gear labels.
class VehiclesChangerTest : public PlayerFixture
{
  protected:
    VehiclesChangerTest()
    {
        holder = GameObject::Create("SpeedHolder")->AddComponent<SpeedHolder>();
        GameObject* camObject = GameObject::Create("CarCamera");
        camObject->AddComponent<engine::Camera>();
        camera = camObject->AddComponent<CarCameraOrbit>();
        // Starts hidden so that a test can see the registry switch it on at entry and off at exit.
        camObject->SetActive(false);
        registry = GameObject::Create("GameManager")->AddComponent<VehiclesChanger>();
        registry->characterObject = farmer;
        registry->carCamera = camera;
        registry->speedLabel = GameObject::Create("Speed")->AddComponent<engine::Text>();
        registry->gearLabel = GameObject::Create("Gear")->AddComponent<engine::Text>();
        // Must come after the registry is created, because Spawn registers the vehicle with it.
        // The order of these two lines gives the tractors their indices.
        first = Spawn("Trator_4x2", {6.0f, 0.0f, 0.0f});
        second = Spawn("Trator_4x4", {12.0f, 0.0f, 0.0f});
        harness.StepSeconds(1.0f); // parked on their supports, the farmer on his feet
    }
    // Loads the template by name, places a copy and registers it. A missing template is reported
    // by name before the pointer is used.
    VehicleStats* Spawn(const char* name, Vector3 at)
    {
        auto tpl = engine::Resources::Load<engine::Template>(std::string("templates/") + name);
        EXPECT_NE(tpl, nullptr) << name;
        GameObject* g = engine::Instantiate(*tpl, at, engine::Quaternion::identity());
        auto* v = g->GetComponent<VehicleStats>();
        registry->RegisterVehicle(v);
        return v;
    }
    // Moves the farmer in one jump. The character controller is switched off while the pose is
    // written and on again afterwards, so it takes no part in the jump.
    void PlaceFarmer(Vector3 at, float yaw = 0.0f)
    {
        cc->SetEnabled(false);
        farmer->transform()->SetPositionAndRotation(at, engine::Quaternion::Euler(0.0f, yaw, 0.0f));
        cc->SetEnabled(true);
    }
    /// Beside the first tractor's enter point, then in through the registry.
    void EnterFirst()
    {
        // The offset is in the tractor's own space, so it holds for any pose. Its horizontal
        // length is the root of 1.96 + 0.81, about 1.66, well inside the reach for entering.
        PlaceFarmer(first->transform()->TransformPoint({-1.4f, 1.0f, -0.9f}));
        registry->EnterVehicle(first);
    }
    static SimpleVehicleController* Controller(VehicleStats* v) { return v->vehicle.get(); }

    SpeedHolder* holder = nullptr;
    CarCameraOrbit* camera = nullptr;
    VehiclesChanger* registry = nullptr;
    VehicleStats* first = nullptr;
    VehicleStats* second = nullptr;
};

TEST_F(VehiclesChangerTest, TheListKeepsEachVehicleOnceAndForgetsOnlyWhatItHolds)
{
    EXPECT_EQ(VehiclesChanger::Instance.get(), registry);
    // The constructor has registered this tractor already, so the size staying at 2 shows that
    // both the duplicate and the null were ignored.
    registry->RegisterVehicle(first);
    registry->RegisterVehicle(nullptr);
    ASSERT_EQ(registry->vehicles.size(), 2u);
    registry->UnregisterVehicle(nullptr);
    registry->UnregisterVehicle(first);
    // Removing the same vehicle again must leave the other entry alone.
    registry->UnregisterVehicle(first);
    ASSERT_EQ(registry->vehicles.size(), 1u);
    EXPECT_EQ(registry->vehicles[0].get(), second);
}

TEST_F(VehiclesChangerTest, AnEmptyEntryOfTheScenesListIsDroppedWithAWarning)
{
    // Two nulls around one valid path: the list must shrink to the valid entry and log one warning
    // for each null. The path resolves to the tractor the fixture has already spawned.
    engine::Json tree = engine::Json::parse(R"({"name": "OtherManager", "components": [{"type": "VehiclesChanger",
        "fields": {"vehicles": [null, "/Trator_4x2", null]}}]})");
    GameObject* g = engine::BuildObject(*harness.scene(), tree, nullptr, "test");
    auto* other = g->GetComponent<VehiclesChanger>();
    ASSERT_EQ(other->vehicles.size(), 1u);
    EXPECT_EQ(other->vehicles[0].get(), first);
    int warned = 0;
    // The comparison adds 1 for each exact match, so a change to the wording of the warning fails
    // the count.
    for (const engine::testing::LogEntry& e : harness.log())
        warned += e.text == "There is a null reference in the vehicles list. Removing. Make sure that vehicles list "
                            "does not contain any null references.";
    EXPECT_EQ(warned, 2);
    // Puts the fixture's registry back as the shared instance, now that a second one has been
    // built in the scene.
    VehiclesChanger::Instance = registry;
}

TEST_F(VehiclesChangerTest, EnteringTakesTheHorizontalDistanceToTheVehiclesOrigin)
{
    struct Case
    {
        Vector3 offset; // from the tractor's origin
        bool enters;
    };
    // The cases pin the limit and the metric. 3.1 to the side is refused, and exactly 3 behind is
    // accepted. The middle case is about 5.4 away in space but only 2 on the ground, so height
    // must not count.
    for (Case c : {Case{{3.1f, 1.0f, 0.0f}, false}, Case{{2.0f, 5.0f, 0.0f}, true}, Case{{0.0f, 1.0f, -3.0f}, true}})
    {
        PlaceFarmer(first->transform()->position() + c.offset);
        registry->EnterVehicle(first);
        EXPECT_EQ(registry->playerInsideVehicle, c.enters) << c.offset.x << " " << c.offset.y;
        // Holds for the refused case too: the vehicle is remembered as the nearest even when he is
        // too far away to enter.
        EXPECT_EQ(registry->_nearestVehicle.get(), first);
        EXPECT_EQ(farmer->activeSelf(), !c.enters);
        // The next case needs him on foot again, and the vehicle free.
        if (c.enters)
            registry->ExitVehicle();
        harness.Step();
    }
}

TEST_F(VehiclesChangerTest, EnteringSeatsTheFarmerStartsOnlyThatTractorAndShowsTheDrivingCamera)
{
    int entered = 0;
    registry->onVehicleEnter.AddListener([&](const engine::Variant&) { ++entered; });
    Controller(second)->engineRunning = true; // left running somehow: only the entered one runs
    EnterFirst();
    EXPECT_EQ(entered, 1);
    EXPECT_TRUE(registry->playerInsideVehicle);
    EXPECT_FALSE(farmer->activeSelf());
    // He is parented to the tractor while seated, so he travels with it although his object is
    // inactive.
    EXPECT_EQ(farmer->transform()->parent(), first->transform());
    EXPECT_TRUE(camera->gameObject()->activeSelf());
    EXPECT_EQ(camera->car.get(), first->headCam.get());
    EXPECT_TRUE(Controller(first)->isActive);
    EXPECT_TRUE(Controller(first)->engineRunning);
    EXPECT_FALSE(Controller(second)->engineRunning);
    EXPECT_FALSE(Controller(second)->isActive);
    EXPECT_TRUE(first->isActive);
    EXPECT_EQ(registry->currentVehicleIndex, 0);
    ASSERT_TRUE(registry->driver);
    EXPECT_TRUE(registry->driver->activeSelf());

    // Sitting in one he cannot be put into another.
    PlaceFarmer(second->transform()->position() + Vector3{1.0f, 1.0f, 0.0f});
    // He is only 1 away horizontally, so distance cannot be the reason for the refusal; being
    // seated already is.
    registry->EnterVehicle(second);
    EXPECT_EQ(registry->_nearestVehicle.get(), first);
    EXPECT_FALSE(second->isActive);
}

TEST_F(VehiclesChangerTest, OnePressBesideTwoTractorsPutsHimInTheFirstRegisteredOnly)
{
    // The second tractor faces the first, so their enter points face each other across a narrow gap.
    second->transform()->SetPositionAndRotation({2.0f, 0.0f, 0.0f}, engine::Quaternion::Euler(0.0f, 180.0f, 0.0f));
    PlaceFarmer({4.0f, 1.0f, 0.0f}); // 1.5 m from both enter points, 2 m from both tractors
    harness.Step();
    // Both tractors are equally near, so distance cannot decide and registration order does. The
    // one press must also be used up by the first, or the second would take him as well.
    Tap(KeyCode::E);
    EXPECT_TRUE(registry->playerInsideVehicle);
    EXPECT_EQ(registry->_nearestVehicle.get(), first);
    EXPECT_FALSE(second->isActive);
}

TEST_F(VehiclesChangerTest, TheFirstEntryCannotBeLeftForOneSecondAndTheLabelsWaitWithIt)
{
    // A marker the registry would not write itself, so any early update of the label shows up.
    registry->speedLabel->text = "-";
    EnterFirst();
    harness.StepSeconds(0.5f);
    // Half a second after entry the press must be ignored.
    Tap(KeyCode::E);
    EXPECT_TRUE(registry->playerInsideVehicle);
    EXPECT_EQ(registry->speedLabel->text, "-");
    // Together with the first wait this makes 1.1 seconds, just past the lock. The flag is then
    // set, and the speed label gets its first text.
    harness.StepSeconds(0.6f);
    EXPECT_TRUE(registry->preventFirstEnterBug);
    EXPECT_EQ(registry->speedLabel->text, "0");
    Tap(KeyCode::E);
    EXPECT_FALSE(registry->playerInsideVehicle);
    EXPECT_TRUE(harness.LogContains("Exit pressed"));
    EXPECT_TRUE(farmer->activeSelf()) << "the same press did not put him back in";
}

TEST_F(VehiclesChangerTest, LeavingIsRefusedAboveTwoKilometresAnHourWithTheToast)
{
    EnterFirst();
    // Gets past the one-second lock after the first entry, so that only the speed can refuse the
    // exit.
    harness.StepSeconds(1.2f);
    holder->body = Controller(first)->rb;
    holder->kmh = 2.4f;
    harness.Step();
    Tap(KeyCode::E);
    EXPECT_TRUE(registry->playerInsideVehicle);
    // The literal is split after the hex escape because the next letter, c, is itself a hex digit
    // and would be read as part of the escape.
    EXPECT_EQ(engine::Toast::current(), "<color=red>Calma calabreso, quer pular do ve\xEF\xBF\xBD"
                                        "culo em movimento!</color>\n Pare o ve\xEF\xBF\xBD"
                                        "culo para descer!");
    // Exactly 2 is still allowed; the refusal starts above it.
    holder->kmh = 2.0f;
    harness.Step();
    Tap(KeyCode::E);
    EXPECT_FALSE(registry->playerInsideVehicle);
}

TEST_F(VehiclesChangerTest, LeavingPutsHimWhereHeGotInRelativeToTheTractorsNewPose)
{
    EnterFirst();
    // Saved before the move: this is where he got in, in the tractor's own space, and the exit
    // must use it with the new pose.
    Vector3 local = registry->_relativeEnterPosition;
    harness.StepSeconds(1.2f);
    // The tractor has been driven elsewhere and turned.
    engine::Rigidbody* body = Controller(first)->rb.get();
    first->transform()->SetPositionAndRotation({40.0f, 0.0f, 30.0f}, engine::Quaternion::Euler(0.0f, 90.0f, 0.0f));
    // Clears any motion left in the body, so the tractor rests at its new pose when he gets out.
    body->SetVelocity({});
    harness.Step();
    int left = 0;
    registry->onVehicleExit.AddListener([&](const engine::Variant&) { ++left; });
    registry->ExitVehicle();
    EXPECT_EQ(left, 1);
    EXPECT_EQ(farmer->transform()->parent(), nullptr);
    EXPECT_TRUE(farmer->activeSelf());
    EXPECT_LT(Vector3::Distance(FarmerAt(), first->transform()->TransformPoint(local)), 1e-3f);
    // He must face along the tractor's right side, flattened to the ground. With the tractor
    // turned 90 degrees that is -z. A dot product above 0.9999 allows less than one degree of
    // error.
    Vector3 right = first->transform()->right();
    EXPECT_GT(Vector3::Dot(farmer->transform()->forward(), Vector3{right.x, 0.0f, right.z}.normalized()), 0.9999f);
    EXPECT_GT(farmer->transform()->up().y, 0.9999f);
    EXPECT_FALSE(camera->gameObject()->activeSelf());
    EXPECT_FALSE(Controller(first)->isActive);
    EXPECT_FALSE(first->isActive);
    // The driver figure exists only while somebody is driving.
    EXPECT_EQ(registry->driver.get(), nullptr);
}

TEST_F(VehiclesChangerTest, TheLabelsShowTheDrivenTractorsSpeedAndGearEvenAfterTheListChanges)
{
    // Into the second, listed after the first; then the first leaves the list, so the second moves to
    // index 0. The display stays on the tractor he drives.
    PlaceFarmer(second->transform()->TransformPoint({-1.4f, 1.0f, -0.9f}));
    registry->EnterVehicle(second);
    EXPECT_EQ(registry->currentVehicleIndex, 1);
    harness.StepSeconds(1.2f);
    registry->UnregisterVehicle(first);
    // Both the holder and the gear fields below act on the second tractor, so a label that
    // followed the old index or the removed vehicle would show something else.
    holder->body = Controller(second)->rb;
    holder->kmh = 10.0f;
    SimpleVehicleController* c = Controller(second);
    c->isLowGear = true;
    c->currentGear = 2;
    harness.StepSeconds(0.3f);
    EXPECT_EQ(registry->speedLabel->text, "10");
    EXPECT_NEAR(c->currentSpeed, 10.0f, 1e-3f);
    EXPECT_EQ(registry->gearLabel->text, "<size=30>L2</size>");
    // The index is worked out again from the driven vehicle: it was 1 at entry and is 0 once the
    // first entry has gone.
    EXPECT_EQ(registry->currentVehicleIndex, 0);
    // Reverse only puts an R in front of the gear's name: L2 becomes RL2.
    c->isReverse = true;
    harness.StepSeconds(0.3f);
    EXPECT_EQ(registry->gearLabel->text, "<size=30>RL2</size>");
}

TEST(VehiclesChangerLabels, GearAndSpeedText)
{
    struct Case
    {
        bool low;
        int gear;
        bool reverse;
        bool names;
        const char* text;
    };
    // Gears outside the list are held to its ends: 0 gives L1 and 9 gives H4. Without names the
    // label is the bare gear number, with no size tag.
    for (Case c : {Case{true, 2, false, true, "<size=30>L2</size>"}, Case{false, 1, true, true, "<size=30>RH1</size>"},
                   Case{true, 1, true, true, "<size=30>RL1</size>"}, Case{true, 3, false, false, "3"},
                   Case{true, 0, false, true, "<size=30>L1</size>"}, Case{false, 9, false, true, "<size=30>H4</size>"}})
    {
        Gearbox box;
        box.isLowGear = c.low;
        box.currentGear = c.gear;
        box.isReverse = c.reverse;
        // Only the low list is emptied, which is enough because the one case without names is in
        // low gear.
        if (!c.names)
            box.gearNamesLow.clear();
        EXPECT_EQ(VehiclesChanger::GearLabelText(box), c.text) << c.gear;
    }
    // The speed is rounded to a whole number, not cut off: 12.6 shows as 13.
    EXPECT_EQ(VehiclesChanger::SpeedLabelText(12.6f), "13");
    EXPECT_EQ(VehiclesChanger::SpeedLabelText(0.2f), "0");
}

TEST_F(VehiclesChangerTest, HungerStopsWhileHeDrivesAndCountsAfreshWhenHeLeaves)
{
    player->playerData->hunger = 50.0f;
    RunClock(); // a game minute a frame
    // 200 minutes on foot, too few to cost a point, but enough to show later whether they were
    // carried over.
    harness.Step(200);
    EnterFirst();
    harness.Step(500);
    EXPECT_FLOAT_EQ(player->playerData->hunger, 50.0f);
    registry->ExitVehicle();
    // A point of hunger takes 360 minutes on foot. Had the 200 from before the drive been kept, it
    // would have gone after 160 steps; instead 359 change nothing and the next one takes it.
    harness.Step(359);
    EXPECT_FLOAT_EQ(player->playerData->hunger, 50.0f);
    harness.Step(1);
    EXPECT_FLOAT_EQ(player->playerData->hunger, 49.0f);
}
} // namespace
