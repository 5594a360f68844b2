/*
 * Times the field survey and the line generator on a generated 4096 by 4096 ground map. Both
 * benchmarks put a map from FarmMap into a Survey scene, call SetSplat(true) on the panel and step
 * the harness until serviceRunning() is false; the analyzer then holds the fields. The first
 * measures those frames and compares the outcome with a plain sampler and flood fill, while the
 * second takes the finished fields as input and times the line generation alone.
 */
#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <chrono>
#include <ctime>
#include <random>

#include "engine/render/LineRenderer.h"
#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"
#include "engine/testing/Harness.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "gps/FarmGPSBytes.h"
#include "gps/GPSLinesBytes.h"
#include "gps/GuidanceLine.h"
#include "gps/TerrainAnalyzerBytes.h"
#include "terrain/GroundTypes.h"
#include "terrain/SplatMapManager.h"
#include "tests/gps/Literal.h"

using namespace engine;

namespace
{
constexpr int kSide = 4096;

/// A 4096 map of fields in the four field grounds between roads and yards, a few with ragged edges.
std::shared_ptr<Texture2D> FarmMap()
{
    auto map = std::make_shared<Texture2D>(kSide, kSide);
    // The fixed seed makes the map the same on each run. Adding, removing or reordering a draw
    // changes all the fields that follow, so figures from before and after such a change can't be
    // compared.
    std::mt19937 rng(5);
    std::vector<std::uint8_t>& px = map->rawData();
    auto put = [&](int x, int y, Rgba8 c)
    {
        // Rows follow one another, four bytes a pixel: pixel (1, 2) starts at (2 * 4096 + 1) * 4 =
        // 32772.
        std::uint8_t* p = &px[(static_cast<std::size_t>(y) * kSide + x) * 4];
        p[0] = c.r, p[1] = c.g, p[2] = c.b, p[3] = c.a;
    };
    // Ground 11 goes down first, so whatever the later loops leave out, the strips between blocks
    // and the stones, keeps this colour.
    for (int y = 0; y < kSide; ++y)
        for (int x = 0; x < kSide; ++x)
            put(x, y, GroundTypes::TextureIDs[11]);
    // One field in each 512 block, 64 in all. A side is at most 499 pixels and starts 4 in, so it
    // ends at offset 502 at the latest and the next field starts at 516: neighbours don't touch,
    // and the last block stays inside the map at 3584 + 502 = 4086.
    for (int by = 0; by < kSide; by += 512)
        for (int bx = 0; bx < kSide; bx += 512)
        {
            Rgba8 c = GroundTypes::TextureIDs[rng() % 4];
            int w = 300 + static_cast<int>(rng() % 200), h = 300 + static_cast<int>(rng() % 200);
            for (int y = by + 4; y < by + 4 + h; ++y)
                for (int x = bx + 4; x < bx + 4 + w; ++x)
                    if (rng() % 500 != 0) // a stone here and there
                        put(x, y, c);
        }
    // One large meadow of two grasses across a whole band.
    for (int y = 3600; y < 4090; ++y)
        for (int x = 6; x < 4090; ++x)
            put(x, y, GroundTypes::TextureIDs[(x / 700) % 2]);
    return map;
}

GameObject* UiObject(const std::string& name, Transform* parent, Vector2 size)
{
    GameObject* go = GameObject::Create(name, parent);
    go->AddComponent<RectTransform>()->sizeDelta = size;
    return go;
}

// CPU time of the calling thread only: it stands still while the thread is preempted or waits, and
// work done on other threads is not in it. Only the difference of two readings means anything.
double ThreadCpuSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + 1e-9 * static_cast<double>(t.tv_nsec);
}

// User plus system time of the whole process, so work on other threads counts too and the sum can
// grow faster than the wall clock.
double CpuSeconds()
{
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return static_cast<double>(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
           1e-6 * static_cast<double>(u.ru_utime.tv_usec + u.ru_stime.tv_usec);
}

// The pointers are borrowed from the scene that h runs and must not be used once h is gone.
struct Survey
{
    engine::testing::Harness h;
    SplatMapManager* ground = nullptr;
    TerrainAnalyzerBytes* analyzer = nullptr;
    FarmGPSBytes* panel = nullptr;
    GPSLinesBytes* lines = nullptr;

    explicit Survey(std::shared_ptr<Texture2D> map)
    {
        Scene& scene = h.NewScene("Mapa");
        scene.OpenBatch();
        GameObject* terrain = GameObject::Create("Terrain");
        terrain->AddComponent<MeshFilter>()->sharedMesh = MeshPrimitives::Plane({4000, 4000});
        auto* renderer = terrain->AddComponent<MeshRenderer>();
        ground = GameObject::Create("GroundMap")->AddComponent<SplatMapManager>();
        ground->terrain = renderer;
        GameObject* canvas = UiObject("Canvas", nullptr, {1280, 720});
        canvas->AddComponent<Canvas>();
        GameObject* image = UiObject("Mapa", canvas->transform(), {500, 500});
        auto* mapImage = image->AddComponent<Image>();
        GameObject* tmpl = UiObject("Campo", image->transform(), {30, 30});
        tmpl->AddComponent<Button>();
        UiObject("Texto", tmpl->transform(), {30, 30})->AddComponent<Text>();
        GameObject* gps = GameObject::Create("GPS");
        analyzer = gps->AddComponent<TerrainAnalyzerBytes>();
        lines = gps->AddComponent<GPSLinesBytes>();
        panel = gps->AddComponent<FarmGPSBytes>();
        lines->lineRenderer = GameObject::Create("Linha", gps->transform())->AddComponent<LineRenderer>();
        panel->terrainRawImage = mapImage;
        panel->fieldButtonTemplate = tmpl;
        scene.CloseBatch();
        // The map and its size are set after the batch closes but before the first Step, so the
        // first frame already finds them.
        ground->textureSize = kSide;
        ground->indexMapTexture = std::move(map);
        h.Step();
    }
};

/// Snapshot to buttons through the panel's "buy" press, a frame at a time; the figures are the CPU time of
/// the survey's frames and the longest frame. Checked against the plain algorithms afterwards.
void BM_BytesSurvey4096(benchmark::State& state)
{
    auto map = FarmMap();
    // Taken before the survey gets the shared map, so the comparison at the end reads from an
    // object the survey was not given.
    const Texture2D original(*map);
    for (auto _ : state)
    {
        Survey s(map);
        // Read after the scene is built: building counts in the benchmark's own time but not in
        // survey_cpu_s.
        double cpu0 = CpuSeconds();
        double longest = 0.0, longestCpu = 0.0;
        int frames = 0, over4 = 0;
        s.panel->SetSplat(true);
        while (s.panel->serviceRunning())
        {
            auto t0 = std::chrono::steady_clock::now();
            double c0 = ThreadCpuSeconds();
            s.h.Step();
            double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
            double cpuTook = ThreadCpuSeconds() - c0;
            longest = std::max(longest, took);
            longestCpu = std::max(longestCpu, cpuTook);
            // Judged by this thread's CPU time, so a frame that was merely preempted is not
            // counted as slow.
            over4 += cpuTook > 0.004 ? 1 : 0;
            ++frames;
        }
        double cpu = CpuSeconds() - cpu0;
        state.counters["survey_cpu_s"] = cpu;
        state.counters["longest_frame_ms"] = longest * 1000.0;        // wall clock, preemption included
        state.counters["longest_frame_cpu_ms"] = longestCpu * 1000.0; // this thread's own time
        state.counters["frames_over_4ms_cpu"] = over4;
        state.counters["frames"] = frames;
        state.counters["fields"] = s.analyzer->fields.count();

        // The comparison visits all 16.7 million pixels and must stay out of the reported time;
        // the CPU total was already read above.
        state.PauseTiming();
        // The plain snapshot and flood fill give the same fields, numbers, pixel order and centres.
        std::vector<Rgba8> snap(static_cast<std::size_t>(kSide) * kSide);
        bool sameSnapshot = true;
        for (int i = 0; i < kSide; ++i)
            for (int j = 0; j < kSide; ++j)
            {
                Rgba8 c = gps::SnapshotSampler::Sample(original, j, i, kSide);
                snap[static_cast<std::size_t>(j) + static_cast<std::size_t>(i) * kSide] = c;
                // Once false it stays false, yet the loops run on because BytesScan below needs
                // snap filled completely. Both arrays use column + row * kSide, so column 5 of row
                // 2 is 5 + 8192 = 8197.
                sameSnapshot =
                    sameSnapshot &&
                    c == s.analyzer->mapData[static_cast<std::size_t>(j) + static_cast<std::size_t>(i) * kSide];
            }
        // The allowed colours come from the analyzer itself, so both sides search for the same
        // grounds.
        std::vector<literal::Field> want = literal::BytesScan(snap, kSide, 1500, s.analyzer->allowedColors);
        bool same = sameSnapshot && static_cast<int>(want.size()) == s.analyzer->fields.count();
        // The sizes were compared first, and a mismatch stops the loop at once, so the index stays
        // inside both lists. Fields are paired by position: the same fields in another order count
        // as a difference.
        for (std::size_t i = 0; same && i < want.size(); ++i)
        {
            const gps::Field& f = s.analyzer->fields.fields[i];
            same = f.id == want[i].id && f.center == want[i].center && s.analyzer->fields.Coords(f) == want[i].coords;
        }
        state.counters["matches_plain"] = same ? 1 : 0;
        if (!same)
            state.SkipWithError("the survey differs from the plain algorithm");
        state.ResumeTiming();
    }
}
// The counters are overwritten in each iteration, so a single one keeps them in step with the
// reported time. Real time is reported because CPU time has its own counters.
BENCHMARK(BM_BytesSurvey4096)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

/// The zig-zag at margin 20 on the largest field of the 4096 survey (the inner set, passes and clean-up).
void BM_LineMargin20LargestField(benchmark::State& state)
{
    Survey s(FarmMap());
    s.panel->SetSplat(true);
    while (s.panel->serviceRunning())
        s.h.Step();
    // Points into the analyzer's list, which must not be rebuilt while it is in use. The strict
    // comparison keeps the first of several equally large fields.
    const gps::Field* largest = nullptr;
    for (const gps::Field& f : s.analyzer->fields.fields)
        if (!largest || f.count > largest->count)
            largest = &f;
    std::vector<Vector2> coords = s.analyzer->fields.Coords(*largest);
    // Set once before the loop, so each iteration generates the line from the same settings.
    s.lines->margin = 20;
    s.lines->spacingBetweenLines = 5;
    for (auto _ : state)
    {
        s.lines->GenerateZigZagLineWithMargin(coords);
        benchmark::DoNotOptimize(s.lines->lineRenderer->positionCount());
    }
    state.counters["field_pixels"] = static_cast<double>(largest->count);
    state.counters["line_points"] = s.lines->lineRenderer->positionCount();
}
BENCHMARK(BM_LineMargin20LargestField)->Unit(benchmark::kMillisecond);
} // namespace

BENCHMARK_MAIN();
