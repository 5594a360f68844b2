/*
 * Steps particle systems and trails through simulated time and compares their counts with
 * hand-worked figures; the line renderer is tested without stepping, by building its strip for a
 * given eye point.
 */
#include <gtest/gtest.h>

#include "engine/render/LineRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/TrailRenderer.h"
#include "engine/testing/Harness.h"

using namespace engine;

TEST(ParticleSystem, EmitsAtItsRateAndSwitchesItselfOffAfterAOneShot)
{
    engine::testing::Harness h;
    h.NewScene();
    GameObject* g = GameObject::Create("Flash");
    auto* ps = g->AddComponent<ParticleSystem>();
    ps->loop = false;
    ps->duration = 0.5f;
    ps->emissionRate = 100.0f;
    ps->startLifetime = 0.25f;
    ps->Play();
    h.Step(15, 1.0f / 60.0f); // a quarter second
    // 100 a second for 0.25 s makes 25, and none has outlived its 0.25 s yet; the margin allows
    // for rounding at frame edges.
    EXPECT_NEAR(ps->particleCount(), 25, 3);
    EXPECT_TRUE(ps->isEmitting());
    h.Step(60, 1.0f / 60.0f);
    // Emission ends at 0.5 s and the last particle dies by 0.75 s, well before the 1.25 s reached
    // here.
    EXPECT_EQ(ps->particleCount(), 0);
    EXPECT_FALSE(ps->isPlaying());
}

TEST(ParticleSystem, StopKeepsLivingParticlesUntilTheyDie)
{
    engine::testing::Harness h;
    h.NewScene();
    auto* ps = GameObject::Create("Dust")->AddComponent<ParticleSystem>();
    ps->startLifetime = 1.0f;
    ps->Emit(10);
    ps->Stop();
    h.Step(30, 1.0f / 60.0f);
    // Half a second has passed of a one-second life; the next 40 steps bring it to about 1.17 s.
    EXPECT_EQ(ps->particleCount(), 10);
    EXPECT_TRUE(ps->IsAlive());
    h.Step(40, 1.0f / 60.0f);
    EXPECT_EQ(ps->particleCount(), 0);
    EXPECT_FALSE(ps->IsAlive());
}

TEST(TrailRenderer, RecordsMovementAndForgetsOldPoints)
{
    engine::testing::Harness h;
    h.NewScene();
    GameObject* g = GameObject::Create("Nozzle");
    auto* trail = g->AddComponent<TrailRenderer>();
    trail->time = 0.5f;
    trail->minVertexDistance = 0.5f;
    for (int i = 0; i < 10; ++i)
    {
        g->transform()->SetPosition({i * 0.25f, 0, 0});
        h.Step(1, 0.02f);
    }
    // Points land at x = 0, 0.5, 1, 1.5 and 2. The loop lasts only 0.2 s, so none has reached the
    // 0.5 s limit.
    EXPECT_EQ(trail->positionCount(), 5); // every other step moved far enough
    trail->emitting = false;
    // 30 steps of 0.02 s make 0.6 s, longer than a point is kept.
    h.Step(30, 0.02f);
    EXPECT_EQ(trail->positionCount(), 0);
}

TEST(LineRenderer, BuildsAStripFacingTheCamera)
{
    engine::testing::Harness h;
    h.NewScene();
    auto* line = GameObject::Create("Guide")->AddComponent<LineRenderer>();
    line->SetPositions({{0, 0, 0}, {10, 0, 0}, {10, 0, 10}});
    line->startWidth = line->endWidth = 1.0f;
    Mesh strip;
    ASSERT_TRUE(line->BuildFacing({5, 20, 5}, strip));
    // Each of the three points gives two vertices, set one line width apart.
    EXPECT_EQ(strip.vertices().size(), 6u);
    EXPECT_NEAR(Vector3::Distance(strip.vertices()[0], strip.vertices()[1]), 1.0f, 1e-4f);
    EXPECT_EQ(line->GetPosition(2), Vector3(10, 0, 10));
    // An index past the end reads as zero.
    EXPECT_EQ(line->GetPosition(9), Vector3::zero());
    // A single point has no direction to build a strip along.
    line->SetPositionCount(1);
    EXPECT_FALSE(line->BuildFacing({0, 10, 0}, strip));
}
