/*
 * Loads the "Duver Odov" scene on a GPU harness and checks what a player finds there: animals of
 * both tempers, a pickup with an animal hold, and a rifle that can be aimed at a capybara. Both
 * tests begin once the first save is over, then LookFrom poses the player and further steps let
 * the frame catch up before the view is captured or measured. The capybaras and the pickup are
 * looked up by name, so renaming them in the scene breaks the tests.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "app/GameTypes.h"
#include "core/FarmManager.h"
#include "engine/input/InputModule.h"
#include "engine/math/Mathf.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Physics.h"
#include "engine/render/RenderModule.h"
#include "engine/render/Texture.h"
#include "engine/scene/GameObject.h"
#include "engine/testing/Harness.h"
#include "livestock/HoldAnimalTransport.h"
#include "livestock/WildAnimal.h"
#include "player/PlayerController.h"
#include "player/PlayerGunManager.h"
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
        // The player's origin sits 1 above the ground and the eye 0.7 above that. From (-5, 0,
        // -3.5) beside an animal with the target 0.3 up, d is (5, -1.4, 3.5): yaw is about 55
        // degrees and xRotation about 12.9, positive because the target lies below the eye.
        const Vector3 feet = ground + Vector3{0.0f, 1.0f, 0.0f};
        GameObject* farmer = GameObject::Find("Player");
        auto* cc = farmer->GetComponent<CharacterController>();
        // The controller is off while the transform is written, and comes back on at the new
        // place.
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
    // An aggression of exactly 0 counts as shy.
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

TEST_F(WildlifeMapTest, TheRifleDrawnOnTheMapIsAimedAtACapybara)
{
    GameObject* cap = GameObject::Find("Capivara 2");
    ASSERT_NE(cap, nullptr);
    const Vector3 at = cap->transform()->position();
    LookFrom(at + Vector3{-7.0f, 0.0f, -5.0f}, at + Vector3{0.0f, 0.35f, 0.0f});
    h.Step();
    h.StepSeconds(1.0f); // the rifle takes the record a second after the start
    auto* gun = GameObject::Find("Player")->GetComponent<PlayerGunManager>();
    ASSERT_NE(gun, nullptr);
    ASSERT_TRUE(gun->playerData && gun->playerData->hasWeapon) << "the farmer starts with the rifle";
    auto& input = *h.runtime().GetModule<InputModule>();
    // Tab goes down for one step and up again, a single press that draws the weapon;
    // playerData->hasWeapon above means it is owned, gun->hasWeapon below that it is in hand.
    input.InjectKey(KeyCode::Tab, true);
    h.Step();
    input.InjectKey(KeyCode::Tab, false);
    h.StepSeconds(1.0f);
    ASSERT_TRUE(gun->hasWeapon);
    EXPECT_EQ(gun->ammoStatsLabel->text, "2/2");

    // The middle of the view, where the shot goes, is on the animal.
    const Ray ray = gun->playerCamera->ViewportPointToRay({0.5f, 0.5f, 0.0f});
    RayHit hit;
    ASSERT_TRUE(Physics::Raycast(ray.origin, ray.direction, hit, 100.0f, LayerMask(Physics::kDefaultRaycastLayers),
                                 QueryTriggerInteraction::Ignore));
    // The collider may sit on a child of the animal, hence the search upwards; comparing with this
    // capybara's own component rejects a hit on another animal.
    EXPECT_EQ(hit.collider->GetComponentInParent<WildAnimal>(), cap->GetComponent<WildAnimal>());
    h.Screenshot("rifle_aimed_at_animal.png");
}
