// Sound costs: one mixer buffer while the radio streams a song and twenty engine loops play.
#include <benchmark/benchmark.h>

#include <cmath>
#include <filesystem>
#include <fstream>

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioModule.h"
#include "engine/audio/AudioSource.h"
#include "engine/testing/Harness.h"
#include "tests/support/LocalHttpServer.h"

namespace
{
using namespace engine;

std::shared_ptr<AudioClip> EngineLoop(float hz)
{
    return AudioClip::Create("loop", 24000, 1, 48000, false,
                             [hz](std::span<float> d)
                             {
                                 for (std::size_t i = 0; i < d.size(); ++i)
                                     d[i] = 0.3f * std::sin(2.0f * Mathf::PI * hz * static_cast<float>(i) / 48000.0f);
                             });
}

void BM_MixBufferWhileRadioStreams(benchmark::State& state)
{
    engine::testing::Harness h;
    h.NewScene();
    GameObject::Create("Ears")->AddComponent<AudioListener>();
    // A song long enough to stream from its file, as the radio plays a cached download.
    std::string song = h.dataDir() + "/music_0.mp3";
    std::ofstream(song, std::ios::binary) << testsupport::SilentMp3(240.0f);
    auto clip = AudioClip::LoadMp3(song);
    if (!clip || !clip->streaming())
    {
        state.SkipWithError("the song did not load as a stream");
        return;
    }
    auto* radio = GameObject::Create("Radio")->AddComponent<AudioSource>();
    radio->playOnAwake = false;
    radio->clip = clip;
    radio->loop = true; // the timing runs far past the song's end
    radio->Play();
    const int vehicles = static_cast<int>(state.range(0));
    for (int i = 0; i < vehicles; ++i)
    {
        GameObject* go = GameObject::Create("Vehicle");
        go->transform()->SetPosition({static_cast<float>(i) * 4.0f, 0.0f, 10.0f});
        auto* s = go->AddComponent<AudioSource>();
        s->playOnAwake = false;
        s->loop = true;
        s->spatialBlend = 1.0f;
        s->pitch = 0.8f + 0.05f * static_cast<float>(i % 10);
        s->clip = EngineLoop(60.0f + static_cast<float>(i));
        s->Play();
    }
    h.Step();
    auto* audio = h.runtime().GetModule<AudioModule>();
    for (auto _ : state)
        benchmark::DoNotOptimize(audio->MixForTest(1024));
    state.SetLabel("1024 frames = 21.3 ms of sound");
}
BENCHMARK(BM_MixBufferWhileRadioStreams)->Arg(0)->Arg(20)->Unit(benchmark::kMicrosecond);
} // namespace

BENCHMARK_MAIN();
