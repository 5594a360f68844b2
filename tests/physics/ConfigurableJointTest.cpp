/*
 * Tests how joints tie a rigidbody to another body or to a point in the world, and when a weld
 * gives way. The tests add the joint to the body that is free to move, and a kinematic body or a
 * world anchor holds the other side. They then step the simulation and compare anchor positions,
 * or watch a handle that turns null once the weld has broken.
 */
#include <limits>

#include "PhysicsFixture.h"
#include "engine/physics/ConfigurableJoint.h"
#include "engine/physics/FixedJoint.h"

namespace physics_test
{
class ConfigurableJointTest : public PhysicsFixture
{
};

TEST_F(ConfigurableJointTest, HoldsATowedBoxAtItsAnchorWhileTheTowerTurns)
{
    Rigidbody* tower = DynamicBox("Tower", {0, 2, 0}, {1, 1, 2}, 2000.0f);
    tower->isKinematic = true;
    Rigidbody* towed = DynamicBox("Towed", {0, 2, -3.5f}, {1, 1, 2}, 300.0f);
    towed->useGravity = false;
    auto* joint = towed->gameObject()->AddComponent<ConfigurableJoint>();
    joint->connectedBody = tower;
    // Turned off so that the connectedAnchor set by hand is kept. Both anchors start at one point:
    // z = -3.5 + 1.5 = -2 for the towed box and 0 - 2 = -2 for the tower.
    joint->autoConfigureConnectedAnchor = false;
    joint->anchor = {0, 0, 1.5f};           // ahead of the towed box
    joint->connectedAnchor = {0, 0, -2.0f}; // behind the tower
    joint->xMotion = joint->yMotion = joint->zMotion = ConfigurableJointMotion::Locked;
    Steps(1);
    float worst = 0.0f;
    // The last turn is 0.6 x 149 = 89.4 degrees, which carries the anchor from z = -2 to about x =
    // -2. Keeping the largest gap catches a joint that slips midway and recovers.
    for (int i = 0; i < 150; ++i)
    {
        // Turn 90 degrees over 3 s about the tower's centre.
        tower->transform()->SetRotation(Quaternion::Euler(0, 0.6f * static_cast<float>(i), 0));
        Steps(1);
        Vector3 a = towed->transform()->TransformPoint(joint->anchor);
        Vector3 b = tower->transform()->TransformPoint(joint->connectedAnchor);
        worst = std::max(worst, Vector3::Distance(a, b));
    }
    EXPECT_LT(worst, 0.05f);
    // The anchor swung a quarter turn round the tower, and the box went with it.
    EXPECT_NEAR(towed->transform()->TransformPoint(joint->anchor).x, -2.0f, 0.1f);
}

TEST_F(ConfigurableJointTest, MovingTheAnchorPullsTheBodyAlong)
{
    Rigidbody* box = DynamicBox("Box", {0, 5, 0}, {1, 1, 1}, 10.0f);
    box->useGravity = false;
    auto* joint = box->gameObject()->AddComponent<ConfigurableJoint>();
    joint->xMotion = joint->yMotion = joint->zMotion = ConfigurableJointMotion::Locked;
    Steps(2);
    EXPECT_NEAR(joint->connectedAnchor.y, 5.0f, 1e-4f); // world anchor, taken where the box was
    joint->connectedAnchor = {2, 5, 0};
    Seconds(1.0f);
    EXPECT_NEAR(box->transform()->position().x, 2.0f, 0.05f);
}

TEST_F(ConfigurableJointTest, FixedJointWeldsAndBreaksPastItsForce)
{
    Rigidbody* anchorBody = DynamicBox("Post", {0, 5, 0}, {1, 1, 1}, 1.0f);
    anchorBody->isKinematic = true;
    // The post ends at y = 4.5 and the load's top is at 4.0, so no contact helps the weld carry
    // the weight.
    Rigidbody* hanging = DynamicBox("Load", {0, 3.5f, 0}, {1, 1, 1}, 10.0f);
    auto* weld = hanging->gameObject()->AddComponent<FixedJoint>();
    weld->connectedBody = anchorBody;
    Seconds(1.0f);
    EXPECT_NEAR(hanging->transform()->position().y, 3.5f, 0.02f);
    // Breaking destroys the component; the handle then compares equal to null, which the raw
    // pointer cannot show.
    Ref<FixedJoint> handle = weld;
    weld->breakForce = 50.0f; // less than the load's weight
    weld->SetEnabled(false);
    weld->SetEnabled(true);
    Seconds(0.5f);
    EXPECT_TRUE(handle == nullptr);
    // Free fall for 0.5 s is about 1.2 m, so the limit leaves room for a few steps before the
    // break.
    EXPECT_LT(hanging->transform()->position().y, 3.0f);
}
TEST_F(ConfigurableJointTest, BreaksOnForcePastBreakForceAndOnTorquePastBreakTorque)
{
    // A 10 kg load (98 N) welded under a post; off centre its weight also twists the weld (98 N m at 1 m).
    struct Case
    {
        const char* name;
        float breakForce, breakTorque, offCentre;
        bool breaks;
    };
    const float inf = std::numeric_limits<float>::infinity();
    const Case cases[] = {
        {"force past breakForce", 50.0f, inf, 0.0f, true},
        {"force within breakForce", 200.0f, inf, 0.0f, false},
        {"a straight pull does not twist", inf, 50.0f, 0.0f, false},
        {"torque past breakTorque", inf, 50.0f, 1.0f, true},
        {"torque within breakTorque", inf, 200.0f, 1.0f, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        harness.NewScene("Weld");
        Rigidbody* post = DynamicBox("Post", {0, 5, 0}, {1, 1, 1}, 1.0f);
        post->isKinematic = true;
        Rigidbody* load = DynamicBox("Load", {0, 3.5f, 0}, {1, 1, 1}, 10.0f);
        load->SetCenterOfMass({c.offCentre, 0, 0});
        auto* weld = load->gameObject()->AddComponent<FixedJoint>();
        weld->connectedBody = post;
        // The weld is already simulated when its limits change and is not re-enabled, so new
        // limits must reach a live joint.
        Steps(1);
        Ref<FixedJoint> handle = weld;
        weld->breakForce = c.breakForce;
        weld->breakTorque = c.breakTorque;
        Seconds(1.0f);
        EXPECT_EQ(handle == nullptr, c.breaks);
        // A broken weld is gone, so force and torque are read in the holding cases alone.
        if (!c.breaks)
        {
            EXPECT_NEAR(weld->currentForce().magnitude(), 98.1f, 5.0f);
            EXPECT_NEAR(weld->currentTorque().magnitude(), 98.1f * c.offCentre, 5.0f);
        }
    }
}
} // namespace physics_test
