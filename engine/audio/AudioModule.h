#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/audio/SoundMixer.h"
#include "engine/runtime/RuntimeModule.h"

namespace engine
{
class Runtime;
class AudioSource;
class AudioListener;

/// Owns the sound device and the mixer. Each frame, after LateUpdate, it turns the enabled sources into
/// a mix frame for the audio thread. Headless it has a null device: nothing plays until a test pulls.
class AudioModule : public RuntimeModule
{
  public:
    static constexpr int kOutputRate = 48000;

    explicit AudioModule(bool headless);
    ~AudioModule() override;

    int outputSampleRate() const { return mixer_.outputRate(); }
    bool hasDevice() const { return device_ != 0; }
    /// Mixes frames stereo frames now and returns them interleaved (the null device's output).
    std::vector<float> MixForTest(int frames);

    // Called by the components.
    void Register(AudioSource* source);
    void Unregister(AudioSource* source);
    void Register(AudioListener* listener);
    void Unregister(AudioListener* listener);

    void AfterLateUpdate() override;
    void SceneUnloading() override;

  private:
    MixFrame BuildFrame();

    SoundMixer mixer_;
    std::uint32_t device_ = 0;
    bool sdlOwned_ = false;
    std::vector<AudioSource*> sources_;
    std::vector<AudioListener*> listeners_;
    bool warnedNoListener_ = false;
};

/// Registers the audio component types and clip loaders, and adds the module.
void RegisterAudioTypes();
void InstallAudioModule(Runtime& runtime, bool headless);
} // namespace engine
