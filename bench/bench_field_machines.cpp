#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

#include "app/GameTypes.h"
#include "core/FarmManager.h"
#include "crops/FieldPoints.h"
#include "crops/GrassManager.h"
#include "engine/content/Resources.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Layers.h"
#include "engine/scene/Scene.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/testing/Harness.h"
#include "implements/Ensiladeira.h"
#include "implements/FixedImplementsQuorvane.h"
#include "implements/FrontLoader.h"
#include "implements/SilageManager.h"
#include "implements/TrailerImplementStats.h"
#include "terrain/GroundTypes.h"
#include "terrain/IndexMapPainter.h"
#include "terrain/SplatMapManager.h"
#include "vehicles/SimpleVehicleController.h"

using namespace engine;

namespace
{
constexpr float kSide = 1000.0f; ///< the ground's side in metres, centred on the origin

/// A 1 km field of n plants 0.7 m apart around the origin.
std::vector<CultureData> Field(std::int64_t n)
{
    const int side = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(n))));
    const float half = static_cast<float>(side) * 0.35f;
    std::vector<CultureData> out;
    out.reserve(static_cast<std::size_t>(n));
    for (std::int64_t i = 0; i < n; ++i)
    {
        CultureData r;
        r.name = "Milho";
        r.curStage = i % 3 ? 3 : 16;
        r.pos = {static_cast<float>(i % side) * 0.7f - half, 0.0f, static_cast<float>(i / side) * 0.7f - half};
        out.push_back(r);
    }
    return out;
}

/// The farm, a ground map of the given side over a flat 1 km terrain, and the crop store.
struct FieldScene
{
    FieldScene(int mapSide, std::int64_t plants)
    {
        RegisterGameTypes();
        PlayerPrefs::SetInt("MapResolution", mapSide);
        h.NewScene("Bancada");
        Scene* scene = h.scene();
        scene->OpenBatch();
        GameObject* manager = GameObject::Create("GameManager");
        farm = manager->AddComponent<FarmManager>();
        farm->currentMapName = "Bancada";
        farm->terrainLayer = LayerMask::GetMask({"Terrain"});
        map = manager->AddComponent<SplatMapManager>();
        auto ground = std::make_shared<Texture2D>(mapSide, mapSide);
        ground->Fill(GroundTypes::TextureIDs[7].ToColor()); // HarvestedDirt
        map->originalSplatmap = ground;
        crops = GameObject::Create("Crops")->AddComponent<GrassManager>();
        GameObject* g = GameObject::Create("Terrain");
        g->layer = Layers::NameToLayer("Terrain");
        auto mesh = std::make_shared<CollisionMesh>();
        const float s = kSide / 2.0f;
        mesh->vertices = {{-s, 0, -s}, {-s, 0, s}, {s, 0, s}, {s, 0, -s}};
        for (const Vector3& v : mesh->vertices)
            mesh->uv.push_back({0.5f - v.x / kSide, 0.5f - v.z / kSide});
        mesh->triangles = {0, 1, 2, 0, 2, 3};
        g->AddComponent<MeshCollider>()->SetSharedMesh(mesh);
        scene->CloseBatch();
        h.Step(5);
        base = Field(plants);
        crops->SetRecords(base);
        crops->BuildIndex();
        h.Step();
    }
    ~FieldScene() { PlayerPrefs::DeleteKey("MapResolution"); }

    testing::Harness h;
    FarmManager* farm = nullptr;
    SplatMapManager* map = nullptr;
    GrassManager* crops = nullptr;
    std::vector<CultureData> base;
};

// One frame of a lowered plough on a 4096 ground map: the painter's ray, the paint command painted into
// the map and, every half brush of travel, the plants under the brush taken away (the index brought up to
// date). Second argument: decimetres moved a frame (1: 6 m/s at 60 frames a second; 125: every frame
// takes plants away).
static void BM_PloughStroke(benchmark::State& state)
{
    FieldScene f(4096, state.range(0));
    const float step = static_cast<float>(state.range(1)) * 0.1f;
    GameObject* painterObj = GameObject::Create("Painter");
    auto* painter = painterObj->AddComponent<IndexMapPainter>();
    painter->currentIndex = 4; // PlowDirt
    painter->brushWidth = 24;  // a 6 m plough's brush at 1024 texels, scaled to 4096
    painter->brushHeight = 8;
    painter->distance = 1.5f;
    painter->removeCultureOrGrass = true;
    float z = -150.0f;
    painterObj->transform()->SetPosition({0.0f, 0.5f, z});
    f.h.Step();
    std::size_t removed = 0;
    for (auto _ : state)
    {
        z += step;
        if (z > 150.0f)
        {
            // Back to the start of a standing field.
            state.PauseTiming();
            z = -150.0f;
            f.crops->SetRecords(f.base);
            f.crops->BuildIndex();
            state.ResumeTiming();
        }
        const std::size_t before = f.crops->cultureCount();
        painterObj->transform()->SetPosition({0.0f, 0.5f, z});
        f.h.Step();
        removed += before - f.crops->cultureCount();
    }
    state.counters["plantsRemovedPerFrame"] = static_cast<double>(removed) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_PloughStroke)->Args({250000, 1})->Args({250000, 125})->Unit(benchmark::kMicrosecond);

// The auto planter over a hectare (101 × 101 rays and sowings) into a store of 250,000 plants.
static void BM_AutoPlanterHectare(benchmark::State& state)
{
    FieldScene f(1024, state.range(0));
    GameObject* box = GameObject::Create("Auto Plantio");
    box->transform()->SetPosition({-400.0f, 0.5f, -400.0f}); // off the field: every spot is bare
    box->AddComponent<MeshFilter>()->SetMesh(MeshPrimitives::Box({100.0f, 0.02f, 100.0f}));
    auto* renderer = box->AddComponent<MeshRenderer>();
    auto* planter = box->AddComponent<AutoPlanter>();
    planter->m_MeshRenderer = renderer;
    f.h.Step();
    int asked = 0;
    for (auto _ : state)
    {
        asked = planter->PlantNow();
        state.PauseTiming();
        f.crops->SetRecords(f.base);
        state.ResumeTiming();
    }
    state.counters["plants"] = asked;
}
BENCHMARK(BM_AutoPlanterHectare)->Arg(250000)->Unit(benchmark::kMillisecond);

// A forage harvester's chopping frame: the ray, the plants within 6 m taken from the store (the index
// brought up to date) and their forage handed to the trailer beside it.
static void BM_ForageChopFrame(benchmark::State& state)
{
    FieldScene f(1024, state.range(0));
    auto spawn = [](const char* name, Vector3 at)
    {
        auto tpl = Resources::Load<Template>(std::string("templates/") + name);
        return Instantiate(*tpl, at, Quaternion::identity());
    };
    GameObject* tractorObj = GameObject::Create("Trator");
    auto* tractor = tractorObj->AddComponent<SimpleVehicleController>();
    tractor->isActive = true;
    auto* harvester = spawn("Ensiladeira", {0.0f, 0.6f, -150.0f})->GetComponent<Ensiladeira>();
    harvester->GetComponent<Rigidbody>()->isKinematic = true;
    GameObject* trailer = spawn("Carreta_Forragem", {4.0f, 0.6f, -146.0f});
    trailer->GetComponent<Rigidbody>()->isKinematic = true;
    SeedType& load = *trailer->GetComponent<TrailerImplementStats>()->seedType;
    f.h.Step();
    harvester->implementsQuorvane->controller = tractor;
    harvester->opened = true;
    harvester->ToggleImplementWork(true);
    harvester->SearchTrailer();
    f.h.Step();
    float z = -150.0f;
    std::size_t removed = 0;
    for (auto _ : state)
    {
        z += 0.6f;
        if (z > 150.0f)
        {
            state.PauseTiming();
            z = -150.0f;
            f.crops->SetRecords(f.base);
            f.crops->BuildIndex();
            state.ResumeTiming();
        }
        load.seedStock = 0.0f; // an empty trailer each chop: the hand-over is measured, not a full trailer
        const std::size_t before = f.crops->cultureCount();
        harvester->delay = 0.0f;
        harvester->transform()->SetPosition({0.0f, 0.6f, z});
        trailer->transform()->SetPosition({4.0f, 0.6f, z + 4.0f});
        f.h.Step();
        removed += before - f.crops->cultureCount();
    }
    state.counters["plantsPerChop"] = static_cast<double>(removed) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_ForageChopFrame)->Arg(250000)->Unit(benchmark::kMicrosecond);

// A front loader's frame with the bucket low in a pile: the ground ray, the nearest of the map's piles and a
// scoop from it, every check due in the same frame. Argument: piles on the map.
static void BM_LoaderScoopFrame(benchmark::State& state)
{
    FieldScene f(1024, 0);
    GameObject* root = GameObject::Create("Silagens");
    auto* silage = root->AddComponent<SilageManager>();
    GameObject* model = GameObject::Create("Modelo", root->transform());
    model->transform()->SetLocalScale({2.4f, 1.2f, 2.4f});
    silage->silagePrefab = model->AddComponent<MeshRenderer>();
    silage->SilageLayers = LayerMask::GetMask({"Terrain"});
    const int piles = static_cast<int>(state.range(0));
    for (int i = 0; i < piles; ++i)
    {
        silage->AddSilageAmount("Silage_Milho",
                                {static_cast<float>(i % 20) * 3.0f, 0.0f, static_cast<float>(i / 20) * 3.0f},
                                Quaternion::identity(), 100.0f);
        silage->currentSilageMap = nullptr; // each dump its own pile
    }
    auto tpl = Resources::Load<Template>("templates/Trator_Carregador");
    GameObject* tractor = Instantiate(*tpl, {0.0f, 0.0f, -10.0f}, Quaternion::identity());
    tractor->GetComponent<Rigidbody>()->isKinematic = true;
    tractor->GetComponent<SimpleVehicleController>()->isActive = true;
    auto* loader = tractor->GetComponentInChildren<FrontLoader>();
    f.h.Step();
    loader->frontPart.currentAngle = 60.0f;
    FrontLoader::HandlePartControl(loader->frontPart, 0.0f);
    f.h.Step();
    FillPlaneCollect* bucket = loader->fillPlaneCollect.get();
    const SilageManager::Pile& target = silage->silageVisual.front();
    const Vector3 key = target.record->worldPosition;
    tractor->transform()->SetPosition(tractor->transform()->position() + (key + Vector3{0, 0.1f, 0}) -
                                      bucket->transform()->position());
    for (auto _ : state)
    {
        bucket->seedType.seedStock = 0.0f;
        target.record->amount = 100.0f; // the pile never runs out
        bucket->lastHeightCheckTime = bucket->lastCheckTime = bucket->lastDrainTime = -1e9;
        f.h.Step();
    }
    state.counters["kgPerFrame"] = bucket->Fill();
}
BENCHMARK(BM_LoaderScoopFrame)->Arg(4)->Arg(400)->Unit(benchmark::kMicrosecond);
} // namespace

BENCHMARK_MAIN();
