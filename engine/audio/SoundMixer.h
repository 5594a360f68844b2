#pragma once
#include <cstdint>
#include <memory>
#include <mutex>
#include <span>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioFilter.h"
#include "engine/audio/AudioSource.h"

namespace engine
{
/// What the mixer needs of one source this frame; made on the main thread.
struct SourceMix
{
    std::uint64_t id = 0;
    float gainLeft = 1.0f; ///< volume, group, distance and pan
    float gainRight = 1.0f;
    float volume = 1.0f; ///< before distance: what filters see
    float pitch = 1.0f;
    bool loop = false;
    bool playing = false; ///< filters run while the source plays, with or without a clip
    bool paused = false;
    std::vector<std::shared_ptr<AudioFilterSlot>> filters;
};

/// One frame's hand-over from the main thread to the audio thread.
struct MixFrame
{
    std::vector<SourceMix> sources;
    std::vector<std::pair<std::uint64_t, AudioSource::Command>> commands;
};

/// Mixes voices into float stereo on the audio thread. The main thread publishes a frame under a short
/// lock; the audio thread takes it at the start of a buffer and never waits on game code.
class SoundMixer
{
  public:
    explicit SoundMixer(int outputRate) : outputRate_(outputRate) {}

    /// Main thread. Commands pile up until the audio thread takes them; source states are replaced.
    void Publish(MixFrame& frame);
    /// Audio thread: writes frames stereo frames into out (overwrites).
    void Mix(float* out, int frames);
    int outputRate() const { return outputRate_; }

  private:
    struct Voice
    {
        std::uint64_t source = 0;
        bool oneShot = false;
        float volumeScale = 1.0f;
        std::shared_ptr<const AudioClip> clip;
        std::shared_ptr<ClipStream> stream;
        double position = 0.0;       // frames into the clip (decoded) or into the stream block
        std::vector<float> block;    // streamed frames, interleaved
        std::int64_t blockStart = 0; // stream frame at block[0]
        std::int64_t blockFrames = 0;
        bool ended = false;
    };
    void Apply(const std::pair<std::uint64_t, AudioSource::Command>& command);
    bool Fetch(Voice& v, std::int64_t frame, bool loop, float& left, float& right);
    void Render(Voice& v, const SourceMix& s, float* out, int frames);

    int outputRate_;
    std::mutex lock_;
    MixFrame pending_;
    bool fresh_ = false;
    // Audio thread only.
    std::vector<SourceMix> sources_;
    std::vector<std::pair<std::uint64_t, AudioSource::Command>> commands_;
    std::vector<Voice> voices_;
    std::vector<float> scratch_;
};
} // namespace engine
