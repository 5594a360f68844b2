#include <cmath>

#include "PhysicsFixture.h"
#include "engine/physics/WheelCollider.h"

namespace physics_test
{
/// A 1000 kg car body with four wheels of radius 0.4 m on a flat ground.
class WheelColliderTest : public PhysicsFixture
{
  protected:
    void SetUp() override
    {
        Ground();
        body = DynamicBox("Car", {0, 1.0f, 0}, {1.8f, 0.6f, 4.0f}, 1000.0f);
        body->SetCenterOfMass({0, -0.3f, 0});
        const Vector3 spots[4] = {{-0.8f, 0, 1.4f}, {0.8f, 0, 1.4f}, {-0.8f, 0, -1.4f}, {0.8f, 0, -1.4f}};
        for (int i = 0; i < 4; ++i)
        {
            GameObject* g = GameObject::Create("Wheel", body->transform());
            g->transform()->SetLocalPosition(spots[i]);
            wheels[i] = g->AddComponent<WheelCollider>();
            wheels[i]->radius = 0.4f;
            wheels[i]->suspensionDistance = 0.3f;
        }
        Seconds(2.0f);
    }
    float Speed() const { return Vector3::Dot(body->velocity(), body->transform()->forward()); }
    void Torque(float t)
    {
        for (WheelCollider* w : wheels)
            w->motorTorque = t;
    }
    void Brake(float t)
    {
        for (WheelCollider* w : wheels)
            w->brakeTorque = t;
    }

    Rigidbody* body = nullptr;
    WheelCollider* wheels[4] = {};
};

TEST_F(WheelColliderTest, RestsOnItsSuspensionAtTheTargetPosition)
{
    for (WheelCollider* w : wheels)
    {
        ASSERT_TRUE(w->isGrounded());
        WheelHit hit;
        ASSERT_TRUE(w->GetGroundHit(hit));
        EXPECT_NEAR(hit.force, 1000.0f * 9.81f / 4.0f, 300.0f);
        Vector3 pos;
        Quaternion rot;
        w->GetWorldPose(pos, rot);
        EXPECT_NEAR(pos.y, 0.4f, 0.03f); // the wheel centre one radius above the ground
    }
    EXPECT_LT(body->velocity().magnitude(), 0.05f);
}

TEST_F(WheelColliderTest, SpeedsUpUnderTorqueToTheSpeedItsDragAllows)
{
    body->drag = 0.5f;
    Torque(200.0f);
    Seconds(16.0f);
    // Four wheels push 200 / 0.4 N each; our damping holds the speed at F (1 + d dt) / (m d).
    float expected = 4.0f * 200.0f / 0.4f * (1.0f + 0.5f * 0.02f) / (1000.0f * 0.5f);
    EXPECT_NEAR(Speed(), expected, expected * 0.06f);
    WheelHit hit;
    ASSERT_TRUE(wheels[0]->GetGroundHit(hit));
    EXPECT_LT(std::fabs(hit.forwardSlip), 0.1f);
    // Rolling: the rim runs a few percent ahead of the ground, the slip that carries the drive force.
    float rim = wheels[0]->rotationSpeed() * Mathf::Deg2Rad * 0.4f;
    EXPECT_GT(rim, Speed());
    EXPECT_LT(rim, Speed() * 1.06f);
    EXPECT_NEAR(std::fabs(body->transform()->position().x), 0.0f, 0.2f);
}

TEST_F(WheelColliderTest, BrakesToRestWithoutTurningTheWheelsBack)
{
    Torque(400.0f);
    Seconds(4.0f);
    ASSERT_GT(Speed(), 4.0f);
    Torque(0.0f);
    Brake(1500.0f);
    for (int i = 0; i < 250; ++i)
    {
        Steps(1);
        for (WheelCollider* w : wheels)
            ASSERT_GE(w->rpm(), -1e-3f);
    }
    EXPECT_LT(std::fabs(Speed()), 0.05f);
    Vector3 at = body->transform()->position();
    Seconds(2.0f);
    EXPECT_LT(Vector3::Distance(at, body->transform()->position()), 0.02f);
}

TEST_F(WheelColliderTest, ExcessTorqueSpinsTheWheelsWithForwardSlip)
{
    for (WheelCollider* w : wheels)
        w->forwardFriction.stiffness = 0.3f;
    Torque(2500.0f);
    Seconds(0.5f);
    WheelHit hit;
    ASSERT_TRUE(wheels[2]->GetGroundHit(hit));
    EXPECT_LT(hit.forwardSlip, -0.1f); // negative while driving
    float rim = wheels[2]->rotationSpeed() * Mathf::Deg2Rad * 0.4f;
    EXPECT_GT(rim, Speed() * 1.3f + 0.5f);
    // Traction is capped by the curve: asymptote grip at most.
    EXPECT_LT(Speed(), 0.3f * 9.81f * 0.5f + 0.5f);
}

TEST_F(WheelColliderTest, HardTurnOnLowFrictionSlidesSideways)
{
    // Same entry speed and lock; on low side grip the front tyres slide and the car barely turns.
    float slip[2] = {}, yaw[2] = {};
    const float stiffness[2] = {1.0f, 0.15f};
    for (int k = 0; k < 2; ++k)
    {
        for (WheelCollider* w : wheels)
            w->sidewaysFriction.stiffness = stiffness[k];
        body->transform()->SetPositionAndRotation({0, 0.75f, 0}, Quaternion::identity());
        body->SetVelocity({0, 0, 12});
        body->SetAngularVelocity({});
        Steps(1);
        wheels[0]->steerAngle = wheels[1]->steerAngle = 30.0f;
        Seconds(0.6f);
        WheelHit hit;
        ASSERT_TRUE(wheels[0]->GetGroundHit(hit));
        slip[k] = std::fabs(hit.sidewaysSlip);
        yaw[k] = std::fabs(Mathf::DeltaAngle(0.0f, body->transform()->eulerAngles().y));
        wheels[0]->steerAngle = wheels[1]->steerAngle = 0.0f;
    }
    EXPECT_GT(slip[1], 0.3f);
    EXPECT_GT(slip[1], slip[0]);
    EXPECT_GT(yaw[0], 10.0f);
    EXPECT_LT(yaw[1], yaw[0] * 0.5f);
}

TEST_F(WheelColliderTest, DisabledWheelsCarryNothingAndRadiusChangesSettleGently)
{
    for (WheelCollider* w : wheels)
        w->radius = 0.01f;
    Seconds(1.0f);
    // The body drops onto its own box, no spike.
    EXPECT_LT(body->velocity().magnitude(), 0.5f);
    for (WheelCollider* w : wheels)
        w->radius = 0.4f;
    for (int i = 0; i < 100; ++i)
    {
        Steps(1);
        ASSERT_LT(body->velocity().magnitude(), 4.0f);
    }
    EXPECT_TRUE(wheels[0]->isGrounded());
    wheels[0]->SetEnabled(false);
    Steps(1);
    WheelHit hit;
    EXPECT_FALSE(wheels[0]->isGrounded());
    EXPECT_FALSE(wheels[0]->GetGroundHit(hit));
    EXPECT_EQ(wheels[1]->attachedRigidbody(), body);
}
} // namespace physics_test
