#pragma once
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/reflect/Asset.h"

namespace engine
{
/// Reads a streamed clip forward from where it stands; used by one voice on the audio thread.
class ClipStream
{
  public:
    virtual ~ClipStream() = default;
    /// Fills up to frames interleaved frames; returns how many it wrote (0 at the end).
    virtual int Read(float* out, int frames) = 0;
    virtual bool Rewind() = 0;
};

/// Sound data: decoded in memory as interleaved float samples at the clip's own rate (one or two
/// channels), or streamed from its file or generator while it plays.
class AudioClip : public Asset
{
  public:
    /// Fills interleaved samples; for a streamed clip it runs on the audio thread (touch only atomics).
    using ReadCallback = std::function<void(std::span<float> data)>;

    std::string name;

    /// A clip of lengthSamples frames; a non-streamed clip calls readCallback once, now, for all of it.
    static std::shared_ptr<AudioClip> Create(const std::string& name, int lengthSamples, int channels, int frequency,
                                             bool stream, ReadCallback readCallback);
    /// By extension (.wav, .mp3); null with a log line when missing or unreadable.
    static std::shared_ptr<AudioClip> LoadFile(const std::string& file);
    static std::shared_ptr<AudioClip> LoadWav(const std::string& file);
    /// Clips longer than kStreamSeconds stream unless `stream` says otherwise (0 no, 1 yes, -1 by length).
    static std::shared_ptr<AudioClip> LoadMp3(const std::string& file, int stream = -1);
    static constexpr float kStreamSeconds = 10.0f;
    /// A clip made in code, found by Resources::Load under a content path before any file of that name.
    static void RegisterGenerated(const std::string& path, std::function<std::shared_ptr<AudioClip>()> make);
    /// The generated clip for a path (made on each call); null when none is registered.
    static std::shared_ptr<AudioClip> MakeGenerated(const std::string& path);

    int samples() const { return samples_; } ///< frames per channel
    int channels() const { return channels_; }
    int frequency() const { return frequency_; }
    float length() const { return frequency_ > 0 ? static_cast<float>(samples_) / static_cast<float>(frequency_) : 0; }
    bool streaming() const { return static_cast<bool>(openStream_); }
    /// Interleaved samples of a decoded clip; empty when streamed.
    const std::vector<float>& data() const { return data_; }
    /// A fresh reader from the start; null for a decoded clip.
    std::unique_ptr<ClipStream> OpenStream() const { return openStream_ ? openStream_() : nullptr; }

  private:
    int samples_ = 0;
    int channels_ = 1;
    int frequency_ = 48000;
    std::vector<float> data_;
    std::function<std::unique_ptr<ClipStream>()> openStream_;
};
} // namespace engine
