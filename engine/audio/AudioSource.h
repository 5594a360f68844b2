#pragma once
#include <memory>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/reflect/TypeInfo.h"
#include "engine/scene/Component.h"

namespace engine
{
enum class AudioRolloffMode
{
    Logarithmic, ///< minDistance / distance, held from maxDistance on
    Linear       ///< falls in a line from 1 at minDistance to 0 at maxDistance
};
template <> struct EnumTraits<AudioRolloffMode>
{
    static constexpr bool kDefined = true;
    static constexpr bool kSaveAsNumber = false;
    static constexpr std::pair<AudioRolloffMode, const char*> kEntries[] = {
        {AudioRolloffMode::Logarithmic, "Logarithmic"}, {AudioRolloffMode::Linear, "Linear"}};
};

/// Gain of a 3-D source at a distance, by its rolloff mode.
float AudioRolloffGain(AudioRolloffMode mode, float distance, float minDistance, float maxDistance);

/// Plays clips at this object's position. Play, Stop and Pause answer at once on the main thread; the
/// mixer follows at the end of the frame.
class AudioSource : public Behaviour
{
    ENGINE_COMPONENT(AudioSource, Behaviour)
  public:
    std::shared_ptr<AudioClip> clip;
    bool playOnAwake = true;
    bool loop = false;
    bool mute = false;
    float volume = 1.0f;
    float pitch = 1.0f;
    float spatialBlend = 0.0f; ///< 0 plain stereo, 1 fully 3-D
    float minDistance = 1.0f;
    float maxDistance = 500.0f;
    AudioRolloffMode rolloffMode = AudioRolloffMode::Logarithmic;
    std::shared_ptr<AudioMixerGroup> outputAudioMixerGroup;

    static void Reflect(TypeInfo<AudioSource>& type);

    void Play();
    void Stop();
    void Pause();
    void UnPause();
    void PlayOneShot(const std::shared_ptr<AudioClip>& oneShot, float volumeScale = 1.0f);
    /// True from Play until Stop or the end of a clip that does not loop (false while paused), and while a
    /// one-shot sounds.
    bool isPlaying() const;
    /// Seconds into the clip.
    float time() const { return time_; }
    void SetTime(float seconds);

    // Mixer side, called by the audio module each frame.
    struct Command
    {
        enum class Kind
        {
            Play,
            OneShot,
            Stop,
            Seek
        };
        Kind kind = Kind::Play;
        std::shared_ptr<const AudioClip> clip;
        std::shared_ptr<ClipStream> stream;
        float volumeScale = 1.0f;
        double startFrame = 0.0;
    };
    std::vector<Command> TakeCommands();
    /// Moves the main-thread clock on by the frame's seconds.
    void AdvanceClock(float seconds);
    bool paused() const { return paused_; }
    bool mainPlaying() const { return playing_; }

  protected:
    void OnEnable() override;
    void OnDisable() override;

  private:
    bool playing_ = false;
    bool paused_ = false;
    bool justStarted_ = false;
    float time_ = 0.0f;
    float oneShotLeft_ = 0.0f;
    std::vector<Command> commands_;
};
} // namespace engine
