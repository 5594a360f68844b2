// Frame cost of many behaviours and the cost of building a large scene file.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>

#include "engine/content/Resources.h"
#include "engine/content/SceneLoader.h"
#include "engine/scene/Scene.h"
#include "engine/testing/Harness.h"

namespace
{
// Its Update does no work of its own. DoNotOptimize keeps the body from being discarded, so what
// remains is close to the bare cost of calling a behaviour.
class Empty : public engine::Behaviour
{
    ENGINE_COMPONENT(Empty, engine::Behaviour)
  protected:
    void Update() override { benchmark::DoNotOptimize(this); }
};

// Shared by both benchmarks, so neither includes the platform set-up; the scene benchmark adds its
// own content folder.
engine::testing::HarnessOptions Bare()
{
    engine::testing::HarnessOptions o;
    o.installPlatform = false;
    return o;
}

// Reports whole frames: 500 microseconds would mean 50 nanoseconds for each behaviour.
void BM_FrameOf10000Behaviours(benchmark::State& state)
{
    engine::testing::Harness h(Bare());
    h.NewScene();
    for (int i = 0; i < 10000; ++i)
        engine::GameObject::Create("B")->AddComponent<Empty>();
    // Work done only in the first frames stays outside the timed loop.
    h.Step(2);
    for (auto _ : state)
        h.runtime().Step(1.0f / 60.0f);
}
BENCHMARK(BM_FrameOf10000Behaviours)->Unit(benchmark::kMicrosecond);

// Every tenth object gets a child, so a load builds 5,000 top-level objects and 500 children.
void BM_Load5000ObjectScene(benchmark::State& state)
{
    namespace fs = std::filesystem;
    fs::path dir = fs::temp_directory_path() / "lavoura-bench-content";
    fs::create_directories(dir / "scenes");
    {
        engine::Json objects = engine::Json::array();
        for (int i = 0; i < 5000; ++i)
        {
            // Objects lie on a grid of 100 by 50: number 1234 stands at x 34, z 12, turned 154
            // degrees.
            engine::Json o = {{"name", "Object" + std::to_string(i)},
                              {"position", {i % 100, 0, i / 100}},
                              {"rotation", {0, i % 360, 0}},
                              {"components", engine::Json::array({{{"type", "Behaviour"}}})}};
            if (i % 10 == 0)
                o["children"] = engine::Json::array({{{"name", "Child"}, {"position", {0, 1, 0}}}});
            objects.push_back(std::move(o));
        }
        // Each temporary stream closes at the end of its statement, so both files are complete
        // before the first load reads them.
        std::ofstream(dir / "scenes" / "big.json") << engine::Json{{"objects", objects}}.dump();
        std::ofstream(dir / "scenes" / "index.json") << R"({"scenes": [{"name": "Big", "file": "scenes/big.json"}]})";
    }
    engine::testing::HarnessOptions o = Bare();
    o.contentDir = dir.string();
    engine::testing::Harness h(o);
    for (auto _ : state)
    {
        engine::Resources::ClearCache(); // read and parse the file each time, as a real load does
        benchmark::DoNotOptimize(h.LoadScene("Big"));
    }
    fs::remove_all(dir);
}
BENCHMARK(BM_Load5000ObjectScene)->Unit(benchmark::kMillisecond);
} // namespace

BENCHMARK_MAIN();
