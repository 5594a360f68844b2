/*
 * Drives a vehicle's engine sound by setting throttle, speed and gear on its controller and
 * stepping time, then reads the simulated engine speed and the state of the audio sources. Make
 * has to come first in each fixture test, since car and sound are null until then. The target
 * engine speed is checked alone with numbers; the fixture tests cover the easing toward it, the
 * clunk of a gear change, the turbo and a vehicle without sources. Clips are made in memory, and
 * their length decides how long a source counts as playing.
 */
#include <gtest/gtest.h>

#include "engine/audio/AudioListener.h"
#include "engine/testing/Harness.h"
#include "vehicles/ExtraVehicleTypes.h"
#include "vehicles/SimpleEngineSound.h"
#include "vehicles/SimpleVehicleController.h"

using namespace engine;

namespace
{
// Mono at 48000 samples a second, filled with a constant 0.5; 0.3 s makes 14400 samples.
std::shared_ptr<AudioClip> Blip(float seconds)
{
    return AudioClip::Create("blip", static_cast<int>(seconds * 48000.0f), 1, 48000, false,
                             [](std::span<float> d) { std::fill(d.begin(), d.end(), 0.5f); });
}

class SimpleEngineSoundTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        RegisterExtraVehicleTypes();
        h.NewScene();
        GameObject::Create("Ears")->AddComponent<AudioListener>();
    }
    // A parked controller whose fields the test sets, with the sound beside it.
    SimpleEngineSound* Make(bool withSources = true)
    {
        GameObject* go = GameObject::Create("Tractor");
        // Inactive while it is put together, so that the components come to life with their
        // sources and gear already set.
        go->SetActive(false);
        car = go->AddComponent<SimpleVehicleController>();
        sound = go->AddComponent<SimpleEngineSound>();
        if (withSources)
        {
            auto source = [&](const char* name)
            {
                auto* s = GameObject::Create(name, go->transform())->AddComponent<AudioSource>();
                // Otherwise isPlaying could be true before the sound code has played anything.
                s->playOnAwake = false;
                return s;
            };
            sound->engineSource = source("Engine");
            sound->transmissionSource = source("Transmission");
            sound->gearShiftSource = source("Clunk");
            sound->turboWhistleSource = source("Whistle");
            sound->flutterSource = source("Flutter");
            sound->flutterSource->clip = Blip(0.3f);
            sound->gearShiftClip = Blip(0.02f); // sounds only in the frame it was played
        }
        car->currentGear = 1;
        go->SetActive(true);
        return sound;
    }
    bool Clunked() { return sound->gearShiftSource->isPlaying(); }

    engine::testing::Harness h;
    SimpleVehicleController* car = nullptr;
    SimpleEngineSound* sound = nullptr;
};

TEST(SimpleEngineSoundRules, TargetEngineSpeed)
{
    // Off the throttle the idle speed of 800 plays no part: 0.5 x 4000 = 2000. In the third row
    // the throttle of 0.05 is ignored, which leaves 1.0 x 4000.
    const std::tuple<float, float, float> cases[] = {
        {1.0f, 0.75f, 3325.0f}, // low 1 (cap 4 km/h) at 3 km/h, full throttle
        {0.0f, 0.5f, 2000.0f},  // off the throttle: the gear's share of the top
        {0.05f, 1.0f, 4000.0f}, // a touch below the threshold counts as none
        {0.5f, 0.5f, 1975.0f},
    };
    for (const auto& [throttle, c, target] : cases)
        EXPECT_FLOAT_EQ(SimpleEngineSound::TargetRPM(throttle, c, 800.0f, 4000.0f), target);
}

TEST_F(SimpleEngineSoundTest, EngineSpeedSettlesOnTheTargetAndSetsPitches)
{
    Make();
    car->currentSpeed = 3.0f;
    car->inputThrottle = 1.0f;
    h.StepSeconds(5.0f);
    EXPECT_NEAR(sound->simulatedRPM, 3325.25f, 1.0f);
    // The transmission pitch is the place of the engine speed between 800 and 4000: (3325.25 -
    // 800) / 3200 is about 0.79.
    float t = (sound->simulatedRPM - 800.0f) / 3200.0f;
    EXPECT_NEAR(sound->transmissionSource->pitch, t, 1e-3f);
    EXPECT_FLOAT_EQ(sound->transmissionSource->volume, 0.75f);
    EXPECT_GE(sound->engineSource->pitch, sound->pitchMin);
    EXPECT_LE(sound->engineSource->pitch, sound->pitchMax);
    float before = sound->engineSource->pitch;
    car->inputThrottle = 0.0f;
    car->currentSpeed = 0.0f;
    h.StepSeconds(1.0f); // off the throttle it eases ten times slower
    EXPECT_GT(sound->simulatedRPM, 2000.0f);
    EXPECT_LT(sound->engineSource->pitch, before);
}

TEST_F(SimpleEngineSoundTest, ClunksOnTheFirstFrameHalfASecondApartAndNeverForReverse)
{
    Make();
    h.Step();
    EXPECT_TRUE(Clunked()); // the first frame counts as a change
    car->currentGear = 2;
    h.Step();
    EXPECT_FALSE(Clunked()); // inside the cooldown
    // Waits out the cooldown. The 0.02 s clip has long ended by then, so only a clunk played in
    // the next step can make isPlaying true.
    h.StepSeconds(0.6f);
    car->currentGear = 3;
    h.Step();
    EXPECT_TRUE(Clunked());
    h.StepSeconds(0.6f);
    car->isReverse = true; // same gear number
    h.Step();
    EXPECT_FALSE(Clunked());
    car->currentGear = 0;
    h.StepSeconds(0.6f);
    EXPECT_FALSE(Clunked());
}

TEST_F(SimpleEngineSoundTest, TurboBuildsWhistlesAndBlowsOffWhenTheThrottleLifts)
{
    Make();
    car->hasTurbo = true;
    car->inputThrottle = 1.0f;
    h.StepSeconds(0.5f);
    // Pressure rises by 1 a second at full throttle: about 0.5 here, and held at 1 once 1.5 s have
    // passed.
    EXPECT_NEAR(car->turboPressure, 0.5f, 0.03f);
    h.StepSeconds(1.0f);
    EXPECT_FLOAT_EQ(car->turboPressure, 1.0f);
    EXPECT_TRUE(sound->turboWhistleSource->isPlaying());
    EXPECT_FLOAT_EQ(sound->turboWhistleSource->volume, 0.5f);
    EXPECT_FLOAT_EQ(sound->turboWhistleSource->pitch, 1.6f);
    EXPECT_FALSE(sound->flutterSource->isPlaying());
    car->inputThrottle = 0.0f;
    h.Step();
    EXPECT_TRUE(sound->flutterSource->isPlaying());
    h.StepSeconds(1.0f);
    EXPECT_FLOAT_EQ(car->turboPressure, 0.0f);
}

TEST_F(SimpleEngineSoundTest, MissingSourcesAreNamedInTheLog)
{
    Make(false);
    // Set after Make has activated the object, yet in time for the check, which runs by the end of
    // the first frame. A clip without its source is what brings up the third message.
    sound->gearShiftClip = Blip(0.1f);
    h.Step();
    EXPECT_TRUE(h.LogContains("engineSource não atribuído!"));
    EXPECT_TRUE(h.LogContains("transmissionSource não atribuído!"));
    EXPECT_TRUE(h.LogContains("gearShiftClip atribuído, mas gearShiftSource está vazio!"));
    car->inputThrottle = 1.0f;
    h.StepSeconds(0.5f); // and it runs without them
    EXPECT_GT(sound->simulatedRPM, 800.0f);
}
} // namespace
