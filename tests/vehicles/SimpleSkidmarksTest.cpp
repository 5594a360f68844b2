/*
 * Checks tyre marks from the bare rules up to a driven vehicle. TyreGrip turns a ground name and a
 * puddle value into grip, wheel radius and mud on the tyre; SkidTrack joins the edges a wheel
 * reports into quads that fade with age; SimpleSkidmarks applies both to the wheels of a vehicle.
 * The vehicle tests lay the ground, spawn, and run one step so that the component sizes its lists.
 * Those that drive then call Enter, because no readings are taken while parked.
 */
#include "vehicles/SimpleSkidmarks.h"

#include <gtest/gtest.h>

#include "engine/scene/Layers.h"
#include "terrain/GroundTypes.h"
#include "tests/vehicles/VehicleFixture.h"
#include "vehicles/SkidTrack.h"
#include "vehicles/TyreGrip.h"

using namespace engine;

namespace
{
TEST(TyreGrip, GripAndRadiusOverEveryGroundAndPuddle)
{
    struct Row
    {
        const char* kind; // the table row a ground name falls in
        float forward[3], sideways[3], radius[3];
        bool eased;
    };
    // Puddles 0, 1 and 4 (wet: above 1), radius factor with radiusMud 1.
    const Row mud{"Mud", {0.5f, 0.5f, 0.5f}, {0.25f, 0.25f, 0.25f}, {0.85f, 0.85f, 0.85f}, true};
    // Only dirt and grass change with water, and only above 1: at puddle 1 dirt still has full
    // grip, at 4 it has 0.7 forward and 0.5 sideways.
    const Row dirt{"Dirt", {1, 1, 0.7f}, {1, 1, 0.5f}, {1, 1, 0.9f}, true};
    const Row grass{"Grass", {0.65f, 0.65f, 0.5f}, {0.5f, 0.5f, 0.5f}, {1, 1, 1}, true};
    const Row firm{"firm", {1, 1, 1}, {1, 1, 1}, {1, 1, 1}, false};
    const std::pair<std::string, const Row*> grounds[] = {
        {"Grass1", &grass},         {"Grass2", &grass},       {"GrassRock", &grass},
        {"FieldDirt", &dirt},       {"PlanterDirt", &dirt},   {"PlowDirt", &dirt},
        {"HarvestedDirt", &dirt},   {"NormalDirt", &dirt},    {"Mud", &mud},
        {"Concrete", &firm},        {"ConcreteTiles", &firm}, {"Asphalt", &firm},
        {GroundTypes::kNull, &firm}};
    int names = 0;
    for (const std::string& known : GroundTypes::TextureNames)
        for (const auto& [name, row] : grounds)
            names += known == name;
    EXPECT_EQ(names, 12) << "every ground name of the index map is in the table";
    const float puddles[3] = {0, 1, 4};
    for (const auto& [name, row] : grounds)
        for (int p = 0; p < 3; ++p)
        {
            SCOPED_TRACE(name + " puddle " + std::to_string(puddles[p]));
            const TyreGrip::Grip g = TyreGrip::For(name, puddles[p], 1.0f);
            EXPECT_FLOAT_EQ(g.forward, row->forward[p]);
            EXPECT_FLOAT_EQ(g.sideways, row->sideways[p]);
            EXPECT_FLOAT_EQ(g.radius, row->radius[p]);
            EXPECT_EQ(g.eased, row->eased);
        }
    // Under a collider tagged "Mud": wet dirt sinks to 0.9 x 0.75, Mud ground to 0.85 whatever.
    EXPECT_FLOAT_EQ(TyreGrip::For("NormalDirt", 4, 0.75f).radius, 0.9f * 0.75f);
    EXPECT_FLOAT_EQ(TyreGrip::For("Mud", 4, 0.75f).radius, 0.85f);
}

TEST(TyreGrip, SlipLaysTracksOnDirtNotOnGrassAndMuddyShellsLayThemWithoutSlip)
{
    const float min = 0.92f, max = 1.0f;
    // On dry ground the slip needed on dirt is below 0.5 and on grass above it, so the same slip
    // marks one and not the other.
    const float dirt = TyreGrip::ShellFor("NormalDirt", 0, min, max).minSlip;
    const float grass = TyreGrip::ShellFor("Grass1", 0, min, max).minSlip;
    EXPECT_TRUE(TyreGrip::LaysTrack(0.5f, dirt, true, min, min));
    EXPECT_FALSE(TyreGrip::LaysTrack(0.5f, grass, true, min, min));
    // The shell at 0.95 is thicker than its minimum of 0.92, which is enough to lay a track at
    // zero slip.
    EXPECT_TRUE(TyreGrip::LaysTrack(0.0f, grass, true, 0.95f, min)) << "mud on the tyre marks the ground";
    EXPECT_FALSE(TyreGrip::LaysTrack(0.0f, grass, false, 0.95f, min)) << "without shells there is no mud";
    const TyreGrip::MudShell onMud = TyreGrip::ShellFor("Mud", 0, min, max);
    EXPECT_FLOAT_EQ(onMud.target, max);
    EXPECT_FLOAT_EQ(onMud.minSlip, 0.0f);
    EXPECT_TRUE(onMud.spray);
    EXPECT_FLOAT_EQ(TyreGrip::ShellFor("FieldDirt", 4, min, max).target, min + 0.1f) << "wet dirt sticks";
}

TEST(SkidTrack, QuadsAreHalfAMetreOrLongerAndFadeOutOverFiveSeconds)
{
    SkidTrack track;
    track.SetWheelCount(2);
    const Vector3 side{0.2f, 0, 0};
    // Reports an edge 0.4 m wide at z for wheel 0; the result is true only when it closes a quad.
    auto edge = [&](float z, double t) { return track.Edge(0, Vector3(0, 0, z) - side, Vector3(0, 0, z) + side, t); };
    EXPECT_FALSE(edge(0, 0.0)) << "the first edge starts the strip";
    // A refused edge does not move the start: the next one is measured from 0 and is long enough,
    // while from 0.3 it would be only 0.2 m.
    EXPECT_FALSE(edge(0.3f, 0.1)) << "0.3 m on: too short";
    EXPECT_TRUE(edge(0.5f, 0.2));
    ASSERT_EQ(track.quadCount(), 1u);
    EXPECT_EQ(track.vertices()[2], Vector3(0, 0, 0.5f) - side);
    const std::vector<int> firstQuad(track.triangles().begin(), track.triangles().end());
    // Each quad has four vertices of its own: 0 and 1 are the old edge, 2 and 3 the new one.
    EXPECT_EQ(firstQuad, (std::vector<int>{0, 2, 1, 2, 3, 1}));
    track.Lift(0);
    EXPECT_FALSE(edge(3.0f, 2.0)) << "after a lift the next edge starts a new strip";
    EXPECT_TRUE(edge(3.6f, 2.7));

    track.Rebuild(2.7);
    // Age counts from the edge that closed the quad, at 0.2 s, even for the vertices of the edge
    // that began it at 0: 2.7 - 0.2 = 2.5.
    EXPECT_NEAR(track.colors()[0].a, 1.0f - 2.5f / 5.0f, 1e-6f) << "2.5 s old: half faded";
    EXPECT_FLOAT_EQ(track.colors()[4].a, 1.0f);
    track.Rebuild(5.2);
    ASSERT_EQ(track.quadCount(), 2u) << "exactly 5 s old still shows";
    EXPECT_FLOAT_EQ(track.colors()[0].a, 0.0f);
    track.Rebuild(5.3);
    EXPECT_EQ(track.quadCount(), 1u) << "older than 5 s: gone";
    EXPECT_EQ(track.triangles().size(), 6u);
    // The second quad has moved to the front and its indices start from 0 again, so positions in
    // these lists do not hold across a Rebuild.
    EXPECT_EQ(track.triangles()[0], 0) << "renumbered";
}

class SimpleSkidmarksTest : public vehicles_test::VehicleFixture
{
  protected:
    SimpleSkidmarksTest() { Layers::SetName(8, "Terrain"); }
    /// Physics steps with the vehicle held at 3 m/s ahead, whatever its grip; each() runs after every one.
    void Pushed(SimpleVehicleController* car, float seconds, const std::function<void()>& each = {})
    {
        // Adding 0.5 rounds to the nearest whole step, where the cast alone would lose one when
        // the division comes out just short.
        for (int i = 0; i < static_cast<int>(seconds / Time::fixedDeltaTime + 0.5f); ++i)
        {
            Vector3 ahead = car->transform()->forward();
            ahead.y = 0.0f;
            // Only the level part is forced; the vertical speed is kept so that gravity and
            // suspension still act.
            car->rb->SetVelocity(ahead.normalized() * 3.0f + Vector3(0, car->rb->velocity().y, 0));
            Steps(1);
            if (each)
                each();
        }
    }
};

TEST_F(SimpleSkidmarksTest, EveryPerWheelListHasOneEntryAWheelAndNothingRunsWhileParked)
{
    Ground();
    SimpleVehicleController* car = Spawn("Trator_4x2", {0, 1.2f, 0});
    auto* marks = car->GetComponent<SimpleSkidmarks>();
    ASSERT_NE(marks, nullptr);
    // Content with six wheels but the four default widths would read past the list.
    marks->wheels.push_back(marks->wheels[0]);
    marks->wheels.push_back(marks->wheels[1]);
    // The lists are sized in this first step, so the extra wheels have to be added before it.
    Steps(1);
    EXPECT_EQ(marks->skidWidth.size(), 6u);
    EXPECT_EQ(marks->wheelsSoil.size(), 6u);
    EXPECT_EQ(marks->checkInterval.size(), 6u);
    ASSERT_NE(marks->skidObject(), nullptr);
    EXPECT_EQ(marks->skidObject()->transform()->parent(), nullptr) << "the tracks are not carried by the vehicle";
    EXPECT_FALSE(marks->isActive);
    // 3 s is longer than the 2 s after which an occupied vehicle takes its first reading.
    Seconds(3);
    EXPECT_EQ(marks->readings(), 0);
}

TEST_F(SimpleSkidmarksTest, ReadingsStartAtTwoSecondsAndComeEveryHalfSecondPerWheel)
{
    Ground();
    const double start = Time::time;
    SimpleVehicleController* car = Spawn("Trator_4x2", {0, 1.2f, 0});
    auto* marks = car->GetComponent<SimpleSkidmarks>();
    Steps(1);
    Enter(car);
    Steps(5); // the wheels take over from the supports
    EXPECT_TRUE(marks->isActive);
    std::vector<std::pair<double, int>> changes;
    Pushed(car, 4.0f,
           [&]
           {
               // With no entry yet the count is compared with 0, afterwards with the last entry,
               // so only changes are kept.
               if (changes.empty() ? marks->readings() > 0 : marks->readings() != changes.back().second)
                   changes.emplace_back(Time::time - start, marks->readings());
           });
    ASSERT_GE(changes.size(), 3u);
    EXPECT_GE(changes[0].first, 2.0);
    EXPECT_LT(changes[0].first, 2.1);
    for (std::size_t i = 0; i < changes.size(); ++i)
    {
        // The four wheels read in the same step, so the totals run 4, 8, 12.
        EXPECT_EQ(changes[i].second, static_cast<int>(4 * (i + 1))) << "one reading per wheel";
        if (i > 0)
        {
            EXPECT_NEAR(changes[i].first - changes[i - 1].first, 0.5, 0.021);
        }
    }
}

TEST_F(SimpleSkidmarksTest, OnMudTheShellsGrowTheGripDropsTheTyresSinkAndTracksAreLaid)
{
    Ground();
    SimpleVehicleController* car = Spawn("Trator_4x2", {0, 1.2f, 0});
    auto* marks = car->GetComponent<SimpleSkidmarks>();
    Steps(1);
    Enter(car);
    Pushed(car, 0.2f);
    // What the index map would say under every wheel.
    for (std::string& soil : marks->wheelsSoil)
        soil = "Mud";
    // Long enough to pass the first reading at 2 s and to let grip and radius ease to the mud
    // values.
    Pushed(car, 2.5f);
    WheelCollider* rear = marks->wheels[0].get();
    EXPECT_FLOAT_EQ(rear->forwardFriction.stiffness, 0.5f);
    EXPECT_FLOAT_EQ(rear->sidewaysFriction.stiffness, 0.25f);
    EXPECT_NEAR(rear->radius, 0.85f * marks->radius[0], 0.02f);
    EXPECT_FLOAT_EQ(marks->minSlip, 0.0f);
    EXPECT_GT(marks->mudscale[0], marks->mudScaleMin);
    EXPECT_GT(marks->track().quadCount(), 4u) << "muddy tyres mark the ground";
    EXPECT_EQ(marks->skidMesh()->vertices().size(), marks->track().quadCount() * 4);
    // Parked: the tracks stay as they were.
    Leave(car);
    const std::size_t laid = marks->track().quadCount();
    // 6 s is longer than the 5 s a quad lives, and still none is removed: fading stops while the
    // vehicle is parked.
    Seconds(6);
    EXPECT_EQ(marks->track().quadCount(), laid);
}
} // namespace
