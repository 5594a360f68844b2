#pragma once
#include <atomic>
#include <memory>
#include <span>

#include "engine/scene/Component.h"

namespace engine
{
class AudioFilter;

/// The audio thread's handle on a filter; detaching waits for a running call, so a destroyed filter is
/// never called.
class AudioFilterSlot
{
  public:
    explicit AudioFilterSlot(AudioFilter* filter) : target_(filter) {}
    void Run(std::span<float> data, int channels);
    void Detach();

  private:
    std::atomic<AudioFilter*> target_;
    std::atomic<bool> busy_{false};
};

/// A sample filter or generator on an object with an AudioSource: while the source plays, the mixer
/// hands it the source's interleaved samples (stereo, before distance and panning) to change in place.
/// OnAudioFilterRead runs on the audio thread: it may touch only atomics and its own buffers.
class AudioFilter : public Behaviour
{
    ENGINE_COMPONENT(AudioFilter, Behaviour)
  public:
    AudioFilter() : slot_(std::make_shared<AudioFilterSlot>(this)) {}
    ~AudioFilter() override { slot_->Detach(); }

    virtual void OnAudioFilterRead(std::span<float> data, int channels) = 0;
    const std::shared_ptr<AudioFilterSlot>& slot() const { return slot_; }

  private:
    std::shared_ptr<AudioFilterSlot> slot_;
};
} // namespace engine
