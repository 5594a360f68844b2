#include "gps/VehicleWithWheelColliders.h"

#include <gtest/gtest.h>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/ConfigurableJoint.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/LineRenderer.h"
#include "engine/runtime/Time.h"
#include "engine/testing/Harness.h"
#include "implements/PlanterQuorvane.h"

using namespace engine;

namespace
{
engine::testing::HarnessOptions StepFrames()
{
    engine::testing::HarnessOptions o;
    o.frameSeconds = 0.02f; // one physics step a frame
    return o;
}

/// A kinematic body facing +z at the origin, following a line; with a hooked planter when asked.
class Follower
{
  public:
    engine::testing::Harness h{StepFrames()};
    GameObject* tractor = nullptr;
    Rigidbody* body = nullptr;
    VehicleWithWheelColliders* auto_ = nullptr;
    LineRenderer* line = nullptr;
    PlanterQuorvane* planter = nullptr;

    Follower(std::vector<Vector3> points, bool withPlanter)
    {
        Scene& scene = h.NewScene("Auto");
        scene.OpenBatch();
        line = GameObject::Create("Linha")->AddComponent<LineRenderer>();
        line->SetPositions(std::move(points));
        tractor = GameObject::Create("Trator");
        body = tractor->AddComponent<Rigidbody>();
        body->isKinematic = true;
        tractor->AddComponent<BoxCollider>();
        auto_ = tractor->AddComponent<VehicleWithWheelColliders>();
        auto_->lineRenderer = line;
        GameObject* hookObject = GameObject::Create("Engate", tractor->transform());
        auto* joint = hookObject->AddComponent<ConfigurableJoint>();
        joint->SetEnabled(false);
        auto_->hook = joint;
        if (withPlanter)
        {
            GameObject* p = GameObject::Create("Plantadeira");
            p->transform()->SetPosition({0, 0, -5});
            auto* pb = p->AddComponent<Rigidbody>();
            pb->isKinematic = true;
            p->AddComponent<BoxCollider>();
            planter = p->AddComponent<PlanterQuorvane>();
            joint->connectedBody = pb;
        }
        scene.CloseBatch();
    }
    void Place(Vector3 p) { tractor->transform()->SetPosition(p); }
    /// Steps one physics step at a time.
    void Steps(int n) { h.Step(n); }
    /// Up to the frame whose delayed call starts following (or a little past 10 s when it never does).
    void UntilStarted()
    {
        h.Step(495);
        for (int i = 0; i < 20 && !auto_->isMoving; ++i)
            h.Step();
    }
};

std::vector<Vector3> AlongZ(int n, float step, float from = 0.0f)
{
    std::vector<Vector3> out;
    for (int i = 0; i < n; ++i)
        out.push_back({0, 0, from + step * static_cast<float>(i)});
    return out;
}
} // namespace

TEST(AutoGuidance, FollowingStartsTenSecondsInOnlyOnALineWithPoints)
{
    {
        Follower empty({}, false);
        empty.UntilStarted();
        EXPECT_FALSE(empty.auto_->isMoving);
        empty.line->SetPositions(AlongZ(5, 10));
        empty.h.StepSeconds(20.0f);
        EXPECT_FALSE(empty.auto_->isMoving) << "it does not start again by itself";
    }

    Follower f(AlongZ(5, 10, 50), false);
    f.h.StepSeconds(9.5f);
    EXPECT_FALSE(f.auto_->isMoving);
    f.UntilStarted();
    EXPECT_TRUE(f.auto_->isMoving);
    EXPECT_EQ(f.auto_->currentPointIndex, 1);
    EXPECT_EQ(f.auto_->targetPosition, Vector3(0, 0, 60));
}

TEST(AutoGuidance, WithinTwoMetresOfEveryPointItAdvancesOnePointAStepThenEndsAndLiftsTheCap)
{
    Follower f(AlongZ(8, 0.1f), false);
    EXPECT_EQ(f.body->maxLinearVelocity, 1e16f);
    f.UntilStarted();
    ASSERT_TRUE(f.auto_->isMoving);
    for (int index = 1; index < 8; ++index)
    {
        EXPECT_EQ(f.auto_->currentPointIndex, index);
        f.Steps(1);
    }
    EXPECT_FALSE(f.auto_->isMoving);
    EXPECT_EQ(f.auto_->currentPointIndex, 8);
    EXPECT_EQ(f.body->maxLinearVelocity, 1e16f) << "the body's own limit is back";
}

TEST(AutoGuidance, SpeedCapFallsOnSharpTurnsAndJumpsBack)
{
    // Target ahead, but the point three ahead lies off to the right: the heading to it is far above 40°.
    std::vector<Vector3> turn = {{0, 0, 100}, {0, 0, 100}, {0, 0, 100}, {0, 0, 100}, {100, 0, 1}};
    Follower f(turn, false);
    f.UntilStarted();
    ASSERT_TRUE(f.auto_->isMoving);
    struct Row
    {
        float seconds; ///< after the first capped step
        float cap;
    };
    // 5 − 2 t, stopping once at or below 1.25 (after 1.88 s, at 1.24).
    f.Steps(1);
    const float start = f.auto_->velocity;
    EXPECT_EQ(start, 5.0f);
    const Row rows[] = {{0.5f, 5.0f - 2.0f * 0.5f}, {1.0f, 3.0f}, {1.5f, 2.0f}, {2.5f, 1.24f}, {4.0f, 1.24f}};
    float t = 0.0f;
    for (const Row& r : rows)
    {
        int n = static_cast<int>(std::lround((r.seconds - t) / Time::fixedDeltaTime));
        f.Steps(n);
        t = r.seconds;
        EXPECT_NEAR(f.auto_->velocity, r.cap, 0.03f) << "at " << r.seconds << " s";
        EXPECT_EQ(f.body->maxLinearVelocity, f.auto_->velocity);
    }
    // The line straightens: back to 5 at once.
    f.line->SetPosition(4, {0, 0, 120});
    f.Steps(2);
    EXPECT_EQ(f.auto_->velocity, 5.0f);
}

TEST(AutoGuidance, ThePlanterGoesOnAtTheFirstPointAndOnlyThenAreStuckPointsSkipped)
{
    // The first target is within reach; the next ones are far, and the body does not move.
    std::vector<Vector3> line = {{0, 0, 0}, {0, 0, 1}, {0, 0, 50}, {0, 0, 80}, {0, 0, 90}};
    {
        Follower without(line, false);
        without.UntilStarted();
        without.h.StepSeconds(5.0f);
        EXPECT_EQ(without.auto_->currentPointIndex, 2) << "no planter: a stuck point is never skipped";
        EXPECT_FALSE(without.auto_->implementOn);
    }

    Follower f(line, true);
    EXPECT_FALSE(f.planter->allowPainting);
    f.UntilStarted();
    f.Steps(2);
    EXPECT_EQ(f.auto_->currentPointIndex, 2);
    EXPECT_TRUE(f.auto_->implementOn);
    EXPECT_TRUE(f.planter->allowPainting);
    f.Steps(90);
    EXPECT_EQ(f.auto_->currentPointIndex, 2);
    f.Steps(20);
    EXPECT_EQ(f.auto_->currentPointIndex, 3) << "2 s without progress skips the point";

    // Creeping toward the next point at 0.5 m/s (a centimetre a step) is progress, not being stuck.
    for (int i = 0; i < 300; ++i)
    {
        f.Place(f.tractor->transform()->position() + Vector3{0, 0, 0.01f});
        f.Steps(1);
    }
    EXPECT_EQ(f.auto_->currentPointIndex, 3);
    EXPECT_EQ(f.auto_->targetPosition, Vector3(0, 0, 80));
}
