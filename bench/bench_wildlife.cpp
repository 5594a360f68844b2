// Wildlife cost: one frame of 100 wild animals on a flat pasture, half of them awake near the farmer, with one
// physics step in the frame.
#include <benchmark/benchmark.h>

#include <cmath>

#include "app/GameTypes.h"
#include "engine/content/Resources.h"
#include "engine/math/Mathf.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CharacterController.h"
#include "engine/testing/Harness.h"
#include "livestock/WildAnimal.h"
#include "player/PlayerController.h"

namespace
{
using namespace engine;

void BM_HundredWildAnimalsFrame(benchmark::State& state)
{
    RegisterGameTypes();
    engine::testing::HarnessOptions options;
    options.frameSeconds = 0.02f; // one physics step a frame
    engine::testing::Harness h(options);
    h.NewScene();
    GameObject* ground = GameObject::Create("Ground");
    ground->transform()->SetPosition({0.0f, -0.5f, 0.0f});
    ground->AddComponent<BoxCollider>()->size = {400.0f, 1.0f, 400.0f};
    GameObject* farmer = GameObject::Create("Player");
    farmer->transform()->SetPosition({0.0f, 1.0f, 0.0f});
    farmer->AddComponent<CharacterController>();
    farmer->AddComponent<PlayerController>();

    auto capivara = Resources::Load<Template>("templates/Capivara");
    auto javali = Resources::Load<Template>("templates/Javali");
    std::vector<WildAnimal*> animals;
    const int count = static_cast<int>(state.range(0));
    for (int i = 0; i < count; ++i)
    {
        // Even ones within 25 m of the farmer (awake), odd ones 45 to 90 m off (asleep).
        const float angle = static_cast<float>(i) * 0.7f;
        const float radius = i % 2 == 0 ? 8.0f + static_cast<float>(i % 17) : 45.0f + static_cast<float>(i % 45);
        const Vector3 at{radius * std::cos(angle), 0.05f, radius * std::sin(angle)};
        GameObject* g = Instantiate(i % 4 == 0 ? *javali : *capivara, at, Quaternion::identity());
        animals.push_back(g->GetComponent<WildAnimal>());
        if (state.range(1) == 0)
            Destroy(g->transform()->Find("Model")->gameObject());
    }
    h.Step(); // every animal's first check
    int awake = 0;
    for (WildAnimal* a : animals)
    {
        a->intervalo = 1e9f; // they keep the state the first check gave them
        a->playerDetectionRange = 0.0f;
        awake += a->estaAtivo ? 1 : 0;
    }
    h.StepSeconds(1.0f);
    for (auto _ : state)
        h.Step();
    state.SetLabel(std::to_string(awake) + " of " + std::to_string(count) + " awake" +
                   (state.range(1) ? ", with their models" : ", bodies only") + "; goal under 1 ms");
}
} // namespace

// {animals, models}: no animals is what the frame and the step cost alone; bodies only leaves out the part
// trees of the models, which every per-frame scan of the scene's objects walks.
BENCHMARK(BM_HundredWildAnimalsFrame)->Args({0, 1})->Args({100, 1})->Args({100, 0})->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
