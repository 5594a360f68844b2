#include "engine/physics/CharacterController.h"
#include "PhysicsFixture.h"

namespace physics_test
{
/// Counts the colliders the controller ran into.
class HitCounter : public Behaviour
{
    ENGINE_COMPONENT(HitCounter, Behaviour)
  public:
    int wallHits = 0;

  protected:
    void OnControllerColliderHit(const ControllerColliderHit& hit) override
    {
        if (hit.collider->name() == "Wall")
            ++wallHits;
    }
};

class CharacterControllerTest : public PhysicsFixture
{
  protected:
    CharacterController* Farmer(const Vector3& at)
    {
        GameObject* g = GameObject::Create("Farmer");
        g->transform()->SetPosition(at);
        auto* cc = g->AddComponent<CharacterController>();
        cc->center = {0, 1, 0};
        cc->height = 2.0f;
        cc->radius = 0.4f;
        cc->stepOffset = 0.3f;
        cc->skinWidth = 0.02f;
        return cc;
    }
    /// Walks +x with gravity for a number of frames.
    void Walk(CharacterController* cc, int frames)
    {
        for (int i = 0; i < frames; ++i)
        {
            cc->Move({0.05f, -0.2f, 0});
            Steps(1);
        }
    }
};

TEST_F(CharacterControllerTest, ClimbsStepsUpToItsStepOffsetWalksSlopesUpToItsLimitAndStaysGrounded)
{
    // stepOffset 0.3 and slopeLimit 45 degrees; the obstacle starts at x = 2, the farmer walks +x from x = 0.
    struct Case
    {
        float step;  // step height, or 0
        float slope; // ramp angle in degrees, or 0
        bool climbs;
    };
    const Case cases[] = {{0.2f, 0, true}, {0.3f, 0, true}, {0.35f, 0, false}, {0.6f, 0, false}, {0, 20, true},
                          {0, 40, true},   {0, 50, false},  {0, 60, false},    {0, 75, false}};
    // Step heights count from the feet wherever the object's origin sits in the capsule.
    for (float centerY : {1.0f, 0.0f})
        for (Case c : cases)
        {
            SCOPED_TRACE(::testing::Message() << "step " << c.step << " slope " << c.slope << " centre " << centerY);
            harness.NewScene("Walk");
            Ground();
            if (c.step > 0)
            {
                StaticBox("Step", {6, c.step * 0.5f, 0}, {8, c.step, 4});
                StaticBox("Wall", {6.5f, 1.5f, 0}, {1, 3, 4});
            }
            else
            {
                // A 12 m ramp whose top face rises from the ground at x = 2.
                Quaternion tilt = Quaternion::Euler(0, 0, c.slope);
                ASSERT_GT((tilt * Vector3::right()).y, 0.0f);
                BoxCollider* ramp = StaticBox("Ramp", Vector3(2, 0, 0) - tilt * Vector3(-6, 0.5f, 0), {12, 1, 4});
                ramp->transform()->SetRotation(tilt);
            }
            CharacterController* cc = Farmer({0, 1.0f - centerY + 0.02f, 0});
            cc->center = {0, centerY, 0};
            auto* counter = cc->gameObject()->AddComponent<HitCounter>();
            Walk(cc, 2);
            int grounded = 0;
            for (int i = 0; i < 160; ++i)
            {
                Walk(cc, 1);
                grounded += cc->isGrounded() ? 1 : 0;
            }
            EXPECT_EQ(grounded, 160);
            Vector3 feet = cc->transform()->position() + Vector3(0, centerY - 1.0f, 0);
            if (c.step > 0 && c.climbs)
            {
                EXPECT_NEAR(feet.y, c.step, 0.05f);
                EXPECT_NEAR(feet.x, 6.0f - 0.4f, 0.06f); // against the wall's face at x = 6
                EXPECT_TRUE(HasFlag(cc->collisionFlags(), CollisionFlags::Sides));
                EXPECT_GT(counter->wallHits, 0);
            }
            else if (c.climbs)
                EXPECT_GT(feet.y, 1.5f); // well up the ramp
            else
            {
                EXPECT_NEAR(feet.y, 0.0f, 0.05f);
                EXPECT_LT(feet.x, 2.0f); // at the foot
            }
        }
}

TEST_F(CharacterControllerTest, StandingStillIsGroundedEveryFrame)
{
    Ground();
    CharacterController* cc = Farmer({0, 0.02f, 0});
    for (const Vector3& motion : {Vector3(0, -0.2f, 0), Vector3()})
    {
        int grounded = 0;
        for (int i = 0; i < 100; ++i)
        {
            cc->Move(motion);
            Steps(1);
            grounded += cc->isGrounded() ? 1 : 0;
        }
        EXPECT_EQ(grounded, 100);
    }
}

TEST_F(CharacterControllerTest, UpwardMotionLiftsItOffTheGroundWhetherStandingOrWalking)
{
    Ground();
    CharacterController* cc = Farmer({0, 0.05f, 0});
    Walk(cc, 10);
    ASSERT_TRUE(cc->isGrounded());
    float ground = cc->transform()->position().y;
    cc->Move({0, 0.12f, 0});
    EXPECT_NEAR(cc->transform()->position().y - ground, 0.12f, 1e-4f);
    cc->Move({0.05f, 0.12f, 0}); // a jump while walking keeps its height; only the step climbed is given back
    EXPECT_NEAR(cc->transform()->position().y - ground, 0.24f, 1e-4f);
    EXPECT_FALSE(cc->isGrounded());
}

TEST_F(CharacterControllerTest, DisabledControllerLetsCodePlaceIt)
{
    Ground();
    CharacterController* cc = Farmer({0, 0.05f, 0});
    Walk(cc, 5);
    cc->SetEnabled(false);
    cc->transform()->SetPosition({-160, 5, 10});
    EXPECT_EQ(cc->Move({1, 0, 0}), CollisionFlags::None);
    cc->SetEnabled(true);
    Walk(cc, 60);
    Vector3 p = cc->transform()->position();
    EXPECT_NEAR(p.y, 0.0f, 0.05f);
    EXPECT_NEAR(p.z, 10.0f, 1e-3f);
    EXPECT_GT(p.x, -160.0f + 2.5f);
}
} // namespace physics_test
