/*
 * Synthesises the vehicle sounds in code instead of loading recordings. RegisterEngineClips ties
 * each sound path to a small function that builds its clip through Hum, Thud or Hiss; these size
 * the clip from the wanted seconds and hand over a callback that computes the samples. All
 * randomness comes from Noise, created afresh inside each callback.
 */
#include "vehicles/EngineClips.h"

#include <cmath>
#include <cstdint>
#include <string>

#include "engine/audio/AudioClip.h"

using engine::AudioClip;

namespace
{
constexpr int kRate = 22050;
constexpr double kTwoPi = 6.283185307179586;

// A repeatable noise source, so every run makes the same clips.
struct Noise
{
    std::uint32_t state = 12345;
    float Next()
    {
        // Unsigned overflow wraps by definition, which the generator relies on. The top 24 bits
        // fit a float exactly and are scaled to the range from -1 up to, but not including, 1.
        state = state * 1664525u + 1013904223u;
        return static_cast<float>(state >> 8) / static_cast<float>(1u << 24) * 2.0f - 1.0f;
    }
};

/// A loop of whole cycles of base Hz (so it repeats without a click) with harmonics and a little noise.
std::shared_ptr<AudioClip> Hum(const std::string& name, double base, double seconds, float noise)
{
    // For the tone to loop, base * seconds must be a whole number: 40 Hz over 1 s is 40 cycles in
    // 22050 samples.
    int n = static_cast<int>(seconds * kRate);
    return AudioClip::Create(name, n, 1, kRate, false,
                             [=](std::span<float> d)
                             {
                                 Noise rng;
                                 for (std::size_t i = 0; i < d.size(); ++i)
                                 {
                                     double t = static_cast<double>(i) / kRate;
                                     double p = kTwoPi * base * t;
                                     // The weights add up to 1, so the tone stays within 0.6 and
                                     // leaves room for the noise. The fifth harmonic must stay
                                     // under half the sample rate: for a base of 1800 Hz it is
                                     // 9000, below 11025.
                                     double v = 0.5 * std::sin(p) + 0.25 * std::sin(2 * p) + 0.15 * std::sin(3 * p) +
                                                0.1 * std::sin(5 * p);
                                     d[i] = static_cast<float>(0.6 * v) + noise * rng.Next();
                                 }
                             });
}

/// A short hit: decaying noise over a low thump.
std::shared_ptr<AudioClip> Thud(const std::string& name, double seconds, double low, float noise, float gain)
{
    int n = static_cast<int>(seconds * kRate);
    return AudioClip::Create(name, n, 1, kRate, false,
                             [=](std::span<float> d)
                             {
                                 Noise rng;
                                 for (std::size_t i = 0; i < d.size(); ++i)
                                 {
                                     double t = static_cast<double>(i) / kRate;
                                     // The decay time is a quarter of the length, so the level is
                                     // down to exp(-4), about 2 percent, when the clip ends, and
                                     // stopping there makes no marked jump.
                                     double env = std::exp(-t / (seconds * 0.25));
                                     double v = std::sin(kTwoPi * low * t) + noise * rng.Next();
                                     d[i] = static_cast<float>(gain * env * v);
                                 }
                             });
}

// Softened noise, either fading out as a single burst or held at one level.
std::shared_ptr<AudioClip> Hiss(const std::string& name, double seconds, float gain, bool fade)
{
    int n = static_cast<int>(seconds * kRate);
    return AudioClip::Create(name, n, 1, kRate, false,
                             [=](std::span<float> d)
                             {
                                 Noise rng;
                                 float last = 0.0f;
                                 for (std::size_t i = 0; i < d.size(); ++i)
                                 {
                                     double t = static_cast<double>(i) / kRate;
                                     // The weights 0.7 and 0.3 add up to 1, so the running value
                                     // stays within the noise's own range.
                                     last = 0.7f * last + 0.3f * rng.Next(); // softened noise
                                     // With fade on, the level ends near exp(-1 / 0.35), about 6
                                     // percent.
                                     double env = fade ? std::exp(-t / (seconds * 0.35)) : 1.0;
                                     d[i] = static_cast<float>(gain * env) * last;
                                 }
                             });
}
} // namespace

void RegisterEngineClips()
{
    AudioClip::RegisterGenerated("sounds/engine/diesel", [] { return Hum("diesel", 40.0, 1.0, 0.04f); });
    AudioClip::RegisterGenerated("sounds/engine/petrol", [] { return Hum("petrol", 90.0, 1.0, 0.02f); });
    AudioClip::RegisterGenerated("sounds/engine/whine", [] { return Hum("whine", 420.0, 1.0, 0.0f); });
    AudioClip::RegisterGenerated("sounds/engine/turbo_whistle", [] { return Hum("turbo_whistle", 1800.0, 1.0, 0.0f); });
    AudioClip::RegisterGenerated("sounds/engine/blowoff", [] { return Hiss("blowoff", 0.45, 0.6f, true); });
    AudioClip::RegisterGenerated("sounds/engine/clunk", [] { return Thud("clunk", 0.15, 70.0, 0.4f, 0.7f); });
    AudioClip::RegisterGenerated("sounds/engine/shift_up", [] { return Thud("shift_up", 0.12, 110.0, 0.3f, 0.5f); });
    AudioClip::RegisterGenerated("sounds/engine/shift_down", [] { return Thud("shift_down", 0.12, 80.0, 0.3f, 0.5f); });
    AudioClip::RegisterGenerated("sounds/wind", [] { return Hiss("wind", 2.0, 0.5f, false); });
    // Heavier impacts are longer, lower and louder: 0.2 s at 120 Hz for light, 0.5 s at 60 Hz for
    // heavy.
    AudioClip::RegisterGenerated("sounds/impact/light", [] { return Thud("impact_light", 0.2, 120.0, 0.5f, 0.4f); });
    AudioClip::RegisterGenerated("sounds/impact/medium", [] { return Thud("impact_medium", 0.3, 90.0, 0.6f, 0.6f); });
    AudioClip::RegisterGenerated("sounds/impact/heavy", [] { return Thud("impact_heavy", 0.5, 60.0, 0.8f, 0.9f); });
    AudioClip::RegisterGenerated("sounds/impact/scrape", [] { return Hiss("scrape", 1.0, 0.4f, false); });
}
