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

TEST_F(CharacterControllerTest, ClimbsAStepBelowItsStepOffsetAndStopsAtAWall)
{
    struct Case
    {
        float stepHeight;
        bool climbs;
    };
    for (Case c : {Case{0.25f, true}, Case{0.6f, false}})
    {
        SCOPED_TRACE(c.stepHeight);
        harness.NewScene("Steps");
        Ground();
        StaticBox("Step", {6, c.stepHeight * 0.5f, 0}, {8, c.stepHeight, 4});
        StaticBox("Wall", {6.5f, 1.5f, 0}, {1, 3, 4});
        CharacterController* cc = Farmer({0, 0.05f, 0});
        auto* counter = cc->gameObject()->AddComponent<HitCounter>();
        Walk(cc, 160);
        Vector3 p = cc->transform()->position();
        EXPECT_TRUE(cc->isGrounded());
        if (c.climbs)
        {
            EXPECT_NEAR(p.y, c.stepHeight, 0.05f);
            EXPECT_NEAR(p.x, 6.0f - 0.4f, 0.06f); // against the wall's face at x = 6
            EXPECT_TRUE(HasFlag(cc->collisionFlags(), CollisionFlags::Sides));
            EXPECT_GT(counter->wallHits, 0);
        }
        else
        {
            EXPECT_NEAR(p.y, 0.0f, 0.05f);
            EXPECT_NEAR(p.x, 2.0f - 0.4f, 0.06f); // against the step's face at x = 2
        }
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
