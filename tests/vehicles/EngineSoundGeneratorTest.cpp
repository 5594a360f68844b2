/*
 * Listens to the generated engine tone through the mixer. The fixture gives a pump a source and a
 * generator; the tests set the generator's fields, step a frame so that they take effect, and then
 * mix a block of samples to examine. With filter at 0 the tone is a plain sine, so its upward zero
 * crossings in one second equal its frequency.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioModule.h"
#include "engine/audio/AudioSource.h"
#include "engine/testing/Harness.h"
#include "vehicles/EngineSoundGenerator.h"

using namespace engine;

namespace
{
// Upward zero crossings of channel 0 in an interleaved stereo buffer.
int Rises(const std::vector<float>& stereo)
{
    int n = 0;
    // Starting at 2 leaves a previous frame to compare with and lets an empty buffer return 0. A
    // crossing at the edge of the block can go uncounted, hence the tolerance of 1 in the tests.
    for (std::size_t i = 2; i < stereo.size(); i += 2)
        n += stereo[i - 2] < 0.0f && stereo[i] >= 0.0f ? 1 : 0;
    return n;
}

class EngineSoundGeneratorTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        h.NewScene();
        GameObject::Create("Ears")->AddComponent<AudioListener>();
        GameObject* pump = GameObject::Create("Pump");
        // Off, so sound is heard only if the generator starts the source.
        pump->AddComponent<AudioSource>()->playOnAwake = false;
        tone = pump->AddComponent<EngineSoundGenerator>();
        tone->filter = 0.0f; // a plain sine: its crossings give the pitch
        h.Step(2);           // the generator starts its own source
    }
    engine::testing::Harness h;
    EngineSoundGenerator* tone = nullptr;
};

// The pitch is linear between the ends: 3900 is half way from 800 to 7000, which gives 80 + 320 /
// 2 = 240 Hz. Outside them it is clamped.
TEST(EngineSoundGeneratorRules, PitchRunsFrom80HzAtIdleTo400HzAtTheTop)
{
    const std::pair<float, float> cases[] = {{800, 80}, {7000, 400}, {3900, 240}, {0, 80}, {9000, 400}};
    for (const auto& [rpm, hz] : cases)
        EXPECT_FLOAT_EQ(EngineSoundGenerator::ToneFrequency(rpm, 800, 7000), hz) << rpm;
}

TEST_F(EngineSoundGeneratorTest, TheMixerHearsTheToneFollowTheInput)
{
    auto* audio = h.runtime().GetModule<AudioModule>();
    EXPECT_EQ(tone->sampleRate, audio->outputSampleRate());
    EXPECT_FLOAT_EQ(tone->currentRPM.load(), 800.0f);
    // kOutputRate frames make one second of sound, so the count reads directly as Hz.
    int idle = Rises(audio->MixForTest(AudioModule::kOutputRate));
    EXPECT_NEAR(idle, 80, 1);
    tone->input = 1.0f;
    h.Step();
    EXPECT_FLOAT_EQ(tone->currentRPM.load(), 7000.0f);
    int top = Rises(audio->MixForTest(AudioModule::kOutputRate));
    EXPECT_NEAR(top, 400, 1);
}

TEST_F(EngineSoundGeneratorTest, DefaultWeightsClipAtFullScaleAndStoppedMeansSilence)
{
    auto* audio = h.runtime().GetModule<AudioModule>();
    tone->filter = 5.0f;
    h.Step();
    auto mix = audio->MixForTest(4800);
    float peak = 0.0f;
    for (float s : mix)
        peak = std::max(peak, std::fabs(s));
    EXPECT_LE(peak, 1.0f);
    EXPECT_GT(peak, 0.9f);
    tone->running = false;
    h.Step();
    mix = audio->MixForTest(4800);
    // Silence means exact zeros; ASSERT ends the test at the first other sample instead of
    // reporting thousands.
    for (float s : mix)
        ASSERT_EQ(s, 0.0f);
}
} // namespace
