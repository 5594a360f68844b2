#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>

#include "../support/MapSession.h"
#include "DefaultMap.h"
#include "app/GameTypes.h"
#include "core/FarmManager.h"
#include "crops/GrassManager.h"
#include "crops/SeedBag.h"
#include "engine/input/InputModule.h"
#include "engine/math/Mathf.h"
#include "engine/render/LineRenderer.h"
#include "engine/scene/Scene.h"
#include "engine/testing/Harness.h"
#include "engine/ui/Text.h"
#include "gps/FarmGPSBytes.h"
#include "gps/TerrainAnalyzerBytes.h"
#include "gps/VehicleWithWheelColliders.h"
#include "implements/PlanterQuorvane.h"
#include "player/PlayerController.h"
#include "player/PlayerPickup.h"
#include "vehicles/SimpleVehicleController.h"
#include "vehicles/VehiclesChanger.h"

using namespace engine;
using gpstest::FieldAt;

namespace
{
engine::testing::HarnessOptions Lockstep()
{
    engine::testing::HarnessOptions o;
    o.lockstep = true; // as the executable replays it: the survey's slices end on the same frames
    return o;
}

GameObject* Find(const std::string& path) { return SceneManager::GetActiveScene()->FindByPath(path, true); }

// A GPS morning on the default map, played through the keyboard and the mouse only: the farmer opens the GPS
// from the hud, buys a survey, widens the margin and the spacing, picks field 1 by its number, pours corn seed
// into the planter, couples it, gets into the four-wheel-drive tractor (whose follower has taken the line) and
// drives to the line's first point, where the follower switches the planter on, then along two passes and into
// the third; at the end the kept data finds the same fields. The input is recorded; with LAVOURA_REPLAY_OUT set
// the recording is copied there.
class GpsDayTest : public ::testing::Test
{
  protected:
    GpsDayTest()
    {
        RegisterGameTypes();
        input = h.runtime().GetModule<InputModule>();
        recording = h.dataDir() + "/gps_day.jsonl";
        EXPECT_TRUE(s.OpenRecorded(recording, 7));
    }

    GameObject* Farmer() const { return s.Farmer(); }
    PlanterQuorvane* Planter() const { return MapSession::Planter(); }
    GameObject* Bag(const std::string& crop) const { return MapSession::SeedBagOf(crop); }
    bool Until(const std::function<bool()>& done, float seconds) { return s.Until(done, seconds); }
    void Tap(KeyCode key) { s.Tap(key); }
    bool WalkTo(Vector3 target, float seconds = 30.0f) { return s.WalkTo(target, false, seconds, 0.25f); }
    /// Turns the view, standing still, until the camera looks at a point.
    bool LookAt(Vector3 point) { return s.LookAt(point); }
    void Key(KeyCode k, bool down, bool& state)
    {
        if (state != down)
            input->InjectKey(k, down);
        state = down;
    }
    /// Drives the tractor toward where() with the steering keys until done() (the throttle held).
    bool Drive(Transform* tractor, const std::function<Vector3()>& where, const std::function<bool()>& done,
               float seconds)
    {
        bool ok = Until(
            [&]
            {
                if (done())
                    return true;
                Vector3 local = tractor->InverseTransformPoint(where());
                float heading = std::atan2(local.x, local.z) * Mathf::Rad2Deg;
                Key(KeyCode::D, heading > 3.0f, right_);
                Key(KeyCode::A, heading < -3.0f, left_);
                Key(KeyCode::W, true, throttle_);
                return false;
            },
            seconds);
        return ok;
    }
    void Stop(SimpleVehicleController* car)
    {
        Key(KeyCode::D, false, right_);
        Key(KeyCode::A, false, left_);
        Key(KeyCode::W, false, throttle_);
        input->InjectKey(KeyCode::S, true);
        Until([&] { return car->currentSpeed < 0.5f; }, 20);
        input->InjectKey(KeyCode::S, false);
    }

    engine::testing::Harness h{Lockstep()};
    MapSession s{h};
    InputModule* input = nullptr;
    std::string recording;
    bool left_ = false, right_ = false, throttle_ = false;
};

/// Distance on the ground from p to the polyline.
float OffLine(const std::vector<Vector3>& line, Vector3 p)
{
    float best = 1e9f;
    for (std::size_t i = 0; i + 1 < line.size(); ++i)
    {
        Vector2 a{line[i].x, line[i].z}, b{line[i + 1].x, line[i + 1].z}, q{p.x, p.z};
        Vector2 ab = b - a;
        float len2 = ab.x * ab.x + ab.y * ab.y;
        float t = len2 > 0 ? Mathf::Clamp01(((q.x - a.x) * ab.x + (q.y - a.y) * ab.y) / len2) : 0.0f;
        Vector2 c{a.x + ab.x * t - q.x, a.y + ab.y * t - q.y};
        best = std::min(best, std::sqrt(c.x * c.x + c.y * c.y));
    }
    return best;
}

TEST_F(GpsDayTest, SurveysPicksFieldOneAndSowsAlongTheGuidanceLine)
{
    ASSERT_TRUE(Until([] { return VehiclesChanger::Instance && !VehiclesChanger::Instance->vehicles.empty(); }, 2));
    Until([] { return false; }, 1.0f); // everything settles on the ground
    VehicleStats* tractor = MapSession::Vehicle("Trator_4x4");
    PlanterQuorvane* planter = Planter();
    ASSERT_TRUE(tractor && planter);
    auto* follower = tractor->GetComponent<VehicleWithWheelColliders>();
    ASSERT_NE(follower, nullptr);
    auto* panel = Find("/GPS")->GetComponent<FarmGPSBytes>();
    auto* analyzer = Find("/GPS")->GetComponent<TerrainAnalyzerBytes>();
    LineRenderer* line = Find("/GPS/Linha GPS")->GetComponent<LineRenderer>();

    // The GPS screen from the hud; a survey; margin 6 and spacing 20; field 1 by its number.
    s.Click(Find("/GPSUI/GPSButton"));
    s.Click(Find("/GPSUI/GPSScreen/Comprar"));
    ASSERT_TRUE(Until([&] { return !panel->serviceRunning(); }, 5.0f));
    const gps::Field* f1 = FieldAt(analyzer->fields, 90, -10);
    ASSERT_NE(f1, nullptr);
    const int field1 = f1->id;
    std::vector<Vector2> bought;
    for (const gps::Field& f : analyzer->fields.fields)
        bought.push_back(f.center);
    s.Click(Find("/GPSUI/GPSScreen/MargemMais"));
    for (int i = 0; i < 15; ++i)
        s.Click(Find("/GPSUI/GPSScreen/EspacoMais"));
    EXPECT_EQ(Find("/GPSUI/GPSScreen/EspacoValor")->GetComponent<Text>()->text, "20");
    s.Click(Find("/GPSUI/GPSScreen/Mapa/Campo " + std::to_string(field1)));
    ASSERT_GT(line->positionCount(), 10);
    const std::vector<Vector3> path = line->positions;
    s.Click(Find("/GPSUI/GPSScreen/Fechar"));
    ASSERT_LT(s.frames(), 540) << "all before the follower takes the line";

    // The follower takes the line 10 s after the tractor started.
    ASSERT_TRUE(Until([&] { return follower->isMoving; }, 12.0f));
    EXPECT_EQ(follower->currentPointIndex, 1);
    EXPECT_FALSE(planter->allowPainting);

    // The corn sack into the hopper and the planter coupled, as on a sowing morning.
    GameObject* bag = Bag("Milho");
    ASSERT_NE(bag, nullptr);
    Ref<GameObject> bagRef = bag;
    Vector3 bagAt = bag->transform()->position();
    PlayerPickup* hand = Farmer()->GetComponent<PlayerPickup>();
    ASSERT_TRUE(WalkTo({-1.0f, 0.0f, -3.4f}));
    ASSERT_TRUE(WalkTo(bagAt + Vector3{0.0f, 0.0f, -1.2f}));
    ASSERT_TRUE(LookAt(bagAt));
    Tap(KeyCode::F);
    ASSERT_TRUE(hand->heldObject);
    Transform* body = planter->transform();
    const Vector3 hopper = body->TransformPoint({0.0f, 1.0f, -2.15f});
    const Vector3 side = body->TransformPoint({0.0f, 0.0f, -4.4f});
    ASSERT_TRUE(WalkTo({side.x, 0.0f, side.z}));
    ASSERT_TRUE(LookAt(hopper + Vector3{0.0f, 0.3f, 0.0f}));
    ASSERT_TRUE(WalkTo(body->TransformPoint({0.0f, 0.0f, -3.75f})));
    ASSERT_TRUE(LookAt(hopper + Vector3{0.0f, 0.3f, 0.0f}));
    ASSERT_TRUE(Until([&] { return !bagRef; }, 5.0f));
    const Vector3 eye = body->position();
    ASSERT_TRUE(WalkTo(body->TransformPoint({-2.3f, 0.0f, -3.0f})));
    ASSERT_TRUE(WalkTo(body->TransformPoint({-2.3f, 0.0f, -0.4f})));
    ASSERT_TRUE(LookAt(eye));
    Tap(KeyCode::F);
    ASSERT_TRUE(Until([&] { return planter->IsCoupled(); }, 3.0f));

    // Into the seat, low range first gear, round the north of field 1 to its first point.
    Vector3 door = tractor->enterExitPoints[0]->position();
    Vector3 out = door - tractor->transform()->position();
    out.y = 0.0f;
    ASSERT_TRUE(LookAt(door + Vector3{0.0f, 1.7f, 0.0f}));
    ASSERT_TRUE(WalkTo(door + out.normalized() * 0.6f));
    Tap(KeyCode::E);
    ASSERT_TRUE(VehiclesChanger::Instance->playerInsideVehicle);
    Until([] { return false; }, 1.2f);
    SimpleVehicleController* car = tractor->vehicle.get();
    Tap(KeyCode::Alpha1);
    Tap(KeyCode::Alpha5);
    Transform* t = tractor->transform();
    const std::size_t plantsBefore = GrassManager::Instance->cultureCount();
    // Across the bare field and up toward its north-east corner; the follower holds the speed to 1.25 m/s
    // while its look-ahead point lies far off the heading.
    for (Vector3 via : {Vector3{110, 0, -4}, Vector3{path[0].x - 14.0f, 0, path[0].z - 6.0f}})
        ASSERT_TRUE(Drive(
            t, [&] { return via; },
            [&]
            {
                Vector3 d = via - t->position();
                d.y = 0;
                return d.magnitude() < 4.0f;
            },
            250))
            << "on the way to " << via.x << ", " << via.z;
    EXPECT_FALSE(planter->allowPainting);
    EXPECT_EQ(follower->currentPointIndex, 1);

    // The follower's points one after the other: the planter goes on at the first, then two passes.
    int thirdPass = 0;
    for (int i = 1, passes = 1; i < static_cast<int>(path.size()); ++i)
        if (path[static_cast<std::size_t>(i)].x != path[static_cast<std::size_t>(i) - 1].x && ++passes == 3)
        {
            thirdPass = i;
            break;
        }
    ASSERT_GT(thirdPass, 4);
    ASSERT_TRUE(Drive(
        t, [&] { return follower->targetPosition; }, [&] { return follower->currentPointIndex >= 2; }, 120));
    EXPECT_TRUE(follower->implementOn);
    EXPECT_TRUE(planter->allowPainting) << "switched on at the first point";
    ASSERT_TRUE(Drive(
        t, [&] { return follower->targetPosition; },
        [&] { return follower->currentPointIndex > thirdPass || !follower->isMoving; }, 600));
    Stop(car);
    Until([] { return false; }, 1.0f);

    // Plants along the line: the strip behind the planter follows the passes.
    GrassManager* crops = GrassManager::Instance.get();
    const std::size_t sown = crops->cultureCount() - plantsBefore;
    EXPECT_GT(sown, 300u);
    const std::vector<CultureData> plants = crops->Records();
    int near = 0, counted = 0;
    for (std::size_t i = plantsBefore; i < plants.size(); ++i, ++counted)
        near += OffLine(path, plants[i].pos) < 4.0f ? 1 : 0;
    EXPECT_GT(near, counted * 8 / 10) << near << " of " << counted << " plants within 4 m of the line";

    // The kept data finds the same fields.
    s.Click(Find("/GPSUI/GPSButton"));
    s.Click(Find("/GPSUI/GPSScreen/UsarDados"));
    ASSERT_TRUE(Until([&] { return !panel->serviceRunning(); }, 5.0f));
    std::vector<Vector2> kept;
    for (const gps::Field& f : analyzer->fields.fields)
        kept.push_back(f.center);
    EXPECT_EQ(kept, bought);
    s.Click(Find("/GPSUI/GPSScreen/Fechar"));

    input->StopRecording();
    RecordProperty("frames", s.frames());
    std::printf("gps day: %d frames, %zu plants sown, %d near the line, follower at %d of %zu\n", s.frames(), sown,
                near, follower->currentPointIndex, path.size());
    if (const char* dest = std::getenv("LAVOURA_REPLAY_OUT"))
        std::filesystem::copy_file(recording, dest, std::filesystem::copy_options::overwrite_existing);
}
} // namespace
