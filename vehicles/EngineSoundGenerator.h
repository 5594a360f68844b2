#pragma once
#include <atomic>
#include <span>

#include "engine/audio/AudioFilter.h"

/// A synthesised engine tone on the object's audio source: a sine with three harmonics whose pitch follows
/// `input` (0..1 of `maxRPM`). The tone is made on the audio thread, which reads only the atomics below.
class EngineSoundGenerator : public engine::AudioFilter
{
    ENGINE_COMPONENT(EngineSoundGenerator, engine::AudioFilter)
  public:
    float maxRPM = 7000.0f;
    float idleRPM = 800.0f;
    float gain = 0.5f;
    std::atomic<float> currentRPM{0.0f};
    double sampleRate = 48000.0;
    double phase = 0.0; ///< audio thread only
    bool running = true;
    float input = 0.0f;
    float filter = 5.0f; ///< weight of the harmonics

    static void Reflect(engine::TypeInfo<EngineSoundGenerator>& type);

    /// 80 Hz at idle up to 400 Hz at maxRPM.
    static float ToneFrequency(float rpm, float idleRPM, float maxRPM);
    void OnAudioFilterRead(std::span<float> data, int channels) override;

  protected:
    void Start() override;
    void Update() override;

  private:
    // What the audio thread reads, published each frame.
    std::atomic<float> idle_{800.0f};
    std::atomic<float> max_{7000.0f};
    std::atomic<float> gain_{0.5f};
    std::atomic<float> filter_{5.0f};
    std::atomic<bool> running_{true};
};
