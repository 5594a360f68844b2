/*
 * Tests a slide between two positions, together with two small components: one turns a sign like
 * the camera, the other keeps a line's ends on two points. The slide tests run from x = 0 to x =
 * 4, with a switch object driving a separate gate. Time moves in steps of 0.02 seconds, so the
 * gate's x shows directly how far a slide has come.
 */
#include <gtest/gtest.h>

#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/testing/Harness.h"
#include "world/ConnectPointsWithLine.h"
#include "world/LookAtCam.h"
#include "world/PositionLerp.h"

using namespace engine;

namespace
{
class PositionLerpTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        h.NewScene("Props");
        gate = GameObject::Create("Gate");
        lerp = GameObject::Create("Switch")->AddComponent<PositionLerp>();
        lerp->moveLerp = gate->transform();
        lerp->startPos = {0, 0, 0};
        lerp->endPos = {4, 0, 0};
    }
    // Rounds to whole steps: 1.1 seconds is 55 steps of 0.02.
    void Seconds(float s) { h.Step(static_cast<int>(s * 50.0f + 0.5f), 0.02f); }
    float X() const { return gate->transform()->localPosition().x; }

    engine::testing::Harness h;
    GameObject* gate = nullptr;
    PositionLerp* lerp = nullptr;
};

TEST_F(PositionLerpTest, PingPongReachesTheFarEndAndComesBack)
{
    lerp->PingPong();
    Seconds(1.0f);
    // One way takes two seconds, so the gate covers 2 units a second and is half way after one.
    EXPECT_NEAR(X(), 2.0f, 0.05f);
    Seconds(1.0f);
    EXPECT_NEAR(X(), 4.0f, 1e-4f);
    Seconds(1.0f);
    EXPECT_NEAR(X(), 2.0f, 0.1f);
    // The extra tenth takes the round trip past its four seconds, so the slide has ended and
    // cleared its state.
    Seconds(1.1f);
    EXPECT_FLOAT_EQ(X(), 0.0f);
    EXPECT_FALSE(lerp->isMove);
    EXPECT_EQ(lerp->elapsedTime, 0.0f);
}

TEST_F(PositionLerpTest, ASlideAlwaysRunsFromOneEndEvenFromHalfWay)
{
    lerp->Goto();
    Seconds(1.0f);
    lerp->Backto();
    // A single step. The gate was at about 2; sliding back from 4 it has moved 0.04, to 3.96,
    // which is inside the tolerance.
    Seconds(0.02f);
    EXPECT_NEAR(X(), 4.0f, 0.05f) << "it jumps to the far end and slides back from there";
}

TEST_F(PositionLerpTest, TheToggleSwitchesBetweenZeroAndOneOnly)
{
    lerp->SetInteractPosLerp();
    EXPECT_EQ(lerp->animState, 1);
    lerp->InteractPosLerp();
    EXPECT_EQ(lerp->animState, 0);
    // Neither 0 nor 1, so the toggle has no opposite state and leaves the value as it is.
    lerp->animState = 5;
    lerp->SetInteractPosLerp();
    EXPECT_EQ(lerp->animState, 5);
    EXPECT_TRUE(lerp->isMove);
    // Longer than a full slide, so any movement would have shown. No time passed after the earlier
    // toggles, so the gate is still at the start.
    Seconds(2.1f);
    EXPECT_FLOAT_EQ(X(), 0.0f) << "an unknown state moves nothing";
}

TEST_F(PositionLerpTest, SignsFaceLikeTheCameraAndLinesFollowTheirPoints)
{
    GameObject* cam = GameObject::Create("Main Camera");
    cam->tag = "MainCamera";
    cam->AddComponent<Camera>();
    // A yaw of 90 degrees turns the view from +z to +x, the direction the sign is compared with
    // below.
    cam->transform()->SetEulerAngles({0, 90, 0});
    cam->transform()->SetPosition({10, 0, 0});
    auto* sign = GameObject::Create("Sign")->AddComponent<LookAtCam>();
    GameObject* a = GameObject::Create("A");
    GameObject* b = GameObject::Create("B");
    a->transform()->SetPosition({1, 2, 3});
    b->transform()->SetPosition({4, 5, 6});
    GameObject* cable = GameObject::Create("Cable");
    cable->AddComponent<LineRenderer>();
    auto* link = cable->AddComponent<ConnectPointsWithLine>();
    link->startPoint = a->transform();
    link->endPoint = b->transform();
    // Lets both components run before their results are read. The test gives the line no points
    // itself, so the two found below come from the link.
    h.Step(2);
    EXPECT_LT(Vector3::Angle(sign->transform()->forward(), Vector3::right()), 0.01f)
        << "parallel to the view, not turned toward the camera's position";
    LineRenderer* line = cable->GetComponent<LineRenderer>();
    ASSERT_EQ(line->positionCount(), 2);
    EXPECT_EQ(line->positions[0], Vector3(1, 2, 3));
    EXPECT_EQ(line->positions[1], Vector3(4, 5, 6));
}
} // namespace
