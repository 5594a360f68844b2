#pragma once
// A flat yard with the clock, the shared input set, the driving-input hub and the farmer standing on it.
#include <gtest/gtest.h>

#include "../ui/UiFixture.h"
#include "app/GameTypes.h"
#include "core/InputSystemGameProvider_Quorvane.h"
#include "core/WeatherManager.h"
#include "engine/input/InputModule.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CharacterController.h"
#include "engine/scene/GameObject.h"
#include "player/PlayerController.h"
#include "player/PlayerPickup.h"
#include "vehicles/InputVehicles.h"

class PlayerFixture : public UiFixture
{
  protected:
    PlayerFixture()
    {
        RegisterGameTypes();
        engine::GameObject* world = engine::GameObject::Create("WorldManager");
        world->AddComponent<InputSystemGameProvider_Quorvane>();
        clock = world->AddComponent<WeatherManager>();
        clock->timeMultiplier = 0.0f; // still until a test runs it
        hub = world->AddComponent<InputVehicles>();
        hub->steeringType = InputVehicles::SteeringType::Buttons;

        // 400 m square of 80 m tiles whose top is y = 0 (wheel rays against one huge box are off a little).
        engine::GameObject* ground = engine::GameObject::Create("Ground");
        for (int i = -2; i <= 2; ++i)
            for (int j = -2; j <= 2; ++j)
            {
                engine::GameObject* tile = engine::GameObject::Create("Tile", ground->transform());
                tile->transform()->SetPosition({80.0f * static_cast<float>(i), -0.5f, 80.0f * static_cast<float>(j)});
                tile->AddComponent<engine::BoxCollider>()->size = {80.0f, 1.0f, 80.0f};
            }

        farmer = engine::GameObject::Create("Player");
        farmer->transform()->SetPosition({0.0f, 1.0f, 0.0f});
        cc = farmer->AddComponent<engine::CharacterController>();
        cc->radius = 0.4f;
        player = farmer->AddComponent<PlayerController>();
        player->groundMask = engine::LayerMask::Everything();
        player->StatsLayer = engine::LayerMask::Everything();
        engine::GameObject* cam = engine::GameObject::Create("FirstPersonCamera", farmer->transform());
        cam->transform()->SetLocalPosition({0.0f, 0.7f, 0.0f});
        player->cameraTransform = cam->transform();
        pickup = farmer->AddComponent<PlayerPickup>();
        pickup->playerCamera = cam->AddComponent<engine::Camera>();
        // Apart from the stats ray's layers, as on the map, so a switch is never pressed twice.
        pickup->pickupLayer = engine::LayerMask::GetMask({"Pickables", "Vehicle", "Hitch"});
        engine::GameObject* hold = engine::GameObject::Create("HoldPosition", cam->transform());
        hold->transform()->SetLocalPosition({0.0f, -0.2f, 1.5f});
        pickup->holdPosition = hold->transform();
        harness.Step();
    }

    engine::InputModule& input() { return *harness.runtime().GetModule<engine::InputModule>(); }
    /// Presses and releases a key over two frames.
    void Tap(engine::KeyCode key)
    {
        input().InjectKey(key, true);
        harness.Step();
        input().InjectKey(key, false);
        harness.Step();
    }
    /// Runs the clock one game minute a frame.
    void RunClock() { clock->timeMultiplier = 90.0f / harness.frameSeconds(); }
    engine::Vector3 FarmerAt() const { return farmer->transform()->position(); }

    WeatherManager* clock = nullptr;
    InputVehicles* hub = nullptr;
    engine::GameObject* farmer = nullptr;
    engine::CharacterController* cc = nullptr;
    PlayerController* player = nullptr;
    PlayerPickup* pickup = nullptr;
};
