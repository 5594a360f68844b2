/*
 * Times the fixed physics step under different loads, and raycasts against a terrain mesh. World
 * builds the terrain, cars and boxes and lets them settle before the timing starts; how long it
 * settles decides whether the boxes rest or still move. The step benchmarks call FixedStep on the
 * module directly, so the rest of a frame is not measured, and each iteration continues from the
 * state the last one left.
 */
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <random>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsModule.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/WheelCollider.h"
#include "engine/scene/GameObject.h"
#include "engine/testing/Harness.h"

using namespace engine;

namespace
{
constexpr float kSize = 512.0f;
// Vertices a side, one more than the cells: 128 cells of 512 / 128 = 4 m.
constexpr int kGrid = 129; // 4 m cells, 32768 triangles

// Stays within 2 m of zero. The mesh and the starting positions both use it, so cars and boxes
// start just above the surface wherever they stand.
float Height(float x, float z) { return 2.0f * std::sin(x * 0.02f) * std::cos(z * 0.015f); }

/// 20 driving four-wheeled vehicles and 200 boxes on a 512 m terrain mesh, run for settleSeconds.
struct World
{
    engine::testing::Harness harness;
    PhysicsModule* module = nullptr;

    explicit World(float settleSeconds)
    {
        harness.NewScene("Bench");
        module = harness.runtime().GetModule<PhysicsModule>();
        auto mesh = std::make_shared<CollisionMesh>();
        for (int z = 0; z < kGrid; ++z)
            for (int x = 0; x < kGrid; ++x)
            {
                float px = x * kSize / (kGrid - 1), pz = z * kSize / (kGrid - 1);
                mesh->vertices.push_back({px, Height(px, pz), pz});
                mesh->uv.push_back({px / kSize, pz / kSize});
            }
        for (int z = 0; z + 1 < kGrid; ++z)
            for (int x = 0; x + 1 < kGrid; ++x)
            {
                // The cell's first corner; i + 1 is the next along x and i + kGrid the next along
                // z. Cell 0 gives triangles (0, 129, 1) and (1, 129, 130), wound the same way so
                // that both face up.
                int i = z * kGrid + x;
                mesh->triangles.insert(mesh->triangles.end(), {i, i + kGrid, i + 1, i + 1, i + kGrid, i + kGrid + 1});
            }
        GameObject::Create("Terrain")->AddComponent<MeshCollider>()->SetSharedMesh(mesh);

        for (int v = 0; v < 20; ++v)
        {
            // Five cars a row, four rows: car 7 is in column 2 of row 1, at x = 80, z = 130.
            float x = 40.0f + 20.0f * static_cast<float>(v % 5), z = 100.0f + 30.0f * static_cast<float>(v / 5);
            GameObject* car = GameObject::Create("Car");
            car->transform()->SetPosition({x, Height(x, z) + 1.0f, z});
            car->AddComponent<BoxCollider>()->size = {1.8f, 0.6f, 4.0f};
            car->AddComponent<Rigidbody>()->mass = 1200.0f;
            const Vector3 spots[4] = {{-0.8f, 0, 1.4f}, {0.8f, 0, 1.4f}, {-0.8f, 0, -1.4f}, {0.8f, 0, -1.4f}};
            for (const Vector3& s : spots)
            {
                GameObject* w = GameObject::Create("Wheel", car->transform());
                w->transform()->SetLocalPosition(s);
                auto* wheel = w->AddComponent<WheelCollider>();
                wheel->radius = 0.4f;
                wheel->motorTorque = 150.0f;
            }
        }
        for (int b = 0; b < 200; ++b)
        {
            // Twenty boxes a row, ten rows, 3 m apart, clear of where the cars start. The drop
            // height varies with b % 7, so they don't all land in the same step: box 47 starts at
            // x = 271, z = 256, 1.5 m above the ground.
            float x = 250.0f + 3.0f * static_cast<float>(b % 20), z = 250.0f + 3.0f * static_cast<float>(b / 20);
            GameObject* box = GameObject::Create("Box");
            box->transform()->SetPosition({x, Height(x, z) + 1.0f + 0.1f * static_cast<float>(b % 7), z});
            box->AddComponent<BoxCollider>();
            box->AddComponent<Rigidbody>()->mass = 20.0f;
        }
        // 10 seconds make 500 steps and 2 seconds make 100.
        harness.Step(static_cast<int>(settleSeconds / 0.02f), 0.02f);
    }
};
} // namespace

// The boxes have come to rest and most sleep, as props on a farm do; the cars drive on.
static void BM_FixedStep(benchmark::State& state)
{
    World world(10.0f);
    for (auto _ : state)
        world.module->FixedStep(0.02f);
}
BENCHMARK(BM_FixedStep)->Unit(benchmark::kMicrosecond);

// Two seconds after the drop, the boxes still slide and tumble on the slopes.
static void BM_FixedStepBoxesMoving(benchmark::State& state)
{
    World world(2.0f);
    for (auto _ : state)
        world.module->FixedStep(0.02f);
}
BENCHMARK(BM_FixedStepBoxesMoving)->Unit(benchmark::kMicrosecond);

// A farm's worth of fences, posts, buildings and props: static colliders that never move cost nothing.
static void BM_FixedStepTenThousandStatics(benchmark::State& state)
{
    engine::testing::Harness harness;
    harness.NewScene("Statics");
    PhysicsModule* module = harness.runtime().GetModule<PhysicsModule>();
    for (int i = 0; i < 10000; ++i)
    {
        GameObject* g = GameObject::Create("Post");
        // A 100 by 100 grid at 4 m: post 250 stands at x = 200, z = 8. Half the 1 m height as y
        // puts its foot at zero.
        g->transform()->SetPosition({4.0f * static_cast<float>(i % 100), 0.5f, 4.0f * static_cast<float>(i / 100)});
        g->AddComponent<BoxCollider>()->size = {0.3f, 1.0f, 0.3f};
    }
    // A few steps before the timing keep the cost of taking in the new colliders out of the
    // result.
    harness.Step(5, 0.02f);
    for (auto _ : state)
        module->FixedStep(0.02f);
}
BENCHMARK(BM_FixedStepTenThousandStatics)->Unit(benchmark::kMicrosecond);

// One iteration casts the whole set, so a result of 1 ms means 100 ns a ray. The rays start at y =
// 50 and reach down to -50, past the lowest ground at -2, and the 1 m inset keeps them off the
// mesh edge.
static void BM_TenThousandRays(benchmark::State& state)
{
    World world(10.0f);
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> at(1.0f, kSize - 1.0f);
    std::vector<Vector3> origins;
    for (int i = 0; i < 10000; ++i)
        origins.push_back({at(rng), 50.0f, at(rng)});
    int hits = 0;
    for (auto _ : state)
        for (const Vector3& o : origins)
        {
            RayHit hit;
            hits += Physics::Raycast(o, Vector3::down(), hit, 100.0f) ? 1 : 0;
        }
    benchmark::DoNotOptimize(hits);
}
BENCHMARK(BM_TenThousandRays)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
