/*
 * Measures a harvesting frame in a scene built from scratch: a flat quad as ground, a square grid
 * of crop records, and a combine and header spawned from templates and hitched by the game's own
 * module. The setup runs untimed; then each iteration moves the combine by hand, steps the harness
 * once and empties the tank.
 */
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "app/GameTypes.h"
#include "core/FarmManager.h"
#include "crops/GrassManager.h"
#include "engine/content/Resources.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Layers.h"
#include "engine/testing/Harness.h"
#include "implements/Harvest.h"
#include "implements/HitchModule.h"

using namespace engine;

namespace
{
constexpr int kSide = 500; ///< plants a row and rows: 250,000 plants a metre apart

GameObject* Spawn(const char* name, Vector3 at)
{
    auto tpl = Resources::Load<Template>(std::string("templates/") + name);
    return tpl ? Instantiate(*tpl, at, Quaternion::identity()) : nullptr;
}

/// One frame of the combine with its header cutting at 6 m/s through a 250,000-plant field of ripe corn: the
/// whole frame (the cutting pass and its queries into the crop store, the stalks redrawn, the physics step).
/// Goal: under 1 ms.
void BM_CombineFrameThroughAField(benchmark::State& state)
{
    RegisterGameTypes();
    engine::testing::Harness h;
    h.NewScene("Campo");
    h.scene()->OpenBatch();
    GameObject* manager = GameObject::Create("GameManager");
    auto* farm = manager->AddComponent<FarmManager>();
    farm->currentMapName = "Campo";
    farm->terrainLayer = LayerMask::GetMask({"Terrain"});
    auto* crops = GameObject::Create("Crops")->AddComponent<GrassManager>();
    GameObject* ground = GameObject::Create("Terrain");
    ground->layer = Layers::NameToLayer("Terrain");
    auto mesh = std::make_shared<CollisionMesh>();
    // The quad reaches 10 m before the first row and about 20 m past the last, so the combine has
    // ground under it at its start at z = -8.
    mesh->vertices = {{-10, 0, -10}, {-10, 0, 520}, {520, 0, 520}, {520, 0, -10}};
    mesh->uv = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
    mesh->triangles = {0, 1, 2, 0, 2, 3};
    ground->AddComponent<MeshCollider>()->SetSharedMesh(mesh);
    h.scene()->CloseBatch();
    std::vector<CultureData> field;
    field.reserve(static_cast<std::size_t>(kSide) * kSide);
    for (int x = 0; x < kSide; ++x)
        for (int z = 0; z < kSide; ++z)
            field.push_back({"Milho", {static_cast<float>(x), 0.0f, static_cast<float>(z)}, {270, 0, 0}, 3, false});
    crops->SetRecords(field);
    h.Step();

    GameObject* combine = Spawn("Colheitadeira_Graos", {3.0f, 0.0f, -8.0f});
    // Kinematic, because the loop sets the position itself and forces must not move the machine
    // off its line.
    combine->GetComponent<Rigidbody>()->isKinematic = true;
    auto* harvest = combine->GetComponent<Harvest>();
    auto* module = combine->GetComponentInChildren<HitchModule>(true);
    h.Step();
    Spawn("Plataforma_Graos", module->hitchFixedPos->position())->GetComponent<Rigidbody>()->isKinematic = true;
    h.Step(2);
    module->AutoAttachDetach();
    // Hitching takes several frames. The cap of 600 ends the wait even if it does not finish.
    for (int i = 0; i < 600 && module->isHitchingInProgress; ++i)
        h.Step();
    harvest->SetCanHarvest(true);
    harvest->TurnOnOffRotatables(true);

    const std::size_t before = crops->cultureCount();
    float cut = 0.0f;
    for (auto _ : state)
    {
        Transform* t = combine->transform();
        // A tenth of a metre a frame is 6 m/s at 60 frames a second.
        Vector3 p = t->position() + Vector3{0.0f, 0.0f, 0.1f};
        if (p.z > kSide)
            p = {p.x + 6.0f, p.y, -8.0f}; // the next pass
        t->SetPosition(p);
        h.Step();
        cut += harvest->seedType().seedStock;
        harvest->seedType().seedStock = 0.0f; // an endless tank: it never fills
    }
    state.counters["kg"] = cut;
    state.counters["plants"] = static_cast<double>(before);
}
// 3000 frames cover 300 m, so the run ends within the first pass of about 508 m and cuts standing
// crop to the end.
BENCHMARK(BM_CombineFrameThroughAField)->Unit(benchmark::kMicrosecond)->Iterations(3000);
} // namespace

BENCHMARK_MAIN();
