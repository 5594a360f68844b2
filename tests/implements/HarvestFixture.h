#pragma once
// Level ground in code for the combine and the trailers: the farm's game state with the catalogue and the
// grain materials, the crop store, the clock, the driving-input hub, a wallet and the grain prices; the map's
// combine with its header coupled through its hitch module (its body held still, moved by the test), the
// map's grain trailer, an own silo and a buying silo, each with its intake grate tagged "Silo".
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "FlatGround.h"
#include "app/GameTypes.h"
#include "core/FarmManager.h"
#include "core/InputSystemGameProvider_Quorvane.h"
#include "core/WeatherManager.h"
#include "crops/GrassManager.h"
#include "economy/MarketFloating.h"
#include "economy/WalletSettings.h"
#include "engine/content/Resources.h"
#include "engine/input/InputModule.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Scene.h"
#include "engine/testing/Harness.h"
#include "engine/ui/Toast.h"
#include "implements/Harvest.h"
#include "implements/HitchModule.h"
#include "implements/SiloManager.h"
#include "implements/TrailerImplementStats.h"
#include "implements/Trailler_Quorvane.h"
#include "vehicles/InputVehicles.h"
#include "vehicles/SimpleVehicleController.h"

class HarvestFixture : public ::testing::Test
{
  protected:
    static constexpr float kSide = 400.0f;

    HarvestFixture()
    {
        RegisterGameTypes();
        h.NewScene("Fazenda Teste");
        engine::Scene* scene = h.scene();
        scene->OpenBatch();
        engine::GameObject* manager = engine::GameObject::Create("GameManager");
        farm = manager->AddComponent<FarmManager>();
        farm->currentMapName = "Fazenda Teste";
        farm->terrainLayer = engine::LayerMask::GetMask({"Terrain"});
        farm->packingPrefabsGame = engine::Resources::Load<PackingPrefabsGame>("catalogue/PackingPrefabsGame");
        farm->milhoGraos = engine::Resources::Load<engine::Material>("materials/grain_milho");
        crops = engine::GameObject::Create("Crops")->AddComponent<GrassManager>();
        engine::GameObject* world = engine::GameObject::Create("WorldManager");
        world->AddComponent<InputSystemGameProvider_Quorvane>();
        clock = world->AddComponent<WeatherManager>();
        clock->timeMultiplier = 0.0f;
        world->AddComponent<InputVehicles>();
        market = world->AddComponent<MarketFloating>();
        wallet = engine::GameObject::Create("Wallet")->AddComponent<WalletSettings>();
        MakeGround();
        ownSilo = MakeSilo("Silo da Fazenda", true, {-40.0f, 0.0f, 0.0f});
        buyer = MakeSilo("Cerealista", false, {-40.0f, 0.0f, 40.0f});
        scene->CloseBatch();
        h.Step();

        combineObject = Spawn("Colheitadeira_Graos", {0.0f, 0.0f, 0.0f});
        combineObject->GetComponent<engine::Rigidbody>()->isKinematic = true;
        combine = combineObject->GetComponent<Harvest>();
        module = combineObject->GetComponentInChildren<HitchModule>(true);
        h.Step();
    }

    engine::GameObject* Spawn(const char* name, engine::Vector3 at) { return testsupport::SpawnTemplate(name, at); }
    void MakeGround() { testsupport::MakeFlatGround(kSide); }
    SiloManager* MakeSilo(const std::string& name, bool own, engine::Vector3 at)
    {
        engine::GameObject* g = engine::GameObject::Create(name);
        g->transform()->SetPosition(at);
        SiloManager* silo = g->AddComponent<SiloManager>();
        silo->_name = name;
        silo->isOwner = own;
        engine::GameObject* grate = engine::GameObject::Create("Moega");
        grate->transform()->SetParent(g->transform(), false);
        grate->transform()->SetLocalPosition({0.0f, 0.03f, 0.0f});
        grate->tag = "Silo";
        auto* box = grate->AddComponent<engine::BoxCollider>();
        box->size = {6.0f, 0.06f, 12.0f};
        box->isTrigger = true;
        return silo;
    }

    /// Puts the header in front of the combine and couples it by the hitch module, as the farmer's press does.
    void CoupleHeader()
    {
        header = Spawn("Plataforma_Graos", module->hitchFixedPos->position());
        header->GetComponent<engine::Rigidbody>()->isKinematic = true;
        h.Step();
        h.Step();
        ASSERT_TRUE(module->InRange()) << "the header's coupling is in the module's reach";
        module->AutoAttachDetach();
        ASSERT_TRUE(Until([&] { return module->isHitched && !module->isHitchingInProgress; }, 10.0f));
    }
    /// Steps frames until done() holds; false when the game time limit came first.
    bool Until(const std::function<bool()>& done, float seconds)
    {
        for (int i = 0; i < static_cast<int>(seconds * 60.0f); ++i)
        {
            if (done())
                return true;
            h.Step();
        }
        return done();
    }
    /// Steps frames until a toast that starts with text is on screen (the ones before it run out first).
    bool Shows(const std::string& text, float seconds = 20.0f)
    {
        return Until([&] { return engine::Toast::current().rfind(text, 0) == 0; }, seconds);
    }
    void UncoupleHeader()
    {
        module->AutoAttachDetach();
        h.Step();
    }
    void PressWork()
    {
        auto* input = h.runtime().GetModule<engine::InputModule>();
        input->InjectKey(engine::KeyCode::V, true);
        h.Step();
        input->InjectKey(engine::KeyCode::V, false);
        h.Step();
    }
    /// Moves the combine metres along +z at 6 m/s, a frame at a time.
    void Drive(float metres)
    {
        const int frames = static_cast<int>(metres / 0.1f + 0.5f);
        for (int i = 0; i < frames; ++i)
        {
            combineObject->transform()->SetPosition(combineObject->transform()->position() +
                                                    engine::Vector3{0, 0, 0.1f});
            h.Step();
        }
    }
    /// A grain trailer on its wheels with its drop point over a place (its body held still).
    Trailler_Quorvane* PlaceTrailer(engine::Vector3 dropOver, const char* grain = nullptr, float kg = 0.0f)
    {
        engine::GameObject* g = Spawn("Carreta_Graos", {0.0f, 0.6f, 0.0f});
        g->GetComponent<engine::Rigidbody>()->isKinematic = true;
        auto* t = g->GetComponent<Trailler_Quorvane>();
        const engine::Vector3 offset = t->RayDropPoint->position() - g->transform()->position();
        g->transform()->SetPosition({dropOver.x - offset.x, 0.6f, dropOver.z - offset.z});
        SeedType& load = *g->GetComponent<TrailerImplementStats>()->seedType;
        if (grain)
            load.seedName = grain;
        load.seedStock = kg;
        return t;
    }
    SeedType& Tank() { return combine->seedType(); }
    static SeedType& LoadOf(Trailler_Quorvane* t) { return *t->Stats()->seedType; }
    float Balance() { return wallet->Money().currency; }

    engine::testing::Harness h;
    FarmManager* farm = nullptr;
    GrassManager* crops = nullptr;
    WeatherManager* clock = nullptr;
    MarketFloating* market = nullptr;
    WalletSettings* wallet = nullptr;
    SiloManager* ownSilo = nullptr;
    SiloManager* buyer = nullptr;
    engine::GameObject* combineObject = nullptr;
    Harvest* combine = nullptr;
    HitchModule* module = nullptr;
    engine::GameObject* header = nullptr;
};
