/*
 * Synthesises an engine tone straight into the audio buffer. Update turns the input into an engine
 * speed and publishes it with the settings through relaxed atomics. OnAudioFilterRead loads them
 * once per block and sums a sine and three harmonics. Start publishes a first set before it starts
 * the source.
 */
#include "vehicles/EngineSoundGenerator.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioModule.h"
#include "engine/audio/AudioSource.h"
#include "engine/math/Mathf.h"
#include "engine/runtime/Runtime.h"

using namespace engine;

void EngineSoundGenerator::Reflect(TypeInfo<EngineSoundGenerator>& type)
{
    type.Field("maxRPM", &EngineSoundGenerator::maxRPM)
        .Field("idleRPM", &EngineSoundGenerator::idleRPM)
        .Field("gain", &EngineSoundGenerator::gain)
        .Field("running", &EngineSoundGenerator::running)
        .Field("input", &EngineSoundGenerator::input)
        .Field("filter", &EngineSoundGenerator::filter);
}

float EngineSoundGenerator::ToneFrequency(float rpm, float idleRPM, float maxRPM)
{
    float span = maxRPM - idleRPM;
    // With idle 800 and max 7000, 3900 rpm gives t = 0.5 and so 240 Hz. A span of zero or less
    // skips the division and stays at 80 Hz.
    float t = span > 0.0f ? Mathf::Clamp01((rpm - idleRPM) / span) : 0.0f;
    return 80.0f + 320.0f * t;
}

void EngineSoundGenerator::Start()
{
    Runtime* rt = Runtime::Current();
    if (AudioModule* audio = rt ? rt->GetModule<AudioModule>() : nullptr)
        sampleRate = audio->outputSampleRate();
    currentRPM.store(idleRPM, std::memory_order_relaxed);
    Update();
    // The tone is written into the source's samples, so the source must be playing (it needs no clip).
    if (AudioSource* s = GetComponent<AudioSource>(); s && !s->isPlaying())
        s->Play();
}

void EngineSoundGenerator::Update()
{
    // The idle speed is the floor: an input of 0.05 asks for 350 rpm of 7000 and still gives 800.
    currentRPM.store(Mathf::Clamp(input * maxRPM, idleRPM, maxRPM), std::memory_order_relaxed);
    idle_.store(idleRPM, std::memory_order_relaxed);
    max_.store(maxRPM, std::memory_order_relaxed);
    gain_.store(gain, std::memory_order_relaxed);
    filter_.store(filter, std::memory_order_relaxed);
    running_.store(running, std::memory_order_relaxed);
}

void EngineSoundGenerator::OnAudioFilterRead(std::span<float> data, int channels)
{
    // A silent return leaves the block as it came and keeps the phase for the next start. The
    // channel test also guards the division below.
    if (!running_.load(std::memory_order_relaxed) || channels < 1 || sampleRate <= 0.0)
        return;
    constexpr double kTwoPi = 6.283185307179586;
    const double step = ToneFrequency(currentRPM.load(std::memory_order_relaxed), idle_.load(std::memory_order_relaxed),
                                      max_.load(std::memory_order_relaxed)) *
                        kTwoPi / sampleRate;
    const double g = gain_.load(std::memory_order_relaxed);
    const double h = filter_.load(std::memory_order_relaxed) * g;
    const std::size_t frames = data.size() / static_cast<std::size_t>(channels);
    for (std::size_t i = 0; i < frames; ++i)
    {
        // The phase carries over between blocks, so the wave joins up without a jump. Harmonics
        // are whole multiples of it, so taking off a full turn does not disturb them.
        phase += step;
        if (phase > kTwoPi)
            phase -= kTwoPi;
        double v = g * std::sin(phase) +
                   h * (0.5 * std::sin(2.0 * phase) + 0.25 * std::sin(3.0 * phase) + 0.1 * std::sin(4.0 * phase));
        // The default weights peak well above full scale; clip rather than wrap in the mixer.
        auto s = static_cast<float>(std::clamp(v, -1.0, 1.0));
        for (int c = 0; c < channels; ++c)
            data[i * static_cast<std::size_t>(channels) + static_cast<std::size_t>(c)] = s;
    }
}
