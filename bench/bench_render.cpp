/*
 * Measures rendering at two levels. The first benchmark calls FrameBuilder directly on a grid of
 * renderers, which leaves drawing out; the second sends instanced plants through a whole harness
 * frame and reads the picture back. Both place their camera with AddCamera.
 */
#include <benchmark/benchmark.h>

#include <cstdlib>

#include "engine/render/Camera.h"
#include "engine/render/FrameBuilder.h"
#include "engine/render/Graphics.h"
#include "engine/render/Light.h"
#include "engine/render/RenderModule.h"
#include "engine/render/Renderer.h"
#include "engine/render/Shader.h"
#include "engine/runtime/Screen.h"
#include "engine/testing/Harness.h"

using namespace engine;

namespace
{
// The position is set before LookAt, since the direction depends on it.
Camera* AddCamera(Vector3 pos, Vector3 lookAt)
{
    GameObject* g = GameObject::Create("Camera");
    g->tag = "MainCamera";
    g->transform()->SetPosition(pos);
    g->transform()->LookAt(lookAt);
    return g->AddComponent<Camera>();
}
} // namespace

// CPU side of a frame: cull 10,000 renderers against a camera and group them into instanced batches.
static void BM_CullAndBatch10000Renderers(benchmark::State& state)
{
    engine::testing::Harness h;
    h.NewScene();
    Camera* cam = AddCamera({0, 30, -60}, {0, 0, 50});
    // Four meshes and three materials share no factor, so i % 4 and i % 3 give all 12 pairs in
    // turn. Neighbours in the list differ in both, and the builder has to gather each batch from
    // across the whole list.
    std::shared_ptr<Mesh> meshes[4] = {MeshPrimitives::Box({1, 1, 1}), MeshPrimitives::Cylinder(0.5f, 2, 12),
                                       MeshPrimitives::Sphere(0.5f, 12), MeshPrimitives::Box({2, 0.5f, 1})};
    std::shared_ptr<Material> mats[3] = {std::make_shared<Material>(), std::make_shared<Material>(),
                                         std::make_shared<Material>()};
    for (int i = 0; i < 10000; ++i)
    {
        GameObject* g = GameObject::Create("R");
        g->transform()->SetPosition({(i % 100) * 3.0f - 150.0f, 0, (i / 100) * 3.0f - 50.0f});
        g->AddComponent<MeshFilter>()->SetMesh(meshes[i % 4]);
        g->AddComponent<MeshRenderer>()->SetSharedMaterial(mats[i % 3]);
    }
    // Kept outside the loop, so the counters read afterwards describe the last Build.
    FrameBuilder builder;
    DrawList list;
    for (auto _ : state)
    {
        builder.Build(*cam, Renderer::All(), Graphics::queued(), list);
        benchmark::DoNotOptimize(list.instances);
    }
    state.counters["visible"] = list.renderersVisible;
    state.counters["culled"] = list.renderersCulled;
    state.counters["batches"] = static_cast<double>(list.used);
}
BENCHMARK(BM_CullAndBatch10000Renderers)->Unit(benchmark::kMillisecond);

// Whole frame of 100,000 instanced plants on the software rasteriser (offscreen driver, 1280x720).
static void BM_HundredThousandPlantsFrame(benchmark::State& state)
{
    ::setenv("SDL_VIDEODRIVER", "offscreen", 0);
    // The driver and the screen size have to be in place before the Harness below starts the
    // renderer.
    Screen::width = 1280;
    Screen::height = 720;
    engine::testing::HarnessOptions o;
    o.headless = false;
    engine::testing::Harness h(o);
    auto* render = h.runtime().GetModule<RenderModule>();
    // Without a graphics context there is nothing to draw with, so the benchmark reports an error
    // instead of a meaningless time.
    if (!render || !render->hasGpu())
    {
        state.SkipWithError("no OpenGL context");
        return;
    }
    h.NewScene();
    AddCamera({0, 25, -30}, {0, 0, 60});
    GameObject* sun = GameObject::Create("Sun");
    sun->transform()->SetEulerAngles({50, 30, 0});
    sun->AddComponent<Light>();
    auto plant = MeshPrimitives::Cylinder(0.08f, 0.8f, 6);
    auto mat = std::make_shared<Material>();
    mat->SetColor({0.3f, 0.6f, 0.2f, 1});
    std::vector<Matrix4x4> matrices;
    // 400 plants a row and 250 rows: plant 1000 is at x = 200 * 0.4 - 80 = 0, z = 1. Lifting by
    // 0.4, half the height, stands them on the ground.
    for (int i = 0; i < 100000; ++i)
        matrices.push_back(Matrix4x4::Translate({(i % 400) * 0.4f - 80.0f, 0.4f, (i / 400) * 0.5f}));
    for (auto _ : state)
    {
        Graphics::DrawMeshInstanced(plant, 0, mat, matrices);
        h.Step();
        benchmark::DoNotOptimize(render->ReadFrame()); // waits for the rasteriser to finish
    }
    state.counters["instances"] = static_cast<double>(render->lastFrameStats().instances);
}
// A frame this heavy gives few iterations in the default time; three seconds at least steady the
// average.
BENCHMARK(BM_HundredThousandPlantsFrame)->Unit(benchmark::kMillisecond)->MinTime(3.0);

BENCHMARK_MAIN();
