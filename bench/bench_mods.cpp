#include <benchmark/benchmark.h>

#include "engine/assets/GlbImport.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/testing/Harness.h"
#include "menus/ModModels.h"

using namespace engine;

namespace
{
// A 100,000-triangle model: checked, read and made into scene objects, as the import screen does (goal 150 ms).
void BM_ImportGlb100kTriangles(benchmark::State& state)
{
    engine::testing::Harness h;
    h.NewScene();
    const std::vector<std::uint8_t> bytes = modmodels::Dense(100000);
    for (auto _ : state)
    {
        std::string error;
        GameObject* root = ImportGlb(bytes, "Denso", error);
        if (!root)
        {
            state.SkipWithError(error.c_str());
            break;
        }
        state.PauseTiming();
        Destroy(root);
        h.Step();
        state.ResumeTiming();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(bytes.size()));
}
BENCHMARK(BM_ImportGlb100kTriangles)->Unit(benchmark::kMillisecond);

// Reading alone (the checks and the mesh build), without scene objects.
void BM_ReadGlb100kTriangles(benchmark::State& state)
{
    const std::vector<std::uint8_t> bytes = modmodels::Dense(100000);
    for (auto _ : state)
    {
        std::string error;
        auto model = ReadGlb(bytes, error);
        benchmark::DoNotOptimize(model);
    }
}
BENCHMARK(BM_ReadGlb100kTriangles)->Unit(benchmark::kMillisecond);
} // namespace

BENCHMARK_MAIN();
