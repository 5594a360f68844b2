#pragma once
#include <gtest/gtest.h>

#include <functional>

#include <string>

#include "app/GameTypes.h"
#include "core/InputSystemGameProvider_Quorvane.h"
#include "engine/content/Resources.h"
#include "engine/input/InputModule.h"
#include "engine/physics/BoxCollider.h"
#include "engine/runtime/Time.h"
#include "engine/testing/Harness.h"
#include "vehicles/InputVehicles.h"
#include "vehicles/SimpleVehicleController.h"
#include "vehicles/VehicleStats.h"

namespace vehicles_test
{
using namespace engine;

/// A flat ground (or a slope), the shared input set and the driving hub on keyboard steering, and the
/// game's vehicle templates to drop onto it. Driving goes through injected keys, like a player's.
class VehicleFixture : public ::testing::Test
{
  protected:
    VehicleFixture()
    {
        RegisterGameTypes();
        harness.NewScene("Driving");
        input = harness.runtime().GetModule<InputModule>();
        GameObject* manager = GameObject::Create("WorldManager");
        manager->AddComponent<InputSystemGameProvider_Quorvane>();
        hub = manager->AddComponent<InputVehicles>();
        hub->steeringType = InputVehicles::SteeringType::Mouse;
    }

    /// A static ground 2 km long whose top passes through the origin, tilted up along +z by a grade (0.1 is
    /// 10 %). Made of 200 m tiles: Bullet's ray test against one very long box is off by decimetres.
    void Ground(float grade = 0.0f)
    {
        GameObject* g = GameObject::Create("Ground");
        const float angle = std::atan(grade) * Mathf::Rad2Deg;
        g->transform()->SetRotation(Quaternion::Euler(-angle, 0, 0));
        for (int i = -5; i < 5; ++i)
        {
            GameObject* tile = GameObject::Create("Tile", g->transform());
            tile->transform()->SetLocalPosition({0, -0.5f, 200.0f * static_cast<float>(i)});
            tile->AddComponent<BoxCollider>()->size = {200, 1, 200};
            tile->layer = 8; // Terrain
        }
    }
    /// Height of the ground's top at z (for a slope made by Ground).
    static float GroundHeight(float z, float grade) { return z * grade; }

    SimpleVehicleController* Spawn(const std::string& name, const Vector3& at, float yaw = 0.0f)
    {
        auto tpl = Resources::Load<Template>("templates/" + name);
        EXPECT_NE(tpl, nullptr) << name;
        if (!tpl)
            return nullptr;
        GameObject* g = Instantiate(*tpl, at, Quaternion::Euler(0, yaw, 0));
        return g->GetComponent<SimpleVehicleController>();
    }
    /// What the vehicle registry does when the farmer gets in and out.
    static void Enter(SimpleVehicleController* car)
    {
        car->isActive = true;
        car->GetComponent<VehicleStats>()->isActive = true;
        car->OnVehicleEnter.Invoke();
    }
    static void Leave(SimpleVehicleController* car)
    {
        car->isActive = false;
        car->GetComponent<VehicleStats>()->isActive = false;
        car->OnVehicleExit.Invoke();
    }
    void Key(KeyCode k, bool down) { input->InjectKey(k, down); }
    /// A key pressed for one frame.
    void Tap(KeyCode k)
    {
        Key(k, true);
        Steps(1);
        Key(k, false);
        Steps(1);
    }
    void Steps(int n) { harness.Step(n, Time::fixedDeltaTime); }
    void Seconds(float s) { Steps(static_cast<int>(s / Time::fixedDeltaTime + 0.5f)); }
    /// Steps physics steps until done() holds; false when the game time limit came first.
    bool Until(const std::function<bool()>& done, float seconds)
    {
        for (int i = 0; i < static_cast<int>(seconds / Time::fixedDeltaTime); ++i)
        {
            if (done())
                return true;
            Steps(1);
        }
        return done();
    }
    static float ForwardSpeedKmh(SimpleVehicleController* car)
    {
        return Vector3::Dot(car->rb->velocity(), car->transform()->forward()) * 3.6f;
    }

    engine::testing::Harness harness;
    InputModule* input = nullptr;
    InputVehicles* hub = nullptr;
};
} // namespace vehicles_test
