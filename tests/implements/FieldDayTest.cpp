/*
 * Plays one long session on the map and checks the fields after each job. MapSession does the
 * walking, steering and key presses, while the test reads the results from the vehicle registry,
 * the crop store and the soil map. The legs form a chain: each starts where the one before it left
 * the tractor or the farmer, so a changed waypoint shifts what follows. Recording starts in the
 * fixture's constructor and ends after the last job, and a fatal assertion on the way leaves the
 * test before the copy is made.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>

#include "app/GameTypes.h"
#include "core/FarmManager.h"
#include "crops/GrassManager.h"
#include "engine/input/InputModule.h"
#include "engine/math/Mathf.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/testing/Harness.h"
#include "engine/text/Random.h"
#include "engine/ui/Toast.h"
#include "implements/FixedImplementsQuorvane.h"
#include "implements/HitchModule.h"
#include "implements/HitchPoints.h"
#include "implements/PlowSystem.h"
#include "implements/Sprayers.h"
#include "implements/Trailler_Quorvane.h"
#include "player/PlayerController.h"
#include "terrain/SplatMapManager.h"
#include "tests/support/MapSession.h"
#include "vehicles/SimpleVehicleController.h"
#include "vehicles/VehicleStats.h"
#include "vehicles/VehiclesChanger.h"

using namespace engine;

namespace
{
// A field day on the default map, played through the keyboard and the mouse only: the four-wheel-drive
// tractor drives out past field 1, backs onto the towed plough, the farmer couples it and ploughs the
// harvested corn field; the two-wheel-drive tractor takes the boom sprayer behind it across the weedy young
// soy; then the farmer sprays the soy on foot with the knapsack sprayer. The input is recorded; with
// LAVOURA_REPLAY_OUT set the recording is copied there (the replay the app tests play).
class FieldDayTest : public ::testing::Test
{
  protected:
    FieldDayTest()
    {
        RegisterGameTypes();
        input = h.runtime().GetModule<InputModule>();
        recording = h.dataDir() + "/field_day.jsonl";
        // EXPECT, because a fatal assertion returns from its function and can't be used in a
        // constructor.
        EXPECT_TRUE(s.OpenRecorded(recording, 11));
    }

    GameObject* Farmer() const { return GameObject::Find("Player"); }
    PlayerController* Walker() const { return Farmer()->GetComponent<PlayerController>(); }
    /// The machine of that kind whose object has that name.
    template <class T> T* Machine(const std::string& name) const
    {
        // rfind with position 0 matches only at the start, so a name with something appended still
        // counts. The first match wins, and no match gives null.
        for (T* c : FindObjectsOfType<T>())
            if (c->gameObject()->name().rfind(name, 0) == 0)
                return c;
        return nullptr;
    }
    std::string Ground(Vector3 p) const
    {
        SplatMapManager* m = SplatMapManager::Instance.get();
        return m->GetSoilNameByUV(m->WorldToUV(p));
    }
    bool LookAt(Vector3 point) { return s.LookAt(point); }
    bool Follow(Transform* body, Vector3 from, Vector3 dir, bool reverse, const std::function<bool()>& done,
                float seconds)
    {
        return s.Follow(body, from, dir, reverse, done, seconds);
    }
    bool Stop(SimpleVehicleController* car) { return s.Stop(car); }
    // Dereferences v, so callers rule out null first, as the test does with one ASSERT over all
    // the machines.
    bool GetIn(VehicleStats* v) { return s.GetInFacingTheDoor(*v); }

    engine::testing::Harness h;
    // Built from h, so it has to be declared after it: members are initialised in order of
    // declaration and destroyed in reverse.
    MapSession s{h};
    InputModule* input = nullptr;
    std::string recording;
};

TEST_F(FieldDayTest, PloughsTheStubbleAndSpraysTheWeedySoyFromTheTractorAndOnFoot)
{
    // Instance is tested before its list is read, since it may still be null in the first frames.
    ASSERT_TRUE(s.Until([] { return VehiclesChanger::Instance && !VehiclesChanger::Instance->vehicles.empty(); }, 2));
    s.Wait(1.0f);
    VehicleStats* big = MapSession::Vehicle("Trator_4x4");
    VehicleStats* small = MapSession::Vehicle("Trator_4x2");
    PlowSystem* plough = Machine<PlowSystem>("Arado_Arrasto");
    TractorSprayer* sprayer = Machine<TractorSprayer>("Pulverizador_Barras");
    ManualSpray* hand = FindObjectOfType<ManualSpray>();
    ASSERT_TRUE(big && small && plough && sprayer && hand);
    VehiclesChanger* registry = VehiclesChanger::Instance.get();
    HitchModule* bigHitch = big->GetComponentInChildren<HitchModule>(true);

    // ---- the plough: out past field 1, into the plough's lane, back onto its drawbar ----
    ASSERT_TRUE(s.WalkTo({1.0f, 0.0f, -0.5f}));
    ASSERT_TRUE(GetIn(big));
    SimpleVehicleController* car = big->vehicle.get();
    s.Tap(KeyCode::Alpha1);
    s.Tap(KeyCode::Alpha5);
    Transform* body = big->transform();
    // A copy taken before the plough moves. The later legs, the ploughing lane and the soil check
    // keep using it once the plough is in tow.
    const Vector3 eye = plough->transform()->position();
    // A leg is a line, given by a point and a direction, then whether to reverse, the condition
    // that ends it and a limit in seconds. The condition here watches the axis being driven along.
    ASSERT_TRUE(Follow(
        body, {8, 0, -4}, {1, 0, 0}, false, [&] { return body->position().x > 28.0f; }, 60));
    // North past the plough's lane, east beside the plough, then into its lane well beyond it.
    ASSERT_TRUE(Follow(
        body, {36, 0, -4}, {0, 0, 1}, false, [&] { return body->position().z > eye.z; }, 60));
    ASSERT_TRUE(Follow(
        body, {36, 0, eye.z + 7.0f}, {1, 0, 0}, false, [&] { return body->position().x > eye.x + 6.0f; }, 60));
    // From 6 to 24 m past the plough, the tractor has 18 m to line up before it backs along the
    // same line.
    ASSERT_TRUE(Follow(
        body, {eye.x + 6.0f, 0, eye.z}, {1, 0, 0}, false, [&] { return body->position().x > eye.x + 24.0f; }, 60));
    ASSERT_TRUE(Stop(car));
    s.Tap(KeyCode::Alpha1); // low range
    s.Tap(KeyCode::Alpha4);
    // Two presses, because the Alpha5 above had shifted up once. The other tractor gets no Alpha5
    // before it backs up and needs one press.
    s.Tap(KeyCode::Alpha4);
    ASSERT_TRUE(car->isReverse);
    // Ends when the hitch module has picked up the plough's HitchPoints, not at a set distance.
    // The direction is that of travel, so the nose still points to +x.
    ASSERT_TRUE(Follow(
        body, {eye.x + 30.0f, 0, eye.z}, {-1, 0, 0}, true,
        [&] { return bigHitch->hitchPoint.get() == plough->GetComponent<HitchPoints>(); }, 60))
        << "the pin reaches the plough's eye";
    ASSERT_TRUE(Stop(car));
    s.Tap(KeyCode::E);
    ASSERT_FALSE(registry->playerInsideVehicle);

    // Beside the drawbar, the interact press on the plough's eye couples it.
    Transform* ploughAt = plough->transform();
    // TransformPoint turns offsets in the plough's own frame into world points, so the path holds
    // however the plough stands.
    ASSERT_TRUE(s.WalkTo(ploughAt->TransformPoint({2.2f, 0.0f, 1.0f})));
    ASSERT_TRUE(s.WalkTo(ploughAt->TransformPoint({1.6f, 0.0f, -0.3f})));
    ASSERT_TRUE(LookAt(ploughAt->position()));
    s.Tap(KeyCode::F);
    ASSERT_TRUE(s.Until([&] { return plough->trailler_Quorvane->controller.get() == car; }, 3.0f))
        << "the plough is coupled";

    // In again, forward in first gear, the plough lowered, across the stubble.
    ASSERT_TRUE(GetIn(big));
    s.Tap(KeyCode::Alpha5);
    ASSERT_FALSE(car->isReverse);
    s.Tap(KeyCode::V);
    ASSERT_TRUE(plough->allowPlow);
    // Counts the whole store, not just this field, so the difference covers every plant lost
    // during the pass.
    const std::size_t plantsBefore = GrassManager::Instance->cultureCount();
    ASSERT_TRUE(Follow(
        body, {36, 0, eye.z}, {1, 0, 0}, false, [&] { return body->position().x > 86.0f; }, 90));
    ASSERT_TRUE(Stop(car));
    s.Tap(KeyCode::V);
    EXPECT_FALSE(plough->allowPlow);
    const std::size_t ploughedIn = plantsBefore - GrassManager::Instance->cultureCount();
    EXPECT_GT(ploughedIn, 100u) << "a band of stubble ploughed in";
    // x 65 is well short of the 86 where the pass ends, and eye.z is the line the tractor
    // followed.
    EXPECT_EQ(Ground({65.0f, 0.0f, eye.z}), "PlowDirt");
    EXPECT_EQ(Ground({65.0f, 0.0f, 51.0f}), "HarvestedDirt") << "the rest of the field stays as it was";
    s.Tap(KeyCode::E);
    ASSERT_FALSE(registry->playerInsideVehicle);

    // ---- the boom sprayer: the two-wheel-drive tractor backs onto it north of the yard ----
    // Out by the door on the left, round the tractor's nose, back to the yard.
    ASSERT_TRUE(s.WalkTo(body->position() + Vector3{1.0f, 0.0f, 3.5f}, true));
    // The tractor faces +x after the pass: +z is its left, +5 in x is ahead of its nose and -8 in
    // z is to its right.
    ASSERT_TRUE(s.WalkTo(body->position() + Vector3{5.0f, 0.0f, 0.0f}, true));
    ASSERT_TRUE(s.WalkTo(body->position() + Vector3{3.0f, 0.0f, -8.0f}, true));
    ASSERT_TRUE(s.WalkTo({34.0f, 0.0f, 20.0f}, true, 60.0f));
    ASSERT_TRUE(s.WalkTo({12.0f, 0.0f, 6.0f}, true, 60.0f));
    ASSERT_TRUE(GetIn(small));
    SimpleVehicleController* car2 = small->vehicle.get();
    Transform* body2 = small->transform();
    Transform* boomAt = sprayer->transform();
    const Vector3 boom = boomAt->position();
    ASSERT_TRUE(Follow(
        body2, {8, 0, 2}, {1, 0, 0}, false, [&] { return body2->position().x > 16.0f; }, 60));
    // Goes north 10 m to the east of the sprayer, then the next leg returns to the sprayer's x and
    // runs on to 16 m beyond it.
    ASSERT_TRUE(Follow(
        body2, {boom.x + 10.0f, 0, 2}, {0, 0, 1}, false, [&] { return body2->position().z > boom.z + 2.0f; }, 60));
    ASSERT_TRUE(Follow(
        body2, {boom.x, 0, boom.z + 2.0f}, {0, 0, 1}, false, [&] { return body2->position().z > boom.z + 16.0f; }, 60));
    ASSERT_TRUE(Stop(car2));
    s.Tap(KeyCode::Alpha4);
    ASSERT_TRUE(car2->isReverse);
    HitchModule* smallHitch = small->GetComponentInChildren<HitchModule>(true);
    ASSERT_TRUE(Follow(
        body2, {boom.x, 0, boom.z + 30.0f}, {0, 0, -1}, true,
        [&] { return smallHitch->hitchPoint.get() == sprayer->GetComponent<HitchPoints>(); }, 60))
        << "the tractor backs up to the sprayer";
    ASSERT_TRUE(Stop(car2));
    s.Tap(KeyCode::E);
    ASSERT_FALSE(registry->playerInsideVehicle);
    ASSERT_TRUE(s.WalkTo(boomAt->TransformPoint({-1.8f, 0.0f, 1.0f})));
    ASSERT_TRUE(s.WalkTo(boomAt->TransformPoint({-1.3f, 0.0f, 0.2f})));
    ASSERT_TRUE(LookAt(boomAt->position() + Vector3{0.0f, 0.1f, 0.0f}));
    s.Tap(KeyCode::F);
    ASSERT_TRUE(s.Until([&] { return sprayer->implementsQuorvane->controller.get() == car2; }, 10.0f))
        << "the sprayer is coupled";
    ASSERT_TRUE(GetIn(small));
    s.Tap(KeyCode::Alpha5);
    ASSERT_FALSE(car2->isReverse);
    ASSERT_TRUE(Follow(
        body2, {boom.x, 0, boom.z}, {0, 0, 1}, false, [&] { return body2->position().z > 72.0f; }, 60));
    // Opened near z 72, the booms have the stretch up to z 85, where the counted strip begins, to
    // unfold and start spraying.
    s.Tap(KeyCode::V);
    EXPECT_TRUE(sprayer->isOpening);
    // Counts the weedy plants in a rectangle, edges included.
    const auto weedy = [](float x0, float x1, float z0, float z1)
    {
        int n = 0;
        for (const CultureData& r : GrassManager::Instance->Records())
            n += r.haveWeed && r.pos.x >= x0 && r.pos.x <= x1 && r.pos.z >= z0 && r.pos.z <= z1;
        return n;
    };
    // Needed for the zero after the pass to mean anything: the strip has to hold weeds first.
    ASSERT_GT(weedy(boom.x - 3.0f, boom.x + 3.0f, 85.0f, 100.0f), 50);
    // The sprayer trails behind, so the tractor goes on to z 108, 8 m past the end of the strip.
    ASSERT_TRUE(Follow(
        body2, {boom.x, 0, boom.z}, {0, 0, 1}, false, [&] { return body2->position().z > 108.0f; }, 90));
    ASSERT_TRUE(Stop(car2));
    // Read before the next V press, which folds the booms and stops the work.
    EXPECT_TRUE(sprayer->working);
    EXPECT_EQ(weedy(boom.x - 3.0f, boom.x + 3.0f, 85.0f, 100.0f), 0) << "the weeds under the booms are gone";
    EXPECT_GT(weedy(4.0f, 10.0f, 85.0f, 100.0f), 50) << "beyond the booms' reach they stand";
    s.Tap(KeyCode::V);
    s.Tap(KeyCode::E);
    ASSERT_FALSE(registry->playerInsideVehicle);
    ASSERT_TRUE(s.WalkTo(body2->position() + Vector3{-3.5f, 0.0f, 1.0f}, true));

    // ---- on foot with the knapsack sprayer along the soy's west side ----
    Transform* handAt = hand->transform();
    ASSERT_TRUE(s.WalkTo(handAt->position() + Vector3{1.2f, 0.0f, 0.0f}, true, 60.0f));
    ASSERT_TRUE(LookAt(handAt->position() + Vector3{0.0f, 0.3f, 0.0f}));
    s.Tap(KeyCode::F);
    ASSERT_TRUE(Walker()->holdManualImplement) << "the farmer carries the sprayer";
    // Counted after the tractor's pass, so weeds that the booms took aren't credited to the walk.
    const int west = weedy(-2.0f, 0.0f, 85.0f, 100.0f);
    ASSERT_GT(west, 5);
    ASSERT_TRUE(s.WalkTo({-1.3f, 0.0f, 82.0f}));
    // The walk runs from z 82 to 103, three metres past both ends of the counted strip, at an x
    // inside it.
    ASSERT_TRUE(s.WalkTo({-1.3f, 0.0f, 103.0f}, false, 60.0f));
    // Integer division: with 7 weeds before, west / 2 is 3 and at most 2 may be left.
    EXPECT_LT(weedy(-2.0f, 0.0f, 85.0f, 100.0f), west / 2) << "sprayed on the walk";
    s.Tap(KeyCode::F);
    EXPECT_FALSE(Walker()->holdManualImplement);

    // Stopped before the copy below, so nothing more is recorded while the file is copied.
    input->StopRecording();
    std::printf("field day: %d frames, %zu plants ploughed in\n", s.frames(), ploughedIn);
    // An unset variable gives null and no copy. copy_file without an error code throws when it
    // fails, which fails the test.
    if (const char* dest = std::getenv("LAVOURA_REPLAY_OUT"))
        std::filesystem::copy_file(recording, dest, std::filesystem::copy_options::overwrite_existing);
}
} // namespace
