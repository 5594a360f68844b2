/*
 * Plays the rifle through its controls: drawing, firing, reloading, picking up ammunition and
 * hitting an animal. The outcome is read from the gun's counters, the animator's trigger count,
 * the log, the display and the stored reserve. Timing is measured in game seconds by stepping
 * frames, so reloads and pauses between shots can be checked to within a few frames. Drawing is a
 * toggle and firing is followed by a pause, so tests draw through a helper that looks first and
 * wait for the gun to be ready before a shot that must count. The stored reserve outlives a gun,
 * so it is deleted before one is built.
 */
#include "player/PlayerGunManager.h"

#include <cmath>
#include <string>
#include <vector>

#include "PlayerFixture.h"
#include "core/Animator.h"
#include "engine/content/Resources.h"
#include "engine/runtime/Time.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/ui/Text.h"
#include "engine/ui/TouchButton.h"
#include "livestock/WildAnimal.h"

using engine::GameObject;
using engine::KeyCode;
using engine::PlayerPrefs;
using engine::Vector3;

namespace
{
// The farmer of the flat yard with the rifle on his back: its model under his camera, its animator, the
// ammunition display and a reload sound object, as on the map.
class PlayerGunManagerTest : public PlayerFixture
{
  protected:
    PlayerGunManagerTest()
    {
        // Must come before the gun is added, or a reserve stored by an earlier test could replace
        // the 20 cartridges these tests start from.
        PlayerPrefs::DeleteKey(PlayerGunManager::kReserveKey);
        gun = farmer->AddComponent<PlayerGunManager>();
        gun->playerCamera = pickup->playerCamera;
        GameObject* model = GameObject::Create("Rifle", player->cameraTransform.get());
        gun->weaponTransform = model->transform();
        gun->weaponAnimator = model->AddComponent<Animator>();
        GameObject* sound = GameObject::Create("Reload", farmer->transform());
        gun->reloadSource = sound->AddComponent<engine::AudioSource>();
        sound->SetActive(false);
        GameObject* ui = GameObject::Create("Ammo");
        gun->UI_Gun = ui;
        gun->ammoStatsLabel = GameObject::Create("Magazine", ui->transform())->AddComponent<engine::Text>();
        gun->ammoReserveLabel = GameObject::Create("Reserve", ui->transform())->AddComponent<engine::Text>();
        player->gun = gun; // on the map both are there when the farmer starts
        player->playerData->hasWeapon = true;
        harness.StepSeconds(1.1f); // on his feet, and the rifle has his record
    }
    // Lets go of the fire control even when a test stops early on a failed check. The harness
    // belongs to a base class, so it still exists here.
    ~PlayerGunManagerTest() override { input().InjectMouseButton(0, false); }

    engine::Transform* Camera() const { return player->cameraTransform.get(); }
    // A running total since the animator was made; a test that fires in several rounds has to
    // compare it with an earlier reading.
    int Shots() const { return gun->weaponAnimator->TriggerCount("Shot"); }
    std::string Display() const { return gun->ammoStatsLabel->text + " " + gun->ammoReserveLabel->text; }
    bool ModelShown() const { return gun->weaponTransform->gameObject()->activeSelf(); }
    /// The fire control pressed and let go.
    void Click()
    {
        input().InjectMouseButton(0, true);
        harness.Step();
        input().InjectMouseButton(0, false);
        harness.Step();
    }
    void Draw()
    {
        // The control toggles, so pressing it with the rifle already out would put it away.
        if (!gun->hasWeapon)
            Tap(KeyCode::Tab);
    }
    /// Steps until the reload has ended; the game seconds it took.
    double ReloadSeconds()
    {
        Tap(KeyCode::R);
        // The clock is read after the two frames of the key press, so a reload measures slightly
        // short, within the 0.1 s the tests allow. If no reload began, the wait ends at once and
        // the result is close to zero.
        const double from = engine::Time::time;
        harness.StepUntil([&] { return !gun->isReloading; });
        return engine::Time::time - from;
    }

    PlayerGunManager* gun = nullptr;
};

// The magazine holds 2. A reload moves the smaller of the room left and the reserve, at 3 s a
// cartridge: empty with 20 in reserve takes 2 in 6 s and leaves 18, empty with 1 takes that one in
// 3 s. A full magazine or an empty reserve starts no reload.
TEST_F(PlayerGunManagerTest, AReloadLoadsWhatTheMagazineLacksFromTheReserveThreeSecondsACartridge)
{
    struct Case
    {
        int current, reserve;
        int loaded;      // cartridges into the magazine
        int reserveLeft; // also what the preference holds afterwards, when a reload ran
        bool runs;
    };
    for (Case c : {Case{0, 1, 1, 0, true}, Case{0, 20, 2, 18, true}, Case{1, 5, 1, 4, true}, Case{2, 5, 0, 5, false},
                   Case{0, 0, 0, 0, false}})
    {
        SCOPED_TRACE(std::to_string(c.current) + " in the magazine, " + std::to_string(c.reserve) + " in reserve");
        // Deleted for each case so that a missing key afterwards proves a refused reload stored
        // nothing. The log is cleared for the same reason: a message from the case before must not
        // count.
        PlayerPrefs::DeleteKey(PlayerGunManager::kReserveKey);
        harness.ClearLog();
        Draw();
        gun->currentAmmo = c.current;
        gun->ammoReserve = c.reserve;
        const double took = ReloadSeconds();
        EXPECT_EQ(gun->currentAmmo, c.current + c.loaded);
        EXPECT_EQ(gun->ammoReserve, c.reserveLeft);
        if (c.runs)
        {
            EXPECT_NEAR(took, 3.0 * c.loaded, 0.1);
            EXPECT_TRUE(harness.LogContains("Recarregando..."));
            EXPECT_TRUE(harness.LogContains("Recarga completa!"));
            // The fallback of -1 cannot be a real reserve, so a key that was never written fails
            // even where 0 is expected.
            EXPECT_EQ(PlayerPrefs::GetInt(PlayerGunManager::kReserveKey, -1), c.reserveLeft);
            EXPECT_FALSE(gun->reloadSource->gameObject()->activeSelf());
        }
        else
        {
            EXPECT_TRUE(harness.LogContains("Sem necessidade de recarregar."));
            EXPECT_FALSE(PlayerPrefs::HasKey(PlayerGunManager::kReserveKey));
        }
    }
}

TEST_F(PlayerGunManagerTest, HeldFireShootsOnceAPauseOfSixtySecondsOverTheRate)
{
    for (float rate : {60.0f, 120.0f})
    {
        SCOPED_TRACE(rate);
        gun->fireRatePerMinute = rate;
        gun->LoadStartDelay();
        // Ten cartridges outlast the four shots wanted, so no reload falls between them.
        gun->magazineCapacity = gun->currentAmmo = 10;
        Draw();
        std::vector<double> at;
        // The second rate starts with the shots of the first already counted.
        int seen = Shots();
        input().InjectMouseButton(0, true); // the fire control, held
        harness.StepUntil(
            [&]
            {
                if (Shots() != seen)
                {
                    seen = Shots();
                    at.push_back(engine::Time::time);
                }
                return at.size() == 4;
            });
        input().InjectMouseButton(0, false);
        // The last shot's pause has to run out first, or it would carry over into the round with
        // the next rate.
        harness.StepUntil([&] { return gun->canShoot; });
        for (std::size_t i = 1; i < at.size(); ++i)
            EXPECT_NEAR(at[i] - at[i - 1], 60.0 / rate, 0.02);
    }
}

TEST_F(PlayerGunManagerTest, TheOnScreenButtonsDrawFireNoFasterThanThePauseAndReload)
{
    GameObject* canvas = MakeCanvas("Controls");
    float x = 800.0f;
    for (const char* name : {"GetWeapon", "Shot", "Reload"})
    {
        MakeBox(name, canvas, {x, 100, 100, 100})->AddComponent<engine::TouchButton>()->buttonName = name;
        x += 150.0f;
    }
    auto tap = [&](float left)
    {
        driver.TouchDown(4, {left + 50.0f, 150.0f});
        // The finger is down and up before a frame runs, the shortest tap there can be, and it
        // must still reach the gun.
        driver.TouchUp(4);
        harness.Step(2);
    };
    tap(800.0f);
    ASSERT_TRUE(gun->hasWeapon);
    tap(950.0f);
    // Two frames after the first shot the pause is still on, so this tap costs no cartridge: 2 - 1
    // leaves 1.
    tap(950.0f); // again within the pause
    EXPECT_EQ(Shots(), 1);
    EXPECT_EQ(gun->currentAmmo, 1);
    tap(1100.0f);
    EXPECT_TRUE(gun->isReloading);
    harness.StepUntil([&] { return !gun->isReloading; });
    EXPECT_EQ(gun->currentAmmo, 2);
}

TEST_F(PlayerGunManagerTest, AnEmptyMagazineOnlyTellsHimToReload)
{
    Draw();
    gun->currentAmmo = 0;
    harness.ClearLog();
    Click();
    EXPECT_TRUE(harness.LogContains("Sem balas no pente! Aperte Reload."));
    EXPECT_EQ(Shots(), 0);
    EXPECT_TRUE(gun->canShoot) << "no pause after a click on an empty magazine";
}

TEST_F(PlayerGunManagerTest, TheDrawControlTogglesOnceAPressAndTheDisplayCountsTheMagazine)
{
    EXPECT_FALSE(ModelShown());
    input().InjectKey(KeyCode::Tab, true);
    // About 30 frames with the key down; a control that acted on the held key, not on the press,
    // would go on toggling.
    harness.StepSeconds(0.5f);
    EXPECT_TRUE(gun->hasWeapon) << "held: drawn once";
    EXPECT_TRUE(ModelShown());
    EXPECT_TRUE(gun->UI_Gun->activeSelf());
    EXPECT_EQ(Display(), "2/2 20");
    input().InjectKey(KeyCode::Tab, false);
    harness.Step();

    // Drawn, he walks at half his pace.
    auto pace = [&]
    {
        const Vector3 from = FarmerAt();
        input().InjectKey(KeyCode::W, true);
        harness.StepSeconds(1.0f);
        input().InjectKey(KeyCode::W, false);
        harness.Step();
        return std::hypot(FarmerAt().x - from.x, FarmerAt().z - from.z);
    };
    const float drawn = pace();

    Click();
    EXPECT_EQ(Display(), "1/2 20");
    Tap(KeyCode::Tab);
    EXPECT_FALSE(gun->hasWeapon);
    EXPECT_FALSE(gun->UI_Gun->activeSelf());
    harness.StepSeconds(0.6f);
    EXPECT_FALSE(ModelShown()) << "put away half a second later";
    const float holstered = pace();
    // Compared as a ratio of two measured walks, so the check holds whatever his normal pace is.
    EXPECT_NEAR(drawn / holstered, 0.5f, 0.05f);
}

TEST_F(PlayerGunManagerTest, ADrawRightAfterHolsteringKeepsTheRifleInHand)
{
    Draw();
    Tap(KeyCode::Tab); // holstered: the model goes in half a second
    // The two presses take four frames, so the hiding set off by the first is still due when the
    // rifle comes out again. Waiting a full second goes past that moment; a hiding that was not
    // called off would leave him armed with no model in his hands.
    Tap(KeyCode::Tab); // and drawn again before that
    ASSERT_TRUE(gun->hasWeapon);
    harness.StepSeconds(1.0f);
    EXPECT_TRUE(ModelShown());
}

TEST_F(PlayerGunManagerTest, GettingIntoAVehicleMidReloadEndsTheReloadAndTheRifleWorksAfterwards)
{
    Draw();
    gun->currentAmmo = 0;
    gun->ammoReserve = 5;
    Tap(KeyCode::R);
    // Stops between the two cartridges: one is in, the reserve is down to 4, and the second is
    // under way.
    harness.StepUntil([&] { return gun->currentAmmo == 1; });
    ASSERT_TRUE(gun->isReloading);
    farmer->SetActive(false); // what the registry does on entering
    // Longer than the 3 s a cartridge needs, so a reload that went on without him would have
    // loaded the second.
    harness.StepSeconds(4.0f);
    farmer->SetActive(true);
    EXPECT_FALSE(gun->isReloading);
    EXPECT_EQ(gun->currentAmmo, 1) << "the cartridge loaded stays, the one under way does not go in";
    EXPECT_EQ(gun->ammoReserve, 4);
    // The stored reserve agrees with the gun although the reload never reached its end.
    EXPECT_EQ(PlayerPrefs::GetInt(PlayerGunManager::kReserveKey, -1), 4);
    EXPECT_FALSE(gun->reloadSource->gameObject()->activeSelf());
    harness.Step();
    EXPECT_NEAR(ReloadSeconds(), 3.0, 0.1) << "a new reload runs";
    EXPECT_EQ(gun->currentAmmo, 2);
}

TEST_F(PlayerGunManagerTest, WithoutTheRifleOnlyTheAmmunitionPickUpWorks)
{
    player->playerData->hasWeapon = false;
    Tap(KeyCode::Tab);
    Click();
    // Emptied so that the reload has something to do; with a full magazine it would be refused
    // anyway and prove nothing about the missing rifle.
    gun->currentAmmo = 0;
    Tap(KeyCode::R);
    EXPECT_FALSE(gun->hasWeapon);
    EXPECT_FALSE(gun->isReloading);
    EXPECT_EQ(Shots(), 0);

    auto tpl = engine::Resources::Load<engine::Template>("templates/Caixa_Municao");
    // Three metres ahead and close to the ground, so walking forward takes him into it.
    GameObject* box =
        engine::Instantiate(*tpl, FarmerAt() + Vector3{0.0f, -0.9f, 3.0f}, engine::Quaternion::identity());
    harness.Step();
    input().InjectKey(KeyCode::W, true);
    // Walks until the reserve moves away from its starting 20; the box is worth 20 more.
    harness.StepUntil([&] { return gun->ammoReserve != 20; });
    input().InjectKey(KeyCode::W, false);
    harness.Step();
    EXPECT_EQ(gun->ammoReserve, 40);
    EXPECT_EQ(gun->ammoReserveLabel->text, "40");
    EXPECT_EQ(PlayerPrefs::GetInt(PlayerGunManager::kReserveKey, -1), 40);
    EXPECT_EQ(GameObject::Find("Caixa_Municao"), nullptr) << "the box is used up";
    (void)box;
}

TEST_F(PlayerGunManagerTest, TwoShotsAtAnAnimalKillItAndEachPushesItsBody)
{
    auto tpl = engine::Resources::Load<engine::Template>("templates/Capivara");
    GameObject* g = engine::Instantiate(*tpl, {0.0f, 0.05f, 12.0f}, engine::Quaternion::identity());
    auto* animal = g->GetComponent<WildAnimal>();
    // Kept from walking so that it stays in the line of fire for both shots.
    animal->walkSpeed = 0.0f;
    harness.Step();
    const Vector3 eye = Camera()->position();
    const Vector3 body = animal->transform()->position() + Vector3{0.0f, 0.4f, 0.0f};
    // Both stand at x = 0 and he faces along z, so pitch alone aims the shot. Looking down is
    // positive, hence the minus: an eye at about 1.7 and a body at about 0.45, 12 m away, give
    // roughly 6 degrees.
    player->xRotation = -std::atan2(body.y - eye.y, body.z - eye.z) * engine::Mathf::Rad2Deg;
    Draw();
    harness.StepSeconds(0.5f);
    Click();
    EXPECT_FLOAT_EQ(animal->currentHealth, 50.0f);
    EXPECT_GT(animal->GetComponent<engine::Rigidbody>()->velocity().z, 0.05f) << "pushed by the hit";
    // A click during the pause would not fire, and the animal would be left at 50.
    harness.StepUntil([&] { return gun->canShoot; });
    Click();
    EXPECT_TRUE(animal->isDead);
}
} // namespace
