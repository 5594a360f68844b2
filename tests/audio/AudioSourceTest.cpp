/*
 * Checks what a playing AudioSource puts into the stereo mix and what it reports about its state.
 * The fixture opens a scene with one listener, and its tests place speakers, start them, step the
 * harness and pull frames with MixForTest. A change to a source is followed by a step before the
 * pull, while a filter's level needs none, as the filter reads it during the pull. The signals
 * have a known level, so the peak shows the gain applied. The last test leaves the fixture aside
 * and creates a module of its own.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>

#include "engine/audio/AudioFilter.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioModule.h"
#include "engine/audio/AudioSource.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/testing/Harness.h"

using namespace engine;

namespace
{
/// Writes a constant into the source's samples, as a generator does; the level is set from the main thread.
class ConstantTone : public AudioFilter
{
    ENGINE_COMPONENT(ConstantTone, AudioFilter)
  public:
    // Atomic, as the test thread sets it while the filter may run on the audio thread. Relaxed
    // order is enough, because no other data is handed over with it.
    std::atomic<float> level{0.25f};
    std::atomic<int> calls{0};
    void OnAudioFilterRead(std::span<float> data, int channels) override
    {
        EXPECT_EQ(channels, 2);
        // Adds instead of overwriting, so sound already in the buffer is kept. On silence the
        // result is the level itself.
        for (float& s : data)
            s += level.load(std::memory_order_relaxed);
        calls.fetch_add(1);
    }
};

std::shared_ptr<AudioClip> Sine(float hz, float seconds, int rate = 48000)
{
    int n = static_cast<int>(seconds * static_cast<float>(rate));
    return AudioClip::Create("sine", n, 1, rate, false,
                             [hz, rate](std::span<float> d)
                             {
                                 for (std::size_t i = 0; i < d.size(); ++i)
                                     d[i] = std::sin(2.0f * Mathf::PI * hz * static_cast<float>(i) /
                                                     static_cast<float>(rate));
                             });
}

// Values alternate left and right, so the walk starts at channel (0 left, 1 right) and takes steps
// of two. A 440 Hz tone at 48000 Hz has about 109 samples per cycle, so some sample falls within
// 0.0005 of the crest and a full-level tone gives nearly 1.
float Peak(const std::vector<float>& mix, int channel)
{
    float p = 0.0f;
    for (std::size_t i = static_cast<std::size_t>(channel); i < mix.size(); i += 2)
        p = std::max(p, std::fabs(mix[i]));
    return p;
}

class AudioSourceTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        h.NewScene();
        audio = h.runtime().GetModule<AudioModule>();
        ASSERT_NE(audio, nullptr);
        ears = GameObject::Create("Ears");
        ears->AddComponent<AudioListener>();
    }
    AudioSource* Source(Vector3 at, std::shared_ptr<AudioClip> clip)
    {
        auto* go = GameObject::Create("Speaker");
        go->transform()->SetPosition(at);
        auto* s = go->AddComponent<AudioSource>();
        s->playOnAwake = false;
        s->clip = std::move(clip);
        return s;
    }

    engine::testing::Harness h;
    AudioModule* audio = nullptr;
    GameObject* ears = nullptr;
};
} // namespace

TEST_F(AudioSourceTest, DistantToneArrivesAttenuatedByItsRolloff)
{
    struct Case
    {
        const char* name;
        AudioRolloffMode mode;
        float blend, distance, minD, maxD, want;
    };
    // Logarithmic gain is min / distance: 1 / 10 = 0.1. Inside min it stays 1, and past max the
    // distance is held there: 2 / 20 = 0.1. Linear gain is (max - distance) / (max - min): (20 -
    // 10) / (20 - 1) = 10 / 19. A blend of 0.5 averages the full and the attenuated level: 0.5 +
    // 0.5 * 0.1 = 0.55.
    const Case cases[] = {
        {"logarithmic at 10 m", AudioRolloffMode::Logarithmic, 1, 10, 1, 500, 0.1f},
        {"logarithmic inside min", AudioRolloffMode::Logarithmic, 1, 0.5f, 1, 500, 1.0f},
        {"logarithmic held past max", AudioRolloffMode::Logarithmic, 1, 40, 2, 20, 0.1f},
        {"linear at 10 m", AudioRolloffMode::Linear, 1, 10, 1, 20, 10.0f / 19.0f},
        {"linear past max", AudioRolloffMode::Linear, 1, 30, 1, 20, 0.0f},
        {"half 3-D", AudioRolloffMode::Logarithmic, 0.5f, 10, 1, 500, 0.55f},
        {"plain stereo ignores distance", AudioRolloffMode::Logarithmic, 0, 10, 1, 500, 1.0f},
    };
    auto clip = Sine(440, 0.5f);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        AudioSource* s = Source({0, 0, c.distance}, clip); // straight ahead: both ears alike
        s->spatialBlend = c.blend;
        s->rolloffMode = c.mode;
        s->minDistance = c.minD;
        s->maxDistance = c.maxD;
        s->Play();
        h.Step(1);
        auto mix = audio->MixForTest(4800);
        EXPECT_NEAR(Peak(mix, 0), c.want, 2e-3f);
        EXPECT_NEAR(Peak(mix, 1), c.want, 2e-3f);
        // Without this, the old speaker could still sound in the next case's mix.
        Destroy(s->gameObject());
        h.Step(1);
    }
}

TEST_F(AudioSourceTest, SourceToTheRightIsLouderOnTheRight)
{
    AudioSource* s = Source({5, 0, 0}, Sine(440, 0.5f));
    s->spatialBlend = 1.0f;
    // The distance equals min, so nothing is lost to rolloff and only the panning between the ears
    // is measured.
    s->minDistance = 5.0f;
    s->Play();
    h.Step(1);
    auto mix = audio->MixForTest(4800);
    EXPECT_NEAR(Peak(mix, 1), 1.0f, 2e-3f);
    EXPECT_NEAR(Peak(mix, 0), 0.0f, 1e-6f);
}

TEST_F(AudioSourceTest, PlayStateAnswersAtOnceAndEndsWithTheClip)
{
    AudioSource* s = Source({}, Sine(440, 0.25f));
    EXPECT_FALSE(s->isPlaying());
    s->Play();
    EXPECT_TRUE(s->isPlaying());
    s->Stop();
    EXPECT_FALSE(s->isPlaying());
    s->Play();
    h.Step(10); // 1/6 s of a 1/4 s clip
    EXPECT_TRUE(s->isPlaying());
    EXPECT_GT(s->time(), 0.1f);
    s->Pause();
    EXPECT_FALSE(s->isPlaying());
    s->UnPause();
    // With the first ten steps this makes 1/3 s, past the clip's 1/4 s, so it ends by itself.
    h.Step(10);
    EXPECT_FALSE(s->isPlaying());

    s->loop = true;
    s->Play();
    // One second is four rounds of the clip, so the time must have wrapped.
    h.Step(60);
    EXPECT_TRUE(s->isPlaying());
    EXPECT_LT(s->time(), 0.25f);

    s->gameObject()->SetActive(false);
    EXPECT_FALSE(s->isPlaying()) << "a disabled source stops";
}

TEST_F(AudioSourceTest, MixFollowsStopPauseMuteGroupAndOneShots)
{
    auto clip = Sine(440, 1.0f);
    AudioSource* s = Source({}, clip);
    s->Play();
    h.Step(1);
    EXPECT_NEAR(Peak(audio->MixForTest(960), 0), 1.0f, 2e-3f);

    s->mute = true;
    h.Step(1);
    EXPECT_EQ(Peak(audio->MixForTest(960), 0), 0.0f);
    s->mute = false;

    auto group = std::make_shared<AudioMixerGroup>();
    group->volume = 0.5f;
    auto master = std::make_shared<AudioMixerGroup>();
    master->volume = 0.5f;
    group->parent = master;
    s->outputAudioMixerGroup = group;
    h.Step(1);
    // Volumes multiply up the chain of groups: 0.5 * 0.5 = 0.25.
    EXPECT_NEAR(Peak(audio->MixForTest(960), 0), 0.25f, 2e-3f);
    s->outputAudioMixerGroup = nullptr;

    s->Pause();
    h.Step(1);
    EXPECT_EQ(Peak(audio->MixForTest(960), 0), 0.0f);
    s->UnPause();
    // Ends the clip first, so that only the one-shot is left to be heard.
    s->Stop();
    s->PlayOneShot(clip, 0.5f);
    EXPECT_TRUE(s->isPlaying());
    h.Step(1);
    EXPECT_NEAR(Peak(audio->MixForTest(960), 0), 0.5f, 2e-3f);
    s->Stop();
    h.Step(1);
    EXPECT_EQ(Peak(audio->MixForTest(960), 0), 0.0f);
}

TEST_F(AudioSourceTest, FilterSamplesReachTheMixAndStopWithTheFilter)
{
    AudioSource* s = Source({0, 0, 10}, nullptr);
    s->spatialBlend = 1.0f; // the filter's output is attenuated like the source
    auto* tone = s->gameObject()->AddComponent<ConstantTone>();
    s->Play(); // no clip: the filter generates
    h.Step(1);
    auto mix = audio->MixForTest(512);
    EXPECT_GT(tone->calls.load(), 0);
    // The level 0.25 times the rolloff gain 1 / 10 gives 0.025.
    EXPECT_NEAR(mix[0], 0.025f, 1e-6f);
    EXPECT_NEAR(mix[511 * 2 + 1], 0.025f, 1e-6f);

    tone->level = 0.5f;
    mix = audio->MixForTest(64);
    EXPECT_NEAR(mix[0], 0.05f, 1e-6f);

    Destroy(tone);
    h.Step(1);
    mix = audio->MixForTest(64);
    EXPECT_EQ(mix[0], 0.0f);
}

TEST_F(AudioSourceTest, NothingIsHeardWithoutAListener)
{
    AudioSource* s = Source({}, Sine(440, 0.5f));
    Destroy(ears);
    // Lets the destruction take effect before the source starts.
    h.Step(1);
    s->Play();
    h.Step(1);
    EXPECT_EQ(Peak(audio->MixForTest(960), 0), 0.0f);
    EXPECT_TRUE(h.LogContains("no AudioListener"));
}

TEST(AudioModule, SdlDeviceMixesOnItsOwnThread)
{
    // ctest runs with SDL's dummy audio driver, which still pulls the callback on a thread.
    AudioModule module(false);
    if (!module.hasDevice())
        GTEST_SKIP() << "no SDL audio driver here";
    EXPECT_EQ(module.outputSampleRate(), 48000);
    auto mix = module.MixForTest(256); // locks the device around the pull
    EXPECT_EQ(mix.size(), 512u);
}
