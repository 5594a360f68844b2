#include "livestock/AnimalMovement.h"

#include <cmath>

#include "../player/PlayerFixture.h"
#include "engine/physics/BoxCollider.h"
#include "engine/runtime/Time.h"

using engine::GameObject;
using engine::Vector3;

namespace
{
float Flat(const Vector3& a, const Vector3& b) { return std::hypot(a.x - b.x, a.z - b.z); }

// A small animal moved by its transform on the farmer's flat yard, facing +z, with its spinning wall ray.
class AnimalMovementTest : public PlayerFixture
{
  protected:
    AnimalMovementTest()
    {
        GameObject* g = GameObject::Create("Tatu");
        g->transform()->SetPosition({0.0f, 0.3f, 20.0f});
        animal = g->AddComponent<AnimalMovement>();
        GameObject* ray = GameObject::Create("RayPos", g->transform());
        animal->rayPos = ray->transform();
        animal->animalLayer = engine::LayerMask::GetMask({"Animals"});
        animal->directionChangeInterval = 1e6f; // keeps its heading unless a test turns it
        harness.Step();
    }
    AnimalMovement* animal = nullptr;
};

TEST_F(AnimalMovementTest, ItRunsFromTheFarmerWithinFiveMetresAndWandersOtherwise)
{
    const float dt = harness.frameSeconds();
    Vector3 before = animal->transform()->position();
    harness.Step();
    EXPECT_FALSE(animal->isFleeing);
    EXPECT_NEAR(Flat(animal->transform()->position(), before), 2.0f * dt, 1e-4f) << "wanders at 2 m/s";

    animal->player = farmer->transform();
    animal->transform()->SetPosition(FarmerAt() + Vector3{3.0f, -0.7f, 0.0f});
    for (int i = 0; i < 5; ++i)
    {
        before = animal->transform()->position();
        harness.Step();
        EXPECT_TRUE(animal->isFleeing);
        EXPECT_NEAR(Flat(animal->transform()->position(), before), 5.0f * dt, 1e-4f);
        EXPECT_GT(Flat(animal->transform()->position(), FarmerAt()), Flat(before, FarmerAt()));
    }
}

TEST_F(AnimalMovementTest, TheSpinningRayTurnsItAwayFromAWallAndLearnsTheFarmer)
{
    // A wall across its path, 1.5 m ahead: within the ray's 2 m once the ray points at it.
    animal->moveSpeed = 0.0f;
    GameObject* wall = GameObject::Create("Wall");
    wall->transform()->SetPosition(animal->transform()->position() + Vector3{0.0f, 0.0f, 1.5f});
    wall->AddComponent<engine::BoxCollider>()->size = {10.0f, 2.0f, 0.2f};
    harness.StepUntil([&] { return harness.LogContains("name: Wall"); });
    EXPECT_GE(engine::Time::time, animal->raycastCooldown) << "not before the cooldown";
    EXPECT_LT((animal->targetRotation * Vector3::forward()).z, 0.0f) << "its new heading leads away from the wall";
    EXPECT_LT(animal->raycastTimer, 0.1f);
    engine::Destroy(wall);

    // The farmer where the wall was: the ray finds him and the animal knows whom to run from.
    EXPECT_FALSE(animal->player);
    farmer->tag = "Player";
    cc->SetEnabled(false);
    farmer->transform()->SetPosition(animal->transform()->position() + Vector3{0.0f, 0.7f, 1.2f});
    cc->SetEnabled(true);
    harness.StepUntil([&] { return static_cast<bool>(animal->player); });
    EXPECT_EQ(animal->player.get(), farmer->transform());
}
} // namespace
