/*
 * Checks the vehicle sound rules twice: as static functions fed with bare numbers, and as a
 * component stepped in a small scene with a listener. The component tests do not drive: they write
 * speed, engine speed and gear straight into the controller and read the volumes and pitches that
 * follow. The clips hold one constant level, so the loudness of the mix tells which clip is
 * playing and how strongly.
 */
#include <gtest/gtest.h>

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioModule.h"
#include "engine/physics/Collision.h"
#include "engine/testing/Harness.h"
#include "engine/text/Random.h"
#include "vehicles/ExtraVehicleTypes.h"
#include "vehicles/SimpleVehicleController.h"
#include "vehicles/SoundController.h"

using namespace engine;
using Mix = SoundController::SampleMix;

namespace
{
// A mono clip at 48 kHz filled with one level; 0.05 s gives 2400 samples. The level is captured by
// value, so the callback does not depend on this call's arguments.
std::shared_ptr<AudioClip> Level(const char* name, float level, float seconds = 0.5f)
{
    return AudioClip::Create(name, static_cast<int>(seconds * 48000.0f), 1, 48000, false,
                             [level](std::span<float> d) { std::fill(d.begin(), d.end(), level); });
}

Mix Band(float minRpm, float maxRpm)
{
    Mix m;
    m.sample = Level("band", 0.1f);
    m.minRpm = minRpm;
    m.maxRpm = maxRpm;
    return m;
}

TEST(SoundControllerRules, BandLevelsWithSharedFadesAndWithNeighbours)
{
    // With 600 rpm of fade on both sides, 700 lies 300 below the band's start and gives 1 - 300 /
    // 600 = 0.5. 400 and 2600 are at or beyond the end of the fade and give 0.
    SoundController::SampleAttackDecay shared{true, 600.0f, 600.0f};
    std::vector<Mix> one{Band(1000, 2000)};
    const std::pair<float, float> sharedCases[] = {{700, 0.5f}, {2300, 0.5f}, {1500, 1.0f}, {400, 0.0f}, {2600, 0.0f}};
    for (const auto& [rpm, level] : sharedCases)
        EXPECT_FLOAT_EQ(SoundController::BandLevel(one, 0, rpm, shared), level) << rpm;

    SoundController::SampleAttackDecay none;
    // Without shared fades the gap between neighbours is the crossfade: 1250 is halfway from 1000
    // to 1500, so both bands stand at 0.5.
    std::vector<Mix> two{Band(0, 1000), Band(1500, 2500)};
    EXPECT_FLOAT_EQ(SoundController::BandLevel(two, 0, 1250, none), 0.5f);
    EXPECT_FLOAT_EQ(SoundController::BandLevel(two, 1, 1250, none), 0.5f);
    EXPECT_FLOAT_EQ(SoundController::BandLevel(two, 1, 9000, none), 1.0f); // the last band never fades out
}

TEST(SoundControllerRules, ImpactClassByRelativeSpeed)
{
    // The bounds are exclusive on both sides: 1.5 is class 1 and 2.5 class 2, but exactly 2.0 or
    // 3.0 belongs to no class and gives 0.
    const std::pair<float, int> cases[] = {{0.5f, 0}, {1.5f, 1}, {2.0f, 0}, {2.5f, 2}, {3.0f, 0}, {3.5f, 3}};
    for (const auto& [v, cls] : cases)
        EXPECT_EQ(SoundController::ImpactClass(v, 1, 2, 3), cls) << v;
}

class SoundControllerTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        RegisterExtraVehicleTypes();
        h.NewScene();
        GameObject::Create("Ears")->AddComponent<AudioListener>();
    }
    SoundController* Make(SoundController::SoundControllerType type)
    {
        GameObject* go = GameObject::Create("Pickup");
        // The object stays inactive until clips, type and car state are set, so the components
        // come to life with everything in place.
        go->SetActive(false);
        car = go->AddComponent<SimpleVehicleController>();
        sound = go->AddComponent<SoundController>();
        sound->controllerType = type;
        sound->engine = Level("engine", 0.1f);
        sound->powerSamples = {Band(0, 1500), Band(2000, 4000)};
        sound->gearWhinePower = {Band(0, 5000)};
        sound->gearchangeUp = Level("up", 0.1f, 0.05f);
        sound->gearchangeDown = Level("down", 0.1f, 0.05f);
        sound->windrush = Level("wind", 0.1f);
        sound->collisionLight = {Level("light", 0.1f)};
        sound->collisionMed = {Level("med_a", 0.1f), Level("med_b", 0.9f)};
        sound->collisionHeavy = {Level("heavy", 0.5f)};
        // The starting gear is the reference for the gear change sounds: a later 2 counts as up,
        // and 1 after that as down.
        car->currentGear = 1;
        car->currentRPM = 800.0f;
        go->SetActive(true);
        h.Step();
        return sound;
    }
    // Builds a collision by hand: the speed lies along x only, and the contact is height metres
    // above the component's origin.
    Collision Hit(float speed, float height)
    {
        Collision c;
        c.relativeVelocity = {speed, 0, 0};
        ContactPoint p;
        p.point = sound->transform()->position() + Vector3{0, height, 0};
        c.contacts.push_back(p);
        return c;
    }
    // The largest absolute sample of a short mix. With constant clips this is the clip level times
    // the volumes applied to it.
    float Peak()
    {
        auto mix = h.runtime().GetModule<AudioModule>()->MixForTest(2400);
        float p = 0.0f;
        for (float s : mix)
            p = std::max(p, std::fabs(s));
        return p;
    }

    engine::testing::Harness h;
    SimpleVehicleController* car = nullptr;
    SoundController* sound = nullptr;
};

TEST_F(SoundControllerTest, SourcesLiveInTheirContainer)
{
    Make(SoundController::SoundControllerType::advanced);
    GameObject* box = sound->container.get();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->name(), "AudioSourceContainer");
    EXPECT_EQ(box->transform()->parent(), sound->transform());
    // The names are audio_ followed by the clip names given in Make, so renaming a clip there
    // breaks these lookups.
    EXPECT_NE(box->transform()->Find("audio_band"), nullptr);
    EXPECT_NE(box->transform()->Find("audio_wind"), nullptr);
    EXPECT_NE(sound->impactSource(), nullptr);
}

TEST_F(SoundControllerTest, BasicModeHasNoWhineAndNoWind)
{
    Make(SoundController::SoundControllerType::basic);
    // The same speed raises the wind in advanced mode, so the silence below comes from the mode
    // and not from a lack of input.
    car->currentSpeed = 100.0f;
    car->currentRPM = 2400.0f;
    car->inputThrottle = 1.0f;
    h.StepSeconds(3.0f);
    EXPECT_FLOAT_EQ(sound->fadeIn, 0.0f);
    EXPECT_FLOAT_EQ(sound->windSource()->volume, 0.0f);
    EXPECT_FLOAT_EQ(sound->gearWhinePower.front().curVol, 0.0f);
    ASSERT_NE(sound->engineSource(), nullptr);
    // 0.2 + 2400 / 800 = 3.2.
    EXPECT_NEAR(sound->engineSource()->pitch, 0.2f + 2400.0f / 800.0f, 0.01f);
}

TEST_F(SoundControllerTest, AdvancedModeFadesInBandsWindAndGearChanges)
{
    Make(SoundController::SoundControllerType::advanced);
    // 3000 rpm lies inside the second band (2000 to 4000) and past the first (0 to 1500), which
    // gives exactly 1 and 0 once the fade-in is over.
    car->currentSpeed = 100.0f;
    car->currentRPM = 3000.0f;
    h.StepSeconds(3.0f);
    EXPECT_FLOAT_EQ(sound->fadeIn, 1.0f);
    EXPECT_FLOAT_EQ(sound->powerSamples[0].curVol, 0.0f);
    EXPECT_FLOAT_EQ(sound->powerSamples[1].curVol, 1.0f);
    EXPECT_NEAR(sound->windSource()->volume, 0.25f, 1e-4f);
    // 360 / 200 + 0.1 = 1.9.
    EXPECT_NEAR(sound->windSource()->pitch, 100.0f * 3.6f / 200.0f + 0.1f, 1e-4f);
    EXPECT_GT(sound->gearWhinePower.front().curVol, 0.0f);
    car->currentGear = 2;
    h.Step();
    EXPECT_TRUE(sound->gearUpSource()->isPlaying());
    EXPECT_FALSE(sound->gearDownSource()->isPlaying());
    // Longer than the 0.05 s clip, so the upshift sound is over before the downshift.
    h.StepSeconds(0.2f);
    car->currentGear = 1;
    h.Step();
    EXPECT_TRUE(sound->gearDownSource()->isPlaying());
}

TEST_F(SoundControllerTest, ImpactsAboveTheFloorPlayTheirClassAndTheLastClipCanSound)
{
    Make(SoundController::SoundControllerType::advanced);
    h.Step();
    // A source that always draws the top of the range: the list's last clip.
    Random::SetSource([] { return 0xFFFFFFFFu; });
    Peak();
    // High enough above the wheels but too slow. The next hit is fast enough but too low, so each
    // condition is shown to silence a hit by itself.
    Hooks::OnCollisionEnter(*sound, Hit(2.0f, 0.5f));
    h.Step();
    EXPECT_FALSE(sound->impactSource()->isPlaying());
    Hooks::OnCollisionEnter(*sound, Hit(2.5f, 0.1f)); // at the wheels: not a hit
    h.Step();
    EXPECT_FALSE(sound->impactSource()->isPlaying());
    // Fast and high enough for the medium class. The expected peak is 0.225 with med_b; med_a
    // would give only 0.025, far outside the tolerance.
    Hooks::OnCollisionEnter(*sound, Hit(2.5f, 0.5f));
    h.Step();
    EXPECT_TRUE(sound->impactSource()->isPlaying());
    // med_b (0.9, not med_a's 0.1): one-shot at volume × collisionVolume on a source set to the same.
    EXPECT_NEAR(Peak(), 0.9f * 0.5f * 0.5f, 0.01f);
    // The source is set through a static call and would outlive this test, so the fixed draw is
    // ended here.
    Random::SetSource({});
}
} // namespace
