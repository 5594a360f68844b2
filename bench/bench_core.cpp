// The full save and the load of a large farm: 200 vehicles, 200 implements, 500 food items, 50 silos.
// The save must stay a background task: its costliest frame is reported as max_frame_ms.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>

#include "tests/core/CoreFakes.h"

namespace
{
using Clock = std::chrono::steady_clock;

/// One full save per iteration, stepped frame by frame.
void BM_FullSaveLargeFarm(benchmark::State& state)
{
    engine::testing::Harness h;
    SaveHooks::Get() = SaveHooks{};
    fakes::Farm farm(h);
    fakes::AddSilos(farm);
    engine::SaveFile::Save(fakes::Farm::File(), GameData::kKey, fakes::LargeFarm());
    h.Step();
    FarmManager& fm = *farm.farm;
    double maxFrameMs = 0.0;
    int frames = 0, overBudget = 0;
    for (auto _ : state)
    {
        auto t0 = Clock::now();
        fm.SaveTerrainData();
        maxFrameMs = std::max(maxFrameMs, std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
        frames = 0;
        while (fm.isSaving)
        {
            t0 = Clock::now();
            h.Step();
            const double ms = std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
            maxFrameMs = std::max(maxFrameMs, ms);
            overBudget += ms > 2.0 ? 1 : 0;
            ++frames;
        }
    }
    state.counters["max_frame_ms"] = maxFrameMs;
    state.counters["frames"] = frames;
    state.counters["frames_over_2ms"] = overBudget;
}
BENCHMARK(BM_FullSaveLargeFarm)->Unit(benchmark::kMillisecond)->Iterations(5);

/// The start-up load: read the file, spawn every object, restore the silos.
void BM_LoadLargeFarm(benchmark::State& state)
{
    engine::testing::Harness h;
    SaveHooks::Get() = SaveHooks{};
    {
        fakes::Farm farm(h);
        engine::SaveFile::Save(fakes::Farm::File(), GameData::kKey, fakes::LargeFarm());
    }
    for (auto _ : state)
    {
        state.PauseTiming();
        fakes::Farm farm(h);
        fakes::AddSilos(farm);
        state.ResumeTiming();
        h.Step();
        benchmark::DoNotOptimize(farm.farm->vehicles.size());
    }
}
BENCHMARK(BM_LoadLargeFarm)->Unit(benchmark::kMillisecond)->Iterations(10);
} // namespace

BENCHMARK_MAIN();
