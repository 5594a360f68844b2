/*
 * Replays recorded input in the full scene and checks where the tractor goes. A frame is one fixed
 * step, and the loop gathers the extremes and the gears seen, because the tractor is back near its
 * start at the end and the final state alone would not show the climb. The checks are ranges, so
 * small changes in the driving model pass while a drive that leaves the road or tips over fails.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "app/GameTypes.h"
#include "engine/input/InputModule.h"
#include "engine/runtime/Log.h"
#include "engine/runtime/Time.h"
#include "engine/testing/Harness.h"
#include "vehicles/SimpleVehicleController.h"

using namespace engine;

namespace
{
/// The recorded drive on the default map: a tractor goes up the hill road's 10 % grade in H2 and comes back
/// down in reverse. The replay is input only; the drive comes out of the driving model and the terrain.
TEST(HillReplayTest, TheTractorClimbsTheHillRoadInHighTwoAndComesBackInReverse)
{
    RegisterGameTypes();
    engine::testing::Harness h;
    ASSERT_NE(h.LoadScene("Teste Subida"), nullptr);
    GameObject* cam = GameObject::Find("Trator_4x2/Chase Camera");
    ASSERT_NE(cam, nullptr);
    // The camera is a child of the tractor, so its parent carries the controller.
    auto* car = cam->transform()->parent()->GetComponent<SimpleVehicleController>();
    ASSERT_NE(car, nullptr);
    auto* input = h.runtime().GetModule<InputModule>();
    ASSERT_TRUE(input->StartReplay(std::string(LAVOURA_SOURCE_DIR) + "/content/replays/duver_odov_hill.jsonl"));

    const Vector3 start = car->transform()->position();
    float farthest = start.z, highest = start.y;
    bool sawHighTwo = false, sawReverse = false;
    float topReverseSpeed = 0.0f;
    // 6000 frames is only an upper bound: a replay that does not end leaves the loop and fails the
    // ASSERT after it instead of hanging.
    for (int frame = 0; frame < 6000 && !h.LogContains("Input: replay finished"); ++frame)
    {
        h.Step(1, Time::fixedDeltaTime);
        const Vector3 p = car->transform()->position();
        farthest = std::max(farthest, p.z);
        highest = std::max(highest, p.y);
        // Gear and speed must hold in the same frame, so selecting H2 at a standstill does not
        // count.
        sawHighTwo = sawHighTwo || (car->currentGearName == "H2" && car->currentSpeed > 15.0f);
        if (car->isReverse)
        {
            sawReverse = true;
            topReverseSpeed = std::max(topReverseSpeed, car->currentSpeed);
        }
    }
    ASSERT_TRUE(h.LogContains("Input: replay finished"));
    const Vector3 end = car->transform()->position();
    EXPECT_TRUE(sawHighTwo) << "it climbed in H2 at speed";
    EXPECT_GT(farthest - start.z, 95.0f) << "about 100 m up the road";
    EXPECT_LT(farthest - start.z, 115.0f);
    // A 10 % grade over 100 m rises about 10 m; half of that is enough here.
    EXPECT_GT(highest - start.y, 5.0f) << "up the 10 % grade";
    EXPECT_TRUE(sawReverse);
    EXPECT_LT(std::fabs(end.z - start.z), 10.0f) << "and back down in reverse";
    EXPECT_LT(std::fabs(end.x - start.x), 2.0f) << "on the road";
    EXPECT_LT(topReverseSpeed, 25.0f) << "held in check by the engine brake";
    EXPECT_LT(Vector3::Angle(car->transform()->up(), Vector3::up()), 10.0f) << "upright";
    for (const Wheel& w : car->wheels)
        if (w.isSteer)
        {
            EXPECT_GT(w.collider->steerAngle, 10.0f) << "front wheels turned at the end";
        }
}
} // namespace
