#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>

#include "../support/MapSession.h"
#include "app/GameTypes.h"
#include "core/FarmManager.h"
#include "engine/input/InputModule.h"
#include "engine/math/Mathf.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Layers.h"
#include "engine/testing/Harness.h"
#include "livestock/HoldAnimalTransport.h"
#include "livestock/WildAnimal.h"
#include "player/PlayerController.h"
#include "player/PlayerGunManager.h"
#include "player/PlayerPickup.h"

using namespace engine;

namespace
{
// A hunting morning on the default map, played through the keyboard and the mouse only: the farmer walks to
// the pasture, draws the rifle and shoots a capybara twice, carries it to the pickup's bed, walks to the
// ammunition counter, takes the box lying there and reloads. The input is recorded; with LAVOURA_REPLAY_OUT
// set the recording is copied there (it becomes the replay that the app tests play through the executable).
class HuntingDayTest : public ::testing::Test
{
  protected:
    HuntingDayTest()
    {
        RegisterGameTypes();
        input = h.runtime().GetModule<InputModule>();
        recording = h.dataDir() + "/hunting_day.jsonl";
        EXPECT_TRUE(s.OpenRecorded(recording, 11));
    }

    GameObject* Farmer() const { return s.Farmer(); }
    PlayerController* Walker() const { return Farmer()->GetComponent<PlayerController>(); }
    PlayerGunManager* Rifle() const { return Farmer()->GetComponent<PlayerGunManager>(); }
    bool Until(const std::function<bool()>& done, float seconds) { return s.Until(done, seconds); }
    void Tap(KeyCode key) { s.Tap(key); }
    bool WalkTo(Vector3 target, float seconds = 40.0f) { return s.WalkTo(target, true, seconds, 0.4f); }
    static float MouseFor(float degrees) { return Mathf::Clamp(degrees / 0.6f, -60.0f, 60.0f); }
    /// Turns the view, standing still, until the camera looks at a point (a moving one too).
    bool LookAt(const std::function<Vector3()>& point, float within = 0.5f)
    {
        return Until(
            [&]
            {
                Transform* cam = Walker()->cameraTransform.get();
                Vector3 d = point() - cam->position();
                float yaw = std::atan2(d.x, d.z) * Mathf::Rad2Deg;
                float pitch = -std::atan2(d.y, std::sqrt(d.x * d.x + d.z * d.z)) * Mathf::Rad2Deg;
                float turn = Mathf::DeltaAngle(Farmer()->transform()->eulerAngles().y, yaw);
                float tilt = pitch - Walker()->xRotation;
                if (std::fabs(turn) < within && std::fabs(tilt) < within)
                {
                    input->InjectMouseDelta({0.0f, 0.0f});
                    return true;
                }
                input->InjectMouseDelta({MouseFor(turn), Mathf::Clamp(-tilt / 0.3f, -60.0f, 60.0f)});
                return false;
            },
            10.0f);
    }
    /// A click of the left button: the fire control of the mouse scheme.
    void Click()
    {
        input->InjectMouseButton(0, true);
        s.Frame();
        input->InjectMouseButton(0, false);
        s.Frame();
    }
    /// Sprints along the points, one after another.
    bool Route(std::initializer_list<Vector3> points)
    {
        for (const Vector3& p : points)
            if (!WalkTo(p))
            {
                const Vector3 at = Farmer()->transform()->position();
                ADD_FAILURE() << "stuck at " << at.x << ", " << at.y << ", " << at.z << " on the way to " << p.x << ", "
                              << p.z << " facing " << Farmer()->transform()->eulerAngles().y;
                for (WildAnimal* a : FindObjectsOfType<WildAnimal>())
                    ADD_FAILURE() << a->gameObject()->name() << " at " << a->transform()->position().x << ", "
                                  << a->transform()->position().y << ", " << a->transform()->position().z;
                return false;
            }
        return true;
    }

    engine::testing::Harness h;
    MapSession s{h};
    InputModule* input = nullptr;
    std::string recording;
};

TEST_F(HuntingDayTest, ShootsACapybaraCarriesItToThePickupsBedAndReloadsFromTheCountersBox)
{
    ASSERT_TRUE(Until([] { return VehiclesChanger::Instance && !VehiclesChanger::Instance->vehicles.empty(); }, 2));
    s.Wait(1.5f); // everything settles, and the rifle has the farmer's record
    PlayerGunManager* rifle = Rifle();
    ASSERT_NE(rifle, nullptr);
    ASSERT_TRUE(rifle->playerData && rifle->playerData->hasWeapon);
    const int reserve = rifle->ammoReserve;
    VehicleStats* pickup = MapSession::Vehicle("Caminhonete");
    ASSERT_NE(pickup, nullptr);
    HoldAnimalTransport* bed = pickup->GetComponentInChildren<HoldAnimalTransport>();
    ASSERT_NE(bed, nullptr);
    WildAnimal* prey = GameObject::Find("Capivara 1")->GetComponent<WildAnimal>();
    ASSERT_NE(prey, nullptr);

    // Out of the yard between the tractors, past the grain trailer and up to the pasture.
    ASSERT_TRUE(Route({{-1.0f, 0.0f, -3.4f},
                       {3.0f, 0.0f, -1.0f},
                       {14.0f, 0.0f, -1.0f},
                       {35.0f, 0.0f, 0.0f},
                       {40.0f, 0.0f, 45.0f},
                       {46.0f, 0.0f, 62.0f}}));

    // The rifle drawn, two shots at the capybara.
    Tap(KeyCode::Tab);
    ASSERT_TRUE(rifle->hasWeapon);
    s.Wait(0.5f);
    auto body = [&] { return prey->transform()->position() + Vector3{0.0f, 0.35f, 0.0f}; };
    for (int shot = 0; shot < 2 && !prey->isDead; ++shot)
    {
        ASSERT_TRUE(Until([&] { return rifle->canShoot; }, 2.0f));
        ASSERT_TRUE(LookAt(body, 0.3f));
        Click();
    }
    ASSERT_TRUE(prey->isDead) << "two hits of 50 kill it";
    EXPECT_EQ(rifle->currentAmmo, 0);
    Tap(KeyCode::Tab); // holstered: full pace again

    // Limp after 3 s: he walks up to it, looks down at it and takes it.
    const int pickables = Layers::NameToLayer("Pickables");
    ASSERT_TRUE(Until([&] { return prey->gameObject()->layer == pickables; }, 4.0f));
    Vector3 at = prey->transform()->position();
    Vector3 from = Farmer()->transform()->position();
    Vector3 back = from - at;
    back.y = 0.0f;
    ASSERT_TRUE(WalkTo(at + back.normalized() * 1.6f));
    ASSERT_TRUE(LookAt([&] { return prey->transform()->position() + Vector3{0.0f, 0.3f, 0.0f}; }));
    PlayerPickup* hand = Farmer()->GetComponent<PlayerPickup>();
    Tap(KeyCode::F);
    ASSERT_EQ(hand->heldObject.get(), prey->GetComponent<Rigidbody>()) << "the farmer carries the capybara";
    // Eyes up: the load rises off the ground, in front of his chest.
    ASSERT_TRUE(LookAt(
        [&]
        {
            Transform* cam = Walker()->cameraTransform.get();
            Vector3 ahead = Farmer()->transform()->forward();
            ahead.y = 0.0f;
            return cam->position() + ahead.normalized() * 10.0f;
        }));
    s.Wait(0.5f);

    // Behind the pickup's tailgate, the load held over the bed, then let go.
    Transform* truck = pickup->transform();
    ASSERT_TRUE(Route({{40.0f, 0.0f, 60.0f},
                       truck->TransformPoint({1.8f, 0.0f, -4.5f}),
                       truck->TransformPoint({0.0f, 0.0f, -3.3f})}));
    // Looking a little up, so the load is carried above the bed's floor.
    ASSERT_TRUE(LookAt([&] { return truck->TransformPoint({0.0f, 2.2f, -1.2f}); }));
    ASSERT_TRUE(Until(
        [&]
        {
            return !bed->lockedAnimals.empty() &&
                   Vector3::Distance(prey->transform()->position(), hand->holdPosition->position()) < 0.3f;
        },
        3.0f))
        << "the bed holds it";
    Tap(KeyCode::F);
    EXPECT_FALSE(hand->heldObject);
    s.Wait(1.5f);
    EXPECT_TRUE(prey->lockMode);
    EXPECT_LT(Vector3::Distance(prey->transform()->position(), truck->TransformPoint({0.0f, 1.2f, -1.45f})), 1.6f)
        << "it lies in the bed";

    // To the ammunition counter west of the road; the box in front of it goes into the reserve.
    ASSERT_TRUE(Route({{40.0f, 0.0f, 45.0f},
                       {35.0f, 0.0f, 0.0f},
                       {14.0f, 0.0f, -1.0f},
                       {3.0f, 0.0f, -1.0f},
                       {-1.0f, 0.0f, -3.4f},
                       {-12.0f, 0.0f, -4.0f},
                       {-30.0f, 0.0f, -4.0f},
                       {-60.0f, 0.0f, 4.3f}}));
    ASSERT_TRUE(WalkTo({-70.0f, 0.0f, 4.3f}));
    ASSERT_EQ(rifle->ammoReserve, reserve + 20) << "the box's twenty cartridges";
    for (const FoodLoad& f : FarmManager::instance->gameData.foodsLoad)
        EXPECT_NE(f.prefabName, "Caixa_Municao") << "the box has left the game state";

    // The rifle drawn and reloaded: two cartridges, 3 s each.
    Tap(KeyCode::Tab);
    Tap(KeyCode::R);
    ASSERT_TRUE(rifle->isReloading);
    ASSERT_TRUE(Until([&] { return !rifle->isReloading; }, 8.0f));
    EXPECT_EQ(rifle->currentAmmo, 2);
    EXPECT_EQ(rifle->ammoReserve, reserve + 18);
    EXPECT_EQ(rifle->ammoStatsLabel->text, "2/2");
    s.Wait(0.5f);

    input->StopRecording();
    RecordProperty("frames", s.frames());
    std::printf("hunting day: %d frames, reserve %d\n", s.frames(), rifle->ammoReserve);
    if (const char* dest = std::getenv("LAVOURA_REPLAY_OUT"))
        std::filesystem::copy_file(recording, dest, std::filesystem::copy_options::overwrite_existing);
}
} // namespace
