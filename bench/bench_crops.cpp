#include <benchmark/benchmark.h>

#include <cmath>
#include <random>

#include "crops/CultureFile.h"
#include "crops/GrassManager.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/RenderModule.h"
#include "engine/storage/SaveFile.h"
#include "engine/testing/Harness.h"
#include "terrain/IndexMap.h"

using namespace engine;

namespace
{
/// A square field of n plants 0.7 m apart (about two per square metre), ripe corn with a few weeds.
std::vector<CultureData> Field(std::int64_t n)
{
    const int side = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(n))));
    std::vector<CultureData> out;
    out.reserve(static_cast<std::size_t>(n));
    for (std::int64_t i = 0; i < n; ++i)
    {
        CultureData r;
        r.name = i % 2 ? "Milho" : "Soja";
        r.curStage = i % 2 ? 3 : 5;
        r.haveWeed = i % 7 == 0;
        r.pos = {static_cast<float>(i % side) * 0.7f, 0.0f, static_cast<float>(i / side) * 0.7f};
        out.push_back(r);
    }
    return out;
}

struct Store
{
    explicit Store(std::int64_t n)
    {
        h.NewScene("Mapa");
        GameObject* camObj = GameObject::Create("Main Camera");
        camObj->tag = "MainCamera";
        camera = camObj->AddComponent<Camera>();
        store = GameObject::Create("Crops")->AddComponent<GrassManager>();
        ::Culture c;
        c.name = "Milho";
        c.material = std::make_shared<Material>();
        store->cultures = {c};
        store->weedMaterial = std::make_shared<Material>();
        store->cauleMaterial = std::make_shared<Material>();
        store->SetRecords(Field(n));
        side = std::sqrt(static_cast<float>(n)) * 0.7f;
        h.Step(); // Start makes the crop meshes
    }
    /// A farmer standing in the middle of the field, looking across it.
    void StandInField()
    {
        camera->transform()->SetPosition({side * 0.5f, 1.7f, side * 0.5f});
        camera->transform()->LookAt({side * 0.5f + 10.0f, 1.0f, side});
    }
    engine::testing::Harness h;
    Camera* camera = nullptr;
    GrassManager* store = nullptr;
    float side = 0.0f;
};
} // namespace

// A plough-brush removal of the plants within 1 m, with the index update it ends with.
static void BM_RemoveWithIndexUpdate(benchmark::State& state)
{
    Store s(state.range(0));
    std::mt19937 rng(1);
    std::uniform_real_distribution<float> at(0.0f, s.side);
    std::int64_t removed = 0;
    for (auto _ : state)
    {
        auto got = s.store->RemoveCulture({at(rng), 0, at(rng)}, 1.0f, 0, nullptr, nullptr, true);
        removed += got ? got->amount : 0;
    }
    state.counters["plantsPerCall"] = static_cast<double>(removed) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_RemoveWithIndexUpdate)->Arg(250000)->Arg(1000000)->Unit(benchmark::kMicrosecond);

static void BM_RadiusQuery3m(benchmark::State& state)
{
    Store s(state.range(0));
    std::mt19937 rng(2);
    std::uniform_real_distribution<float> at(0.0f, s.side);
    std::vector<PointGrid::Hit> hits;
    for (auto _ : state)
    {
        s.store->index().Query({at(rng), 0, at(rng)}, 3.0f, hits);
        benchmark::DoNotOptimize(hits.data());
    }
    state.counters["found"] = static_cast<double>(hits.size());
}
BENCHMARK(BM_RadiusQuery3m)->Arg(250000)->Arg(1000000)->Unit(benchmark::kMicrosecond);

static void BM_MidnightGrowth(benchmark::State& state)
{
    Store s(state.range(0));
    int day = 0;
    for (auto _ : state)
        s.store->InitializeCultureMatrices(true, day++);
}
BENCHMARK(BM_MidnightGrowth)->Arg(250000)->Arg(1000000)->Unit(benchmark::kMillisecond);

// The crop store's culled draw lists for a farmer standing in the field.
static void BM_CulledDrawLists(benchmark::State& state)
{
    Store s(state.range(0));
    s.StandInField();
    Frustum f = Frustum::FromMatrix(s.camera->projectionMatrix() * s.camera->worldToCameraMatrix());
    std::vector<CropDrawState::Draw> draws;
    for (auto _ : state)
    {
        s.store->CollectDraws(f, s.camera->transform()->position(), draws);
        benchmark::DoNotOptimize(draws.data());
    }
    long long instances = 0, shadowed = 0;
    for (const auto& d : draws)
    {
        instances += d.count;
        shadowed += d.shadows ? d.count : 0;
    }
    state.counters["draws"] = static_cast<double>(draws.size());
    state.counters["instances"] = static_cast<double>(instances);
    state.counters["shadowInstances"] = static_cast<double>(shadowed);
    state.counters["triangles"] = static_cast<double>(s.store->TrianglesOf(draws));
    state.counters["chunks"] = s.store->drawState().chunkCount();
}
BENCHMARK(BM_CulledDrawLists)->Arg(250000)->Arg(1000000)->Unit(benchmark::kMicrosecond);

// One whole headless frame with the camera in the field: the store's draws plus the renderer's culling and
// batching of them (everything on the CPU before the GPU would draw).
static void BM_FrameInField(benchmark::State& state)
{
    Store s(state.range(0));
    s.StandInField();
    s.h.Step();
    auto* render = s.h.runtime().GetModule<RenderModule>();
    for (auto _ : state)
        s.h.Step();
    state.counters["triangles"] = static_cast<double>(render->lastFrameStats().triangles);
    state.counters["instances"] = static_cast<double>(render->lastFrameStats().instances);
    state.counters["batches"] = render->lastFrameStats().batches;
}
BENCHMARK(BM_FrameInField)->Arg(250000)->Arg(1000000)->Unit(benchmark::kMillisecond);

static void BM_SaveCropFile(benchmark::State& state)
{
    Store s(state.range(0));
    for (auto _ : state)
        benchmark::DoNotOptimize(s.store->SaveCultureData());
}
BENCHMARK(BM_SaveCropFile)->Arg(250000)->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(5);

// Reading the file back: the document, its columns, and the store placed, drawn and indexed.
static void BM_LoadCropFile(benchmark::State& state)
{
    Store s(state.range(0));
    s.store->SaveCultureData();
    const std::string file = s.store->CultureFilePath();
    for (auto _ : state)
    {
        Json value;
        std::string error;
        SaveFile::LoadJson(file, CultureFile::kKey, value);
        auto records = CultureFile::Decode(value, error);
        s.store->SetRecords(*records);
    }
}
BENCHMARK(BM_LoadCropFile)->Arg(250000)->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(5);

// A plough stroke on a 4096 index map: ten rotated rectangle paints of 24 x 6 texels and the upload mark.
static void BM_PaintStroke4096(benchmark::State& state)
{
    Texture2D map(4096, 4096);
    float u = 0.1f;
    for (auto _ : state)
    {
        for (int k = 0; k < 10; ++k)
        {
            u = u > 0.9f ? 0.1f : u + 0.0004f;
            IndexMap::Paint(map, {{u, 0.5f}, Rgba8(0, 255, 255), 24, 6, 30.0f}, BrushShape::Rectangle);
        }
        map.Apply();
    }
}
BENCHMARK(BM_PaintStroke4096)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
