/*
 * Makes clips from WAV and MP3 files and from callbacks in code, either decoded whole into data_
 * or left to be streamed. A streamed clip keeps no samples, only openStream_, a factory that
 * builds a new CallbackStream or Mp3Stream on each call, so readers do not share a position. Both
 * ways of loading an MP3 go through OpenMp3 and Mp3Stream; the decoded one reads the stream to its
 * end at load. Generated clips sit in a process-wide table of factories behind a mutex. Failures
 * to load or create are logged and give null.
 */
#include "engine/audio/AudioClip.h"

#include <SDL.h>
#include <mpg123.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <map>
#include <mutex>

#include "engine/runtime/Log.h"

namespace engine
{
namespace
{
// Generated clips that stream call their callback for each block, on the audio thread.
class CallbackStream : public ClipStream
{
  public:
    CallbackStream(AudioClip::ReadCallback fn, int channels) : fn_(std::move(fn)), channels_(channels) {}
    int Read(float* out, int frames) override
    {
        // The block is cleared first, so samples the callback leaves untouched are silent. Read
        // reports the full count every time, so such a stream has no end of its own.
        std::fill(out, out + static_cast<std::ptrdiff_t>(frames) * channels_, 0.0f);
        fn_(std::span<float>(out, static_cast<std::size_t>(frames) * static_cast<std::size_t>(channels_)));
        return frames;
    }
    bool Rewind() override { return true; }

  private:
    AudioClip::ReadCallback fn_;
    int channels_;
};

void InitMpg123()
{
    // The static initialiser runs once, even if several threads open clips together.
    static const bool ok = []
    {
#if MPG123_API_VERSION < 46
        return mpg123_init() == MPG123_OK;
#else
        return true; // newer libraries need no global set-up
#endif
    }();
    (void)ok;
}

struct Mp3Handle
{
    mpg123_handle* mh = nullptr;
    long rate = 0;
    int channels = 0;
    // Frees the decoder on the early returns of OpenMp3 as well as when a stream ends. The handle
    // must have one owner: a copy of this struct would free it twice.
    ~Mp3Handle()
    {
        if (mh)
        {
            mpg123_close(mh);
            mpg123_delete(mh);
        }
    }
};

// Opens the file and fixes the output to float at the file's own rate; null with a log line on failure.
std::unique_ptr<Mp3Handle> OpenMp3(const std::string& file)
{
    InitMpg123();
    auto h = std::make_unique<Mp3Handle>();
    int err = MPG123_OK;
    h->mh = mpg123_new(nullptr, &err);
    if (!h->mh)
    {
        Log::Warning("Audio: " + file + ": " + mpg123_plain_strerror(err));
        return nullptr;
    }
    mpg123_param(h->mh, MPG123_ADD_FLAGS, MPG123_QUIET | MPG123_FORCE_FLOAT, 0.0);
    int enc = 0;
    // The order matters: getformat needs an open file, and it fills rate and channels before they
    // are tested.
    if (mpg123_open(h->mh, file.c_str()) != MPG123_OK ||
        mpg123_getformat(h->mh, &h->rate, &h->channels, &enc) != MPG123_OK || h->rate <= 0 || h->channels < 1 ||
        h->channels > 2)
    {
        Log::Warning("Audio: " + file + ": not a readable MP3 (" + mpg123_strerror(h->mh) + ")");
        return nullptr;
    }
    // Clears the accepted output formats, so the one set next is the only one the decoder can
    // choose.
    mpg123_format_none(h->mh);
    if (mpg123_format(h->mh, h->rate, h->channels, MPG123_ENC_FLOAT_32) != MPG123_OK)
    {
        Log::Warning("Audio: " + file + ": float output refused");
        return nullptr;
    }
    return h;
}

class Mp3Stream : public ClipStream
{
  public:
    explicit Mp3Stream(std::unique_ptr<Mp3Handle> h) : h_(std::move(h)) {}
    int Read(float* out, int frames) override
    {
        std::size_t want = static_cast<std::size_t>(frames) * static_cast<std::size_t>(h_->channels) * sizeof(float);
        std::size_t done = 0;
        auto* bytes = reinterpret_cast<unsigned char*>(out);
        while (done < want)
        {
            std::size_t got = 0;
            int r = mpg123_read(h_->mh, bytes + done, want - done, &got);
            // Counted before the result is looked at, because the last read can hand over bytes
            // together with its end status. A new-format result is only a notice, so reading goes
            // on.
            done += got;
            if (r == MPG123_NEW_FORMAT)
                continue;
            if (r != MPG123_OK || got == 0)
                break;
        }
        // Bytes back to whole frames: 32768 bytes of stereo float are 32768 / (4 * 2) = 4096.
        return static_cast<int>(done / (sizeof(float) * static_cast<std::size_t>(h_->channels)));
    }
    bool Rewind() override { return mpg123_seek(h_->mh, 0, SEEK_SET) >= 0; }

  private:
    std::unique_ptr<Mp3Handle> h_;
};
} // namespace

namespace
{
// A local static exists from its first use, so clips can be registered even from another file's
// static initialisers.
std::mutex& GeneratedLock()
{
    static std::mutex m;
    return m;
}
std::map<std::string, std::function<std::shared_ptr<AudioClip>()>>& Generated()
{
    static std::map<std::string, std::function<std::shared_ptr<AudioClip>()>> g;
    return g;
}
} // namespace

void AudioClip::RegisterGenerated(const std::string& path, std::function<std::shared_ptr<AudioClip>()> make)
{
    std::lock_guard<std::mutex> lock(GeneratedLock());
    // Registering a path again replaces the earlier factory.
    Generated()[path] = std::move(make);
}

std::shared_ptr<AudioClip> AudioClip::MakeGenerated(const std::string& path)
{
    std::function<std::shared_ptr<AudioClip>()> make;
    {
        std::lock_guard<std::mutex> lock(GeneratedLock());
        auto it = Generated().find(path);
        if (it == Generated().end())
            return nullptr;
        // The factory is copied out and called after the lock is released, so it may itself
        // register or make clips; the mutex is not recursive and would deadlock otherwise.
        make = it->second;
    }
    return make ? make() : nullptr;
}

std::shared_ptr<AudioClip> AudioClip::Create(const std::string& name, int lengthSamples, int channels, int frequency,
                                             bool stream, ReadCallback readCallback)
{
    if (lengthSamples <= 0 || channels < 1 || channels > 2 || frequency <= 0)
    {
        Log::Warning("Audio: clip " + name + ": needs a length, one or two channels and a rate");
        return nullptr;
    }
    auto clip = std::make_shared<AudioClip>();
    clip->name = name;
    clip->samples_ = lengthSamples;
    clip->channels_ = channels;
    clip->frequency_ = frequency;
    // Streaming needs a callback; without one the clip falls through to the in-memory path and is
    // lengthSamples frames of silence.
    if (stream && readCallback)
    {
        clip->openStream_ = [fn = std::move(readCallback), channels]
        { return std::make_unique<CallbackStream>(fn, channels); };
        return clip;
    }
    clip->data_.assign(static_cast<std::size_t>(lengthSamples) * static_cast<std::size_t>(channels), 0.0f);
    if (readCallback)
        readCallback(clip->data_);
    return clip;
}

std::shared_ptr<AudioClip> AudioClip::LoadFile(const std::string& file)
{
    std::string ext = std::filesystem::path(file).extension().string();
    // Lower-cased so that .WAV and .Mp3 match too; the unsigned char keeps tolower defined for
    // bytes above 127.
    std::transform(ext.begin(), ext.end(), ext.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (ext == ".wav")
        return LoadWav(file);
    if (ext == ".mp3")
        return LoadMp3(file);
    Log::Warning("Audio: " + file + ": only WAV and MP3 clips are read");
    return nullptr;
}

std::shared_ptr<AudioClip> AudioClip::LoadWav(const std::string& file)
{
    SDL_AudioSpec spec;
    Uint8* buf = nullptr;
    Uint32 len = 0;
    if (!SDL_LoadWAV(file.c_str(), &spec, &buf, &len))
    {
        Log::Warning("Audio: " + file + ": " + SDL_GetError());
        return nullptr;
    }
    int outChannels = std::min<int>(spec.channels, 2);
    SDL_AudioCVT cvt;
    // Source and target rate are both spec.freq, so only the sample format and channel count
    // change; files with more than two channels are mixed down to stereo.
    if (SDL_BuildAudioCVT(&cvt, spec.format, spec.channels, spec.freq, AUDIO_F32SYS, static_cast<Uint8>(outChannels),
                          spec.freq) < 0)
    {
        Log::Warning("Audio: " + file + ": cannot convert: " + SDL_GetError());
        SDL_FreeWAV(buf);
        return nullptr;
    }
    // SDL converts in place, so the buffer needs room for the growth: 1000 bytes of 16-bit mono
    // become 2000 bytes of float, which end as 500 samples.
    std::vector<Uint8> work(static_cast<std::size_t>(len) * static_cast<std::size_t>(std::max(1, cvt.len_mult)));
    std::memcpy(work.data(), buf, len);
    SDL_FreeWAV(buf);
    cvt.len = static_cast<int>(len);
    cvt.buf = work.data();
    if (cvt.needed && SDL_ConvertAudio(&cvt) < 0)
    {
        Log::Warning("Audio: " + file + ": cannot convert: " + SDL_GetError());
        return nullptr;
    }
    // len_cvt is set only by a conversion; a file already in the target format keeps its loaded
    // length.
    int bytes = cvt.needed ? cvt.len_cvt : cvt.len;
    auto clip = std::make_shared<AudioClip>();
    clip->name = std::filesystem::path(file).stem().string();
    clip->channels_ = outChannels;
    clip->frequency_ = spec.freq;
    clip->data_.resize(static_cast<std::size_t>(bytes) / sizeof(float));
    std::memcpy(clip->data_.data(), work.data(), clip->data_.size() * sizeof(float));
    clip->samples_ = static_cast<int>(clip->data_.size() / static_cast<std::size_t>(outChannels));
    if (clip->samples_ == 0)
    {
        Log::Warning("Audio: " + file + ": no samples");
        return nullptr;
    }
    return clip;
}

std::shared_ptr<AudioClip> AudioClip::LoadMp3(const std::string& file, int stream)
{
    auto h = OpenMp3(file);
    if (!h)
        return nullptr;
    auto clip = std::make_shared<AudioClip>();
    clip->name = std::filesystem::path(file).stem().string();
    clip->channels_ = h->channels;
    clip->frequency_ = static_cast<int>(h->rate);
    mpg123_scan(h->mh); // exact length, at the cost of one pass over the frames
    off_t total = mpg123_length(h->mh);
    // With stream at -1, a 44100 Hz file of 441000 frames is exactly 10 seconds and is decoded,
    // while one of 442000 streams. An unknown length (total not above 0) is decoded unless
    // streaming is forced.
    bool streamIt = stream == 1 || (stream < 0 && total > 0 &&
                                    static_cast<float>(total) / static_cast<float>(h->rate) > kStreamSeconds);
    if (streamIt)
    {
        clip->samples_ = static_cast<int>(std::max<off_t>(total, 0));
        // Captures the path, not the open handle, so each reader decodes from its own handle and
        // the file must still be there when playback starts.
        clip->openStream_ = [file]() -> std::unique_ptr<ClipStream>
        {
            auto sh = OpenMp3(file);
            return sh ? std::make_unique<Mp3Stream>(std::move(sh)) : nullptr;
        };
        return clip;
    }
    Mp3Stream reader(std::move(h));
    std::vector<float> block(4096 * static_cast<std::size_t>(clip->channels_));
    // A read of 0 frames ends the loop: 10000 frames arrive as 4096, 4096, 1808 and then 0.
    while (int got = reader.Read(block.data(), 4096))
        clip->data_.insert(clip->data_.end(), block.begin(), block.begin() + got * clip->channels_);
    clip->samples_ = static_cast<int>(clip->data_.size() / static_cast<std::size_t>(clip->channels_));
    if (clip->samples_ == 0)
    {
        Log::Warning("Audio: " + file + ": no audio frames");
        return nullptr;
    }
    return clip;
}
} // namespace engine
