#pragma once
// A flat field in code for the planter and the seed bags: the farm's game state with the catalogue, a 512²
// ground map of field dirt with an asphalt band, the crop store, the clock and the driving-input hub, the
// map's planter template on the ground (its body held still, moved by the test) and a parked tractor whose
// controller stands in as the planter's tractor.
#include <gtest/gtest.h>

#include <memory>

#include "FlatGround.h"
#include "app/GameTypes.h"
#include "core/FarmManager.h"
#include "core/InputSystemGameProvider_Quorvane.h"
#include "core/WeatherManager.h"
#include "crops/GrassManager.h"
#include "engine/content/Resources.h"
#include "engine/input/InputModule.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Scene.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/testing/Harness.h"
#include "engine/ui/Toast.h"
#include "implements/PlanterQuorvane.h"
#include "implements/TrailerImplementStats.h"
#include "implements/Trailler_Quorvane.h"
#include "terrain/GroundTypes.h"
#include "terrain/IndexMapPainter.h"
#include "terrain/SplatMapManager.h"
#include "vehicles/InputVehicles.h"
#include "vehicles/SimpleVehicleController.h"
#include "vehicles/VehicleStats.h"

class PlanterFixture : public ::testing::Test
{
  protected:
    static constexpr float kSide = 200.0f; ///< the ground's side in metres, centred on the origin
    static constexpr float kRoadZ = 40.0f; ///< the asphalt band runs across z 40..50

    PlanterFixture()
    {
        RegisterGameTypes();
        engine::PlayerPrefs::SetInt("MapResolution", 512);
        h.NewScene("Fazenda Teste");
        engine::Scene* scene = h.scene();
        scene->OpenBatch();
        engine::GameObject* manager = engine::GameObject::Create("GameManager");
        farm = manager->AddComponent<FarmManager>();
        farm->currentMapName = "Fazenda Teste";
        farm->terrainLayer = engine::LayerMask::GetMask({"Terrain"});
        farm->packingPrefabsGame = engine::Resources::Load<PackingPrefabsGame>("catalogue/PackingPrefabsGame");
        map = manager->AddComponent<SplatMapManager>();
        auto ground = std::make_shared<engine::Texture2D>(512, 512);
        ground->Fill(GroundTypes::TextureIDs[2].ToColor()); // FieldDirt
        for (int y = 0; y < 512; ++y)
            for (int x = 0; x < 512; ++x)
                if (float z = WorldZ(y); z >= kRoadZ && z <= kRoadZ + 10.0f)
                    ground->SetPixel(x, y, GroundTypes::TextureIDs[11].ToColor()); // Asphalt
        map->originalSplatmap = ground;
        crops = engine::GameObject::Create("Crops")->AddComponent<GrassManager>();
        engine::GameObject* world = engine::GameObject::Create("WorldManager");
        world->AddComponent<InputSystemGameProvider_Quorvane>();
        clock = world->AddComponent<WeatherManager>();
        clock->timeMultiplier = 0.0f;
        hub = world->AddComponent<InputVehicles>();
        MakeGround();
        scene->CloseBatch();
        h.Step();

        planter = Spawn("Plantadeira_Simples", {0.0f, 0.55f, 0.0f})->GetComponent<PlanterQuorvane>();
        body = planter->GetComponent<engine::Rigidbody>();
        body->isKinematic = true;
        tractor = Spawn("Trator_4x4", {60.0f, 0.5f, -60.0f})->GetComponent<VehicleStats>();
        h.Step();
    }
    ~PlanterFixture() override { engine::PlayerPrefs::DeleteKey("MapResolution"); }

    /// World z of an index-map row: the texture runs opposite to the world, as on the map.
    static float WorldZ(int row) { return (0.5f - (static_cast<float>(row) + 0.5f) / 512.0f) * kSide; }
    static engine::Vector2 UV(engine::Vector3 p) { return testsupport::FlatGroundUV(p, kSide); }

    void MakeGround() { testsupport::MakeFlatGround(kSide); }
    engine::GameObject* Spawn(const char* name, engine::Vector3 at) { return testsupport::SpawnTemplate(name, at); }

    SeedType& Load() { return *planter->Load(); }
    void Couple(bool on) { planter->trailler_Quorvane->controller = on ? tractor->vehicle.get() : nullptr; }
    /// Pulls the planter metres along +z at 6 m/s, a frame at a time.
    void Pull(float metres)
    {
        const int frames = static_cast<int>(metres / 0.1f + 0.5f);
        for (int i = 0; i < frames; ++i)
        {
            planter->transform()->SetPosition(planter->transform()->position() + engine::Vector3{0, 0, 0.1f});
            h.Step();
        }
    }
    void PressWork()
    {
        auto* input = h.runtime().GetModule<engine::InputModule>();
        input->InjectKey(engine::KeyCode::V, true);
        h.Step();
        input->InjectKey(engine::KeyCode::V, false);
        h.Step();
    }

    engine::testing::Harness h;
    FarmManager* farm = nullptr;
    SplatMapManager* map = nullptr;
    GrassManager* crops = nullptr;
    WeatherManager* clock = nullptr;
    InputVehicles* hub = nullptr;
    PlanterQuorvane* planter = nullptr;
    engine::Rigidbody* body = nullptr;
    VehicleStats* tractor = nullptr;
};
