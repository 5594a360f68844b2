#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "app/GameTypes.h"
#include "core/FarmManager.h"
#include "engine/input/InputModule.h"
#include "engine/math/Mathf.h"
#include "engine/physics/CharacterController.h"
#include "engine/render/RenderModule.h"
#include "engine/render/Texture.h"
#include "engine/scene/GameObject.h"
#include "engine/testing/Harness.h"
#include "livestock/HoldAnimalTransport.h"
#include "livestock/WildAnimal.h"
#include "player/PlayerController.h"
#include "vehicles/VehicleStats.h"
#include "vehicles/VehiclesChanger.h"

using namespace engine;

namespace
{
class WildlifeMapTest : public ::testing::Test
{
  protected:
    WildlifeMapTest() { RegisterGameTypes(); }
    void SetUp() override
    {
        ASSERT_TRUE(h.LoadScene("Duver Odov"));
        h.runtime().GetModule<InputModule>()->InjectMouseDelta({0.0f, 0.0f});
        h.Step(3);
        // A new map spawns its default machines with its first save.
        ASSERT_GE(h.StepUntil([] { return FarmManager::instance && !FarmManager::instance->isSaving; }), 0);
    }
    /// Stands the farmer on a point of the ground looking at a target.
    void LookFrom(Vector3 ground, Vector3 target)
    {
        const Vector3 feet = ground + Vector3{0.0f, 1.0f, 0.0f};
        GameObject* farmer = GameObject::Find("Player");
        auto* cc = farmer->GetComponent<CharacterController>();
        cc->SetEnabled(false);
        Vector3 d = target - (feet + Vector3{0.0f, 0.7f, 0.0f});
        float yaw = std::atan2(d.x, d.z) * Mathf::Rad2Deg;
        farmer->transform()->SetPositionAndRotation(feet, Quaternion::Euler(0.0f, yaw, 0.0f));
        cc->SetEnabled(true);
        farmer->GetComponent<PlayerController>()->xRotation =
            -std::atan2(d.y, std::sqrt(d.x * d.x + d.z * d.z)) * Mathf::Rad2Deg;
    }
    engine::testing::Harness h{engine::testing::HarnessOptions::Gpu(960, 540)};
};
} // namespace

TEST_F(WildlifeMapTest, ShyAndAggressiveAnimalsRoamTheMapAndThePickupsBedHoldsThem)
{
    int shy = 0, aggressive = 0;
    for (WildAnimal* a : FindObjectsOfType<WildAnimal>())
        (a->aggressionLevel > 0.0f ? aggressive : shy) += 1;
    EXPECT_GE(shy, 2);
    EXPECT_GE(aggressive, 2);
    VehicleStats* pickup = nullptr;
    for (const Ref<VehicleStats>& v : VehiclesChanger::Instance->vehicles)
        if (v && v->prefabName == "Caminhonete")
            pickup = v.get();
    ASSERT_NE(pickup, nullptr) << "a pickup is parked by the pasture";
    EXPECT_NE(pickup->GetComponentInChildren<HoldAnimalTransport>(), nullptr);

    GameObject* cap = GameObject::Find("Capivara 1");
    ASSERT_NE(cap, nullptr);
    const Vector3 at = cap->transform()->position();
    LookFrom(at + Vector3{-5.0f, 0.0f, -3.5f}, at + Vector3{0.0f, 0.3f, 0.0f});
    h.StepSeconds(1.0f);
    h.Screenshot("wild_animals.png");
}
