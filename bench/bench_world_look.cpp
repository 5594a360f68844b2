#include <benchmark/benchmark.h>

#include <cmath>

#include "crops/GrassGPUInstancer.h"
#include "crops/GrassTrampleController.h"
#include "crops/TrampleMask.h"
#include "engine/physics/MeshCollider.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/runtime/Time.h"
#include "engine/scene/Layers.h"
#include "engine/testing/Harness.h"
#include "terrain/MudSystem.h"

using namespace engine;

namespace
{
/// Blades over the whole default map (1 km², the terrain's 250 x 250 cells) at density 2: about 2 M blades,
/// scattered and cut into their drawing squares. Goal: under 200 ms.
void BM_GrassOverTheWholeMap(benchmark::State& state)
{
    engine::testing::Harness h;
    h.NewScene("Mapa");
    h.scene()->OpenBatch();
    GameObject* ground = GameObject::Create("Terrain");
    ground->AddComponent<MeshFilter>()->SetMesh(MeshPrimitives::TerrainGrid(
        {1000, 1000}, 250, [](float x, float z) { return 1.5f * std::sin(x / 160.0f) * std::cos(z / 160.0f); }));
    auto* renderer = ground->AddComponent<MeshRenderer>();
    auto* grass = GameObject::Create("Grass")->AddComponent<GrassGPUInstancer>();
    grass->targetMeshRenderer = renderer;
    grass->grassMaterial = std::make_shared<Material>();
    grass->grassPerSquareMeter = 2;
    h.scene()->CloseBatch();
    for (auto _ : state)
    {
        grass->ReloadGrass();
        benchmark::DoNotOptimize(grass->instanceCount);
    }
    state.counters["blades"] = static_cast<double>(grass->instanceCount);
}
BENCHMARK(BM_GrassOverTheWholeMap)->Unit(benchmark::kMillisecond)->Iterations(5);

/// One frame of the trample mask: its fade, then the farmer and eight wheels pressed. Goal: under 0.2 ms.
void BM_TrampleFrame(benchmark::State& state)
{
    Texture2D mask(TrampleMask::kSize, TrampleMask::kSize, TextureFormat::RGBA32);
    auto& data = mask.rawData();
    for (std::size_t i = 0; i < data.size(); i += 4)
        data[i] = TrampleMask::kStanding;
    float carry = 0.0f;
    float t = 0.0f;
    for (auto _ : state)
    {
        TrampleMask::Fade(mask, 1.0f / 60.0f, carry);
        t += 0.01f;
        for (int k = 0; k < 9; ++k)
            TrampleMask::Stamp(mask, {0.5f + 0.2f * std::sin(t + k), 0.5f + 0.2f * std::cos(t + 0.3f * k)},
                               1.5f / 1000.0f);
        mask.Apply();
        benchmark::DoNotOptimize(data.data());
    }
}
BENCHMARK(BM_TrampleFrame)->Unit(benchmark::kMicrosecond);

/// A tractor's four wheels crossing a 6,561-vertex mud patch, with the returns of the last seconds pending:
/// the whole frame (the pushes, the returns due, one mesh rebuild, the physics step that rebuilds the
/// collider). Goal: under 1 ms.
void BM_TractorOnMud(benchmark::State& state)
{
    Layers::SetName(9, "Mud");
    engine::testing::Harness h;
    h.NewScene("Mapa");
    h.scene()->OpenBatch();
    GameObject* patch = GameObject::Create("MudPatch");
    patch->layer = 9;
    patch->AddComponent<MeshFilter>()->SetMesh(MeshPrimitives::Plane({20, 20}, 80));
    auto* renderer = patch->AddComponent<MeshRenderer>();
    patch->AddComponent<MeshCollider>();
    auto* mud = patch->AddComponent<MudSystem>();
    mud->mudActual = renderer;
    mud->direction = -1.0f;
    mud->editStrength = 0.35f;
    h.scene()->CloseBatch();
    h.Step(1);
    float z = -9.0f;
    auto frame = [&]
    {
        z += 3.0f / 60.0f; // 3 m/s
        if (z > 9.0f)
            z = -9.0f;
        for (const Vector3& wheel :
             {Vector3(-0.9f, 1, z), Vector3(0.9f, 1, z), Vector3(-0.8f, 1, z + 2.5f), Vector3(0.8f, 1, z + 2.5f)})
            mud->ApplyMudEdit(wheel);
        h.Step(1);
    };
    for (int i = 0; i < 600; ++i) // ten seconds in: the first returns come due as new pushes queue
        frame();
    for (auto _ : state)
        frame();
    state.counters["pending"] = static_cast<double>(mud->pendingRestores());
    state.counters["vertices"] = static_cast<double>(mud->vertices().size());
}
BENCHMARK(BM_TractorOnMud)->Unit(benchmark::kMicrosecond);
} // namespace

BENCHMARK_MAIN();
