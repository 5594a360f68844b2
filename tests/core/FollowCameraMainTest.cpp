/*
 * Checks when a follower takes over the main camera's ground position: it stays put for five
 * seconds, then jumps at fixed intervals, with x and z from the camera and y from its own height.
 */
#include <gtest/gtest.h>

#include "core/FollowCameraMain.h"
#include "engine/testing/Harness.h"

using namespace engine;

namespace
{
TEST(FollowCameraMainTest, FollowsTheMainCameraFirstAfterFiveSecondsThenEveryInterval)
{
    engine::testing::Harness h;
    h.NewScene("Follow");
    GameObject* camObj = GameObject::Create("Main Camera");
    camObj->tag = "MainCamera";
    camObj->AddComponent<Camera>();
    camObj->transform()->SetPosition({10, 2, 20});
    GameObject* go = GameObject::Create("Rain");
    auto* follow = go->AddComponent<FollowCameraMain>();
    follow->height = 40;

    h.StepSeconds(4.9f);
    EXPECT_EQ(go->transform()->position(), Vector3(0, 0, 0));
    h.StepSeconds(0.2f);
    EXPECT_EQ(go->transform()->position(), Vector3(10, 40, 20));
    EXPECT_EQ(follow->CameraMain.get(), camObj->GetComponent<Camera>());

    camObj->transform()->SetPosition({-5, 2, 7});
    // The last move came at about 5 s, so 0.1 + 29.6 = 29.7 s is just short of the interval.
    h.StepSeconds(29.6f);
    EXPECT_EQ(go->transform()->position(), Vector3(10, 40, 20));
    h.StepSeconds(0.6f);
    EXPECT_EQ(go->transform()->position(), Vector3(-5, 40, 7)) << "the next move comes 30 s later";
}
} // namespace
