/*
 * Tests how a rigidbody moves under gravity, forces, drag and constraints, and how it reacts when
 * its flags, child colliders or transform change between steps. The tests set fields on a body,
 * step the simulation and compare position or velocity with values worked out by hand. The
 * expected speeds for drag and force modes assume a fixed step of 0.02 s.
 */
#include <cmath>

#include "PhysicsFixture.h"
#include "engine/scene/Scene.h"

namespace physics_test
{
class RigidbodyTest : public PhysicsFixture
{
};

TEST_F(RigidbodyTest, DroppedBoxRestsOnThePlaneAtHalfItsHeight)
{
    Ground();
    Rigidbody* box = DynamicBox("Box", {0, 3, 0}, {1, 1, 1}, 5.0f);
    // The ground's top is at y = 0, so the box falls 2.5 m in about 0.7 s and has the remaining
    // time to settle.
    Seconds(4.0f);
    EXPECT_NEAR(box->transform()->position().y, 0.5f, 0.02f);
    EXPECT_LT(box->velocity().magnitude(), 0.05f);
}

TEST_F(RigidbodyTest, DragLimitsSpeedUnderConstantForceByOurOwnLaw)
{
    // v <- v / (1 + d dt) then F/m dt: the speed settles at F (1 + d dt) / (m d), also for drags above 1.
    struct Case
    {
        float drag;
        float seconds;
    };
    // The durations are at least seven times 1 / drag, so the speed still missing at the end is
    // below 0.1 percent.
    for (Case c : {Case{0.5f, 14.0f}, Case{2.0f, 4.0f}, Case{10.0f, 1.0f}})
    {
        harness.NewScene("Drag");
        Rigidbody* rb = DynamicBox("Box", {0, 10, 0}, {1, 1, 1}, 2.0f);
        rb->useGravity = false;
        rb->drag = c.drag;
        for (int i = 0; i < static_cast<int>(c.seconds / 0.02f); ++i)
        {
            // A force in the default mode acts for one step, so it is added again before the next.
            rb->AddForce({8, 0, 0});
            Steps(1);
        }
        // With drag 2 this is 8 x 1.04 / 4 = 2.08, and one more step gives 2.08 / 1.04 + 4 x 0.02
        // = 2.08 again.
        float expected = 8.0f * (1.0f + c.drag * 0.02f) / (2.0f * c.drag);
        EXPECT_NEAR(rb->velocity().x, expected, expected * 0.02f) << "drag " << c.drag;
    }
}

TEST_F(RigidbodyTest, ForceModesChangeVelocityAsDocumented)
{
    struct Case
    {
        ForceMode mode;
        float expected; // velocity after one step of 10 units on a 2 kg body
    };
    // With 2 kg and 0.02 s: Force gives 10 / 2 x 0.02 = 0.1, Acceleration drops the mass, Impulse
    // drops the time (10 / 2 = 5), and VelocityChange drops both.
    for (Case c : {Case{ForceMode::Force, 0.1f}, Case{ForceMode::Acceleration, 0.2f}, Case{ForceMode::Impulse, 5.0f},
                   Case{ForceMode::VelocityChange, 10.0f}})
    {
        harness.NewScene("Modes");
        Rigidbody* rb = DynamicBox("Box", {0, 10, 0}, {1, 1, 1}, 2.0f);
        rb->useGravity = false;
        Steps(1);
        rb->AddForce({10, 0, 0}, c.mode);
        Steps(1);
        EXPECT_NEAR(rb->velocity().x, c.expected, 1e-4f) << static_cast<int>(c.mode);
    }
}

TEST_F(RigidbodyTest, KinematicOnAndOffKeepsTheMass)
{
    Rigidbody* rb = DynamicBox("Box", {0, 10, 0}, {1, 1, 1}, 4.0f);
    rb->isKinematic = true;
    Seconds(1.0f);
    EXPECT_FLOAT_EQ(rb->transform()->position().y, 10.0f);
    rb->isKinematic = false;
    rb->useGravity = false;
    Steps(1);
    rb->AddForce({8, 0, 0}, ForceMode::Impulse);
    // Read without a step: an impulse shows in the velocity at once, 8 / 4 = 2 m/s. A mass altered
    // by the kinematic spell would give another speed.
    EXPECT_NEAR(rb->velocity().x, 2.0f, 1e-4f);
    EXPECT_FLOAT_EQ(rb->mass, 4.0f);
}

TEST_F(RigidbodyTest, FrozenAxesDoNotMove)
{
    Rigidbody* rb = DynamicBox("Box", {0, 10, 0}, {1, 1, 1});
    rb->constraints = RigidbodyConstraints::FreezePositionX | RigidbodyConstraints::FreezePositionY;
    Steps(1);
    rb->AddForce({5, 5, 5}, ForceMode::VelocityChange);
    // Gravity is still on, so the frozen y axis must hold against it as well as the push. The free
    // z axis covers about 5 x 0.5 = 2.5 m.
    Seconds(0.5f);
    Vector3 p = rb->transform()->position();
    EXPECT_FLOAT_EQ(p.x, 0.0f);
    EXPECT_FLOAT_EQ(p.y, 10.0f);
    EXPECT_GT(p.z, 2.0f);
}

TEST_F(RigidbodyTest, SleepingBodyReportsExactlyZeroVelocity)
{
    Ground();
    Rigidbody* rb = DynamicBox("Box", {0, 0.6f, 0}, {1, 1, 1});
    Seconds(5.0f);
    ASSERT_TRUE(rb->IsSleeping());
    // Compared exactly, with no tolerance: a small leftover speed on a sleeping body counts as a
    // failure.
    EXPECT_EQ(rb->velocity(), Vector3());
    rb->AddForce({0, 50, 0}, ForceMode::VelocityChange);
    EXPECT_FALSE(rb->IsSleeping());
}

TEST_F(RigidbodyTest, ChildCollidersFormOneBodyRebuiltWhenOneIsDisabled)
{
    Ground();
    // A body with no shape of its own and two feet below it; the centre of mass sits between the feet.
    GameObject* root = GameObject::Create("Cart");
    root->transform()->SetPosition({0, 2, 0});
    auto* rb = root->AddComponent<Rigidbody>();
    BoxCollider* feet[2];
    for (int i = 0; i < 2; ++i)
    {
        GameObject* foot = GameObject::Create("Foot", root->transform());
        foot->transform()->SetLocalPosition({i == 0 ? -1.0f : 1.0f, -0.5f, 0});
        feet[i] = foot->AddComponent<BoxCollider>();
        feet[i]->size = {0.5f, 1, 0.5f};
    }
    Seconds(2.0f);
    // The feet reach 0.5 + 0.5 = 1 m below the root, so the root rests at y = 1.
    EXPECT_NEAR(root->transform()->position().y, 1.0f, 0.03f);
    EXPECT_NEAR(rb->centerOfMass().x, 0.0f, 1e-4f);
    EXPECT_EQ(feet[0]->attachedRigidbody(), rb);

    // Without its shapes the body falls through the ground.
    feet[0]->SetEnabled(false);
    feet[1]->gameObject()->SetActive(false);
    Seconds(1.0f);
    EXPECT_LT(root->transform()->position().y, 0.0f);
}

TEST_F(RigidbodyTest, MovingTheTransformTeleportsTheBody)
{
    Rigidbody* rb = DynamicBox("Box", {0, 10, 0}, {1, 1, 1});
    rb->useGravity = false;
    Steps(2);
    rb->transform()->SetPosition({5, 5, 5});
    // The step has to take over the new position and not write the body's old one back to the
    // transform.
    Steps(1);
    EXPECT_NEAR(Vector3::Distance(rb->transform()->position(), {5, 5, 5}), 0.0f, 1e-4f);
}
} // namespace physics_test
