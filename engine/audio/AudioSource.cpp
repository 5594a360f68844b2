#include "engine/audio/AudioSource.h"

#include <cmath>

#include "engine/audio/AudioModule.h"
#include "engine/runtime/Runtime.h"

namespace engine
{
namespace
{
AudioModule* Module()
{
    Runtime* rt = Runtime::Current();
    return rt ? rt->GetModule<AudioModule>() : nullptr;
}
} // namespace

float AudioRolloffGain(AudioRolloffMode mode, float distance, float minDistance, float maxDistance)
{
    minDistance = std::max(minDistance, 1e-4f);
    maxDistance = std::max(maxDistance, minDistance);
    if (distance <= minDistance)
        return 1.0f;
    if (mode == AudioRolloffMode::Linear)
        return maxDistance > minDistance ? Mathf::Clamp01((maxDistance - distance) / (maxDistance - minDistance))
                                         : 0.0f;
    return minDistance / std::min(distance, maxDistance);
}

void AudioSource::Reflect(TypeInfo<AudioSource>& type)
{
    type.Field("clip", &AudioSource::clip)
        .Field("playOnAwake", &AudioSource::playOnAwake)
        .Field("loop", &AudioSource::loop)
        .Field("mute", &AudioSource::mute)
        .Field("volume", &AudioSource::volume)
        .Field("pitch", &AudioSource::pitch)
        .Field("spatialBlend", &AudioSource::spatialBlend)
        .Field("minDistance", &AudioSource::minDistance)
        .Field("maxDistance", &AudioSource::maxDistance)
        .Field("rolloffMode", &AudioSource::rolloffMode)
        .Field("outputAudioMixerGroup", &AudioSource::outputAudioMixerGroup)
        .Method("Play", &AudioSource::Play)
        .Method("Stop", &AudioSource::Stop)
        .Method("Pause", &AudioSource::Pause)
        .Method("UnPause", &AudioSource::UnPause);
}

void AudioSource::Play()
{
    playing_ = true;
    paused_ = false;
    justStarted_ = true;
    time_ = 0.0f;
    Command c;
    c.kind = Command::Kind::Play;
    c.clip = clip;
    if (clip && clip->streaming())
        c.stream = clip->OpenStream(); // the file opens here, not on the audio thread
    commands_.push_back(std::move(c));
}

void AudioSource::Stop()
{
    playing_ = false;
    paused_ = false;
    time_ = 0.0f;
    oneShotLeft_ = 0.0f;
    Command c;
    c.kind = Command::Kind::Stop;
    commands_.push_back(std::move(c));
}

void AudioSource::Pause() { paused_ = true; }

void AudioSource::UnPause() { paused_ = false; }

void AudioSource::PlayOneShot(const std::shared_ptr<AudioClip>& oneShot, float volumeScale)
{
    if (!oneShot || !isActiveAndEnabled())
        return;
    Command c;
    c.kind = Command::Kind::OneShot;
    c.clip = oneShot;
    c.volumeScale = volumeScale;
    if (oneShot->streaming())
        c.stream = oneShot->OpenStream();
    commands_.push_back(std::move(c));
    float p = std::max(std::fabs(pitch), 0.01f);
    oneShotLeft_ = std::max(oneShotLeft_, oneShot->length() / p);
}

bool AudioSource::isPlaying() const { return (playing_ && !paused_) || oneShotLeft_ > 0.0f; }

void AudioSource::SetTime(float seconds)
{
    if (!clip)
        return;
    time_ = Mathf::Clamp(seconds, 0.0f, clip->length());
    Command c;
    c.kind = Command::Kind::Seek;
    c.startFrame = static_cast<double>(time_) * clip->frequency();
    commands_.push_back(std::move(c));
}

std::vector<AudioSource::Command> AudioSource::TakeCommands()
{
    std::vector<Command> out;
    out.swap(commands_);
    return out;
}

void AudioSource::AdvanceClock(float seconds)
{
    float p = std::max(pitch, 0.0f);
    if (oneShotLeft_ > 0.0f)
        oneShotLeft_ = std::max(0.0f, oneShotLeft_ - seconds);
    if (justStarted_)
    {
        justStarted_ = false; // the mixer starts it at the end of this frame
        return;
    }
    if (!playing_ || paused_ || !clip)
        return;
    time_ += seconds * p;
    float len = clip->length();
    if (len <= 0.0f || time_ < len)
        return;
    if (loop)
        time_ = std::fmod(time_, len);
    else
    {
        playing_ = false;
        time_ = 0.0f;
    }
}

void AudioSource::OnEnable()
{
    if (AudioModule* m = Module())
        m->Register(this);
    if (playOnAwake && clip)
        Play();
}

void AudioSource::OnDisable()
{
    if (playing_ || oneShotLeft_ > 0.0f)
        Stop();
    if (AudioModule* m = Module())
        m->Unregister(this);
}
} // namespace engine
