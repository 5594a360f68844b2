#include "engine/audio/SoundMixer.h"

#include <algorithm>
#include <cmath>

namespace engine
{
namespace
{
constexpr std::size_t kMaxPendingCommands = 1024; // nobody mixing (null device, no test pulling)
constexpr int kStreamBlockFrames = 2048;
constexpr float kMaxPitch = 3.0f;
} // namespace

void SoundMixer::Publish(MixFrame& frame)
{
    std::lock_guard<std::mutex> guard(lock_);
    pending_.sources.swap(frame.sources);
    for (auto& c : frame.commands)
    {
        using Kind = AudioSource::Command::Kind;
        // A later play, stop or seek makes the earlier ones of that source moot; keep the queue short.
        if (c.second.kind != Kind::OneShot)
            std::erase_if(
                pending_.commands, [&](const auto& p)
                { return p.first == c.first && (p.second.kind != Kind::OneShot || c.second.kind == Kind::Stop); });
        pending_.commands.push_back(std::move(c));
    }
    if (pending_.commands.size() > kMaxPendingCommands)
        pending_.commands.erase(pending_.commands.begin(),
                                pending_.commands.begin() +
                                    static_cast<std::ptrdiff_t>(pending_.commands.size() - kMaxPendingCommands));
    frame.commands.clear();
    fresh_ = true;
}

void SoundMixer::Apply(const std::pair<std::uint64_t, AudioSource::Command>& command)
{
    using Kind = AudioSource::Command::Kind;
    // Plain names: some compilers refuse a lambda that captures a structured binding.
    const std::uint64_t id = command.first;
    const AudioSource::Command& c = command.second;
    auto mainVoice =
        std::find_if(voices_.begin(), voices_.end(), [&](const Voice& v) { return v.source == id && !v.oneShot; });
    switch (c.kind)
    {
    case Kind::Stop:
        std::erase_if(voices_, [&](const Voice& v) { return v.source == id; });
        return;
    case Kind::Seek:
        if (mainVoice != voices_.end() && !mainVoice->stream)
            mainVoice->position = c.startFrame;
        return;
    case Kind::Play:
        if (mainVoice != voices_.end())
            voices_.erase(mainVoice);
        [[fallthrough]];
    case Kind::OneShot:
    {
        if (!c.clip)
            return; // a source played without a clip still runs its filters
        Voice v;
        v.source = id;
        v.oneShot = c.kind == Kind::OneShot;
        v.volumeScale = c.volumeScale;
        v.clip = c.clip;
        v.stream = c.stream;
        v.position = c.startFrame;
        if (v.clip->streaming() && !v.stream)
            return; // the file could not be opened again
        voices_.push_back(std::move(v));
        return;
    }
    }
}

bool SoundMixer::Fetch(Voice& v, std::int64_t frame, bool loop, float& left, float& right)
{
    const int ch = v.clip->channels();
    const float* p = nullptr;
    if (!v.stream)
    {
        const std::int64_t n = v.clip->samples();
        if (frame >= n)
        {
            if (!loop || n == 0)
                return false;
            frame %= n;
        }
        p = v.clip->data().data() + frame * ch;
    }
    else
    {
        while (frame >= v.blockStart + v.blockFrames)
        {
            // Keep the last frame so interpolation across the block edge still finds it.
            std::vector<float> carry;
            if (v.blockFrames > 0)
                carry.assign(v.block.end() - ch, v.block.end());
            std::int64_t carried = static_cast<std::int64_t>(carry.size()) / ch;
            v.block.resize(static_cast<std::size_t>((kStreamBlockFrames + 1) * ch));
            std::copy(carry.begin(), carry.end(), v.block.begin());
            int got = v.stream->Read(v.block.data() + carry.size(), kStreamBlockFrames);
            if (got == 0 && loop && v.stream->Rewind())
                got = v.stream->Read(v.block.data() + carry.size(), kStreamBlockFrames);
            if (got == 0)
                return false;
            v.blockStart = v.blockStart + v.blockFrames - carried;
            v.blockFrames = got + carried;
            v.block.resize(static_cast<std::size_t>(v.blockFrames * ch));
        }
        if (frame < v.blockStart)
            frame = v.blockStart;
        p = v.block.data() + (frame - v.blockStart) * ch;
    }
    left = p[0];
    right = ch > 1 ? p[1] : p[0];
    return true;
}

void SoundMixer::Render(Voice& v, const SourceMix& s, float* out, int frames)
{
    const double step = std::clamp(s.pitch, 0.0f, kMaxPitch) * v.clip->frequency() / outputRate_;
    const bool loop = s.loop && !v.oneShot;
    const float gain = s.volume * (v.oneShot ? v.volumeScale : 1.0f);
    for (int i = 0; i < frames; ++i)
    {
        auto i0 = static_cast<std::int64_t>(v.position);
        float frac = static_cast<float>(v.position - static_cast<double>(i0));
        float l0, r0, l1, r1;
        if (!Fetch(v, i0, loop, l0, r0))
        {
            v.ended = true;
            return;
        }
        if (!Fetch(v, i0 + 1, loop, l1, r1))
            l1 = l0, r1 = r0;
        out[2 * i] += (l0 + (l1 - l0) * frac) * gain;
        out[2 * i + 1] += (r0 + (r1 - r0) * frac) * gain;
        v.position += step;
        if (loop && !v.stream && v.position >= v.clip->samples())
            v.position = std::fmod(v.position, static_cast<double>(v.clip->samples()));
    }
}

void SoundMixer::Mix(float* out, int frames)
{
    std::fill(out, out + static_cast<std::ptrdiff_t>(frames) * 2, 0.0f);
    {
        std::lock_guard<std::mutex> guard(lock_);
        if (fresh_)
        {
            sources_.swap(pending_.sources);
            fresh_ = false;
        }
        commands_.swap(pending_.commands);
    }
    for (const auto& c : commands_)
        Apply(c);
    commands_.clear();
    // Voices of sources that went away (disabled, destroyed) stop.
    std::erase_if(voices_,
                  [&](const Voice& v) {
                      return std::none_of(sources_.begin(), sources_.end(),
                                          [&](const SourceMix& s) { return s.id == v.source; });
                  });

    scratch_.resize(static_cast<std::size_t>(frames) * 2);
    for (const SourceMix& s : sources_)
    {
        if (s.paused)
            continue;
        bool any = false;
        std::fill(scratch_.begin(), scratch_.end(), 0.0f);
        for (Voice& v : voices_)
            if (v.source == s.id && !v.ended)
            {
                Render(v, s, scratch_.data(), frames);
                any = true;
            }
        if (s.playing)
            for (const auto& f : s.filters)
            {
                f->Run(scratch_, 2);
                any = true;
            }
        if (!any)
            continue;
        for (int i = 0; i < frames; ++i)
        {
            out[2 * i] += scratch_[2 * static_cast<std::size_t>(i)] * s.gainLeft;
            out[2 * i + 1] += scratch_[2 * static_cast<std::size_t>(i) + 1] * s.gainRight;
        }
    }
    std::erase_if(voices_, [](const Voice& v) { return v.ended; });
}
} // namespace engine
