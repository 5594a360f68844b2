// The full save and the load of a large farm: 200 vehicles, 200 implements, 500 food items, 50 silos.
// The save must stay a background task: its costliest frame is reported as max_frame_ms.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>

#include "tests/core/CoreFakes.h"

namespace
{
using Clock = std::chrono::steady_clock;

GameData LargeFarm()
{
    GameData d;
    auto place = [](int i) { return engine::Vector3{static_cast<float>(i % 40) * 4.0f, 0.5f, (i / 40) * 6.0f}; };
    for (int i = 0; i < 200; ++i)
    {
        VehicleLoad v;
        v.prefabName = i % 10 == 0 ? "Combine" : "Tractor";
        v.category = "Vehicles";
        v.position = place(i);
        v.fuel = 40.0f;
        v.Guid = "v" + std::to_string(i);
        v.seedType_Harvest = i % 10 == 0 ? fakes::Seed("Milho", 1200.0f, 80.0f) : nullptr;
        d.vehiclesLoad.push_back(v);
        TrailerLoad t;
        t.prefabName = "Trailer";
        t.category = "Implements";
        t.position = place(i + 200);
        t.seedType = fakes::Seed("Soja", 3000.0f, 75.0f);
        t.Guid = "t" + std::to_string(i);
        d.traillersLoad.push_back(t);
    }
    for (int i = 0; i < 500; ++i)
    {
        FoodLoad f;
        f.prefabName = "Feed";
        f.category = "Food";
        f.position = place(i + 400);
        f.foodStats = std::make_shared<FoodStats>();
        f.foodStats->foodAmount = 25;
        f.Guid = "f" + std::to_string(i);
        d.foodsLoad.push_back(f);
    }
    d.playerData->wallet = std::make_shared<Wallet>();
    return d;
}

void AddSilos(fakes::Farm& farm)
{
    for (int i = 0; i < 50; ++i)
    {
        auto* silo = farm.AddSilo("Silo " + std::to_string(i))->GetComponent<fakes::FakeSilo>();
        silo->contents->push_back(fakes::Seed("Milho", 10000.0f + static_cast<float>(i), 60.0f));
        silo->contents->push_back(fakes::Seed("Trigo", 500.0f, 70.0f));
    }
}

/// One full save per iteration, stepped frame by frame.
void BM_FullSaveLargeFarm(benchmark::State& state)
{
    engine::testing::Harness h;
    SaveHooks::Get() = SaveHooks{};
    fakes::Farm farm(h);
    AddSilos(farm);
    engine::SaveFile::Save(fakes::Farm::File(), GameData::kKey, LargeFarm());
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
        engine::SaveFile::Save(fakes::Farm::File(), GameData::kKey, LargeFarm());
    }
    for (auto _ : state)
    {
        state.PauseTiming();
        fakes::Farm farm(h);
        AddSilos(farm);
        state.ResumeTiming();
        h.Step();
        benchmark::DoNotOptimize(farm.farm->vehicles.size());
    }
}
BENCHMARK(BM_LoadLargeFarm)->Unit(benchmark::kMillisecond)->Iterations(10);
} // namespace

BENCHMARK_MAIN();
