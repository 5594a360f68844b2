#include <cmath>

#include "PhysicsFixture.h"
#include "engine/physics/ConfigurableJoint.h"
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

TEST_F(WheelColliderTest, ATrailerTowedThroughAJointRollsWithTheCar)
{
    // A 500 kg single-axle trailer on a ball joint behind the car: nothing drives its wheels, yet they must
    // roll, not hold their patches like a parked vehicle's, or they brake the pair to a crawl.
    Rigidbody* trailer = DynamicBox("Trailer", {0, 1.0f, -3.9f}, {1.6f, 0.6f, 3.0f}, 500.0f);
    for (float x : {-0.8f, 0.8f})
    {
        GameObject* g = GameObject::Create("Wheel", trailer->transform());
        g->transform()->SetLocalPosition({x, 0, -0.6f});
        auto* w = g->AddComponent<WheelCollider>();
        w->radius = 0.4f;
        w->suspensionDistance = 0.3f;
    }
    auto* joint = trailer->gameObject()->AddComponent<ConfigurableJoint>();
    joint->connectedBody = body;
    joint->autoConfigureConnectedAnchor = false;
    joint->anchor = {0, 0, 1.8f};
    joint->connectedAnchor = {0, 0, -2.1f};
    joint->xMotion = joint->yMotion = joint->zMotion = ConfigurableJointMotion::Locked;
    Seconds(2.0f);
    // Four wheels push 4 x 100 / 0.4 N: about 0.65 m/s^2 for the pair, against a tyre's grip of thousands.
    Torque(100.0f);
    Seconds(5.0f);
    EXPECT_GT(Speed(), 2.5f);
    EXPECT_NEAR(Vector3::Dot(trailer->velocity(), body->transform()->forward()), Speed(), 0.2f);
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

namespace physics_test
{
/// A 4 t tractor: small front wheels (0.5 m), big rear wheels (0.8 m) on hard points at one height, so the
/// body sits nose down; its centre of mass lies nearer the rear axle.
class TractorTest : public PhysicsFixture
{
  protected:
    /// Ground rising along +z at the given grade (rise over run), and the tractor dropped onto it facing uphill.
    void Build(float grade)
    {
        pitch = -std::atan(grade) * Mathf::Rad2Deg;
        Quaternion tilt = Quaternion::Euler(pitch, 0, 0);
        BoxCollider* ground = StaticBox("Ground", tilt * Vector3(0, -0.5f, 0), {200, 1, 400});
        ground->transform()->SetRotation(tilt);
        body = DynamicBox("Tractor", tilt * Vector3(0, 1.6f, 0), {1.6f, 1.2f, 3.4f}, 4000.0f);
        body->transform()->SetRotation(tilt);
        body->SetCenterOfMass({0, -0.2f, -0.4f});
        struct Spot
        {
            Vector3 at;
            float radius;
        };
        const Spot spots[4] = {{{-0.9f, -0.4f, 1.3f}, 0.5f},
                               {{0.9f, -0.4f, 1.3f}, 0.5f},
                               {{-0.9f, -0.4f, -1.1f}, 0.8f},
                               {{0.9f, -0.4f, -1.1f}, 0.8f}};
        for (int i = 0; i < 4; ++i)
        {
            GameObject* g = GameObject::Create("Wheel", body->transform());
            g->transform()->SetLocalPosition(spots[i].at);
            wheels[i] = g->AddComponent<WheelCollider>();
            wheels[i]->radius = spots[i].radius;
            wheels[i]->mass = spots[i].radius > 0.6f ? 120.0f : 40.0f;
            wheels[i]->suspensionDistance = 0.2f;
        }
    }
    /// Lets the tractor down onto its wheels with the brakes on, then lets go of them.
    void SetDown()
    {
        for (WheelCollider* w : wheels)
            w->brakeTorque = 5000.0f;
        Seconds(3.0f);
        for (WheelCollider* w : wheels)
        {
            ASSERT_TRUE(w->isGrounded());
            w->brakeTorque = 0.0f;
        }
        body->WakeUp(); // the tyres must hold it, not sleep
        Steps(1);
    }
    /// Distance travelled up the grade.
    float Uphill(const Vector3& from) const
    {
        return Vector3::Dot(body->transform()->position() - from, Quaternion::Euler(pitch, 0, 0) * Vector3::forward());
    }

    float pitch = 0.0f;
    Rigidbody* body = nullptr;
    WheelCollider* wheels[4] = {};
};

TEST_F(TractorTest, ParkedWithoutTorqueOrBrakeStaysPutOnFlatGroundAndOnATenPercentGrade)
{
    for (float grade : {0.0f, 0.1f})
    {
        SCOPED_TRACE(grade);
        harness.NewScene("Park");
        Build(grade);
        SetDown();
        // Nose down on its unequal wheels (the case that once drove itself forward).
        Vector3 slopeUp = Quaternion::Euler(pitch, 0, 0) * Vector3::up();
        EXPECT_LT(Vector3::Dot(body->transform()->forward(), slopeUp), -0.08f);
        Vector3 at = body->transform()->position();
        Seconds(30.0f);
        EXPECT_LT(Vector3::Distance(at, body->transform()->position()), 0.01f);
    }
}

TEST_F(TractorTest, FullTorqueOnTheRearWheelsClimbsTheGrade)
{
    Build(0.1f);
    SetDown();
    Vector3 at = body->transform()->position();
    wheels[2]->motorTorque = wheels[3]->motorTorque = 3000.0f;
    // Two driven wheels push 2 x 3000 / 0.8 N against the grade's pull: about 0.9 m/s^2 up it, from the start
    // (the undriven front wheels roll free).
    Seconds(1.0f);
    EXPECT_GT(Uphill(at), 0.3f);
    Seconds(9.0f);
    EXPECT_GT(Uphill(at), 35.0f);
}

TEST_F(TractorTest, WeightIsSharedByDistanceFromTheCentreOfMassAndCarriedAtTheTargetPosition)
{
    Build(0.0f);
    Seconds(3.0f);
    // The shares sum to the mass and balance it about its centre, where the tyres meet the ground; the rear
    // axle, nearer the centre, carries most of it.
    Vector3 com = body->worldCenterOfMass();
    float total = 0.0f;
    Vector3 moment;
    for (WheelCollider* w : wheels)
    {
        WheelHit hit;
        ASSERT_TRUE(w->GetGroundHit(hit));
        total += w->sprungMass();
        moment += (hit.point - com) * w->sprungMass();
        // Each suspension carries its share at the rest point: the spring adds nothing.
        EXPECT_NEAR(hit.force, w->sprungMass() * 9.81f, w->sprungMass() * 9.81f * 0.05f);
    }
    EXPECT_NEAR(total, 4000.0f, 1.0f);
    EXPECT_NEAR(moment.x, 0.0f, 5.0f);
    EXPECT_NEAR(moment.z, 0.0f, 5.0f);
    EXPECT_GT(wheels[2]->sprungMass(), 1.5f * wheels[0]->sprungMass());
    EXPECT_NEAR(wheels[2]->sprungMass(), wheels[3]->sprungMass(), 1.0f);
}

TEST(ShareWheelLoad, BalancesTheMassAboutItsCentre)
{
    struct Case
    {
        const char* name;
        std::vector<Vector2> offsets;
        std::vector<float> expected;
    };
    const Case cases[] = {
        {"one wheel carries all", {{0, 1}}, {1000}},
        {"two axles: the lever rule", {{0, 1.5f}, {0, -0.5f}}, {250, 750}},
        {"four wheels, centre towards the rear",
         {{-1, 1.5f}, {1, 1.5f}, {-1, -0.5f}, {1, -0.5f}},
         {125, 125, 375, 375}},
        {"a row of wheels: nothing across it", {{0, 1}, {0, 0}, {0, -1}}, {333.33f, 333.33f, 333.33f}},
        {"centre beyond the front axle: the rear carries nothing", {{0, -1}, {0, -3}}, {1000, 0}},
        // The stand or the hitch takes the rest; a rocking axle's feet a few millimetres apart change nothing.
        {"one axle ahead of the centre: shared evenly", {{-1.25f, -0.3f}, {1.25f, -0.3f}}, {500, 500}},
        {"one axle rocking", {{-1.25f, -0.303f}, {1.25f, -0.297f}}, {500, 500}},
        {"one axle, centre to one side: the lever rule across it", {{-0.75f, -0.3f}, {1.25f, -0.298f}}, {625, 375}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        std::vector<float> got = ShareWheelLoad(c.offsets, 1000.0f);
        ASSERT_EQ(got.size(), c.expected.size());
        for (std::size_t i = 0; i < got.size(); ++i)
            EXPECT_NEAR(got[i], c.expected[i], 0.5f);
    }
}
} // namespace physics_test
