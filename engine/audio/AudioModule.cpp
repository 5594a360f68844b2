/*
 * Connects the scene's audio components to the sound device. Components register themselves, and
 * after each LateUpdate BuildFrame turns the registered sources into a MixFrame of gains, commands
 * and filter slots, which is published to mixer_. The SDL callback pulls samples from that same
 * mixer on the audio thread, so scene objects are read only while the frame is built. The loaders
 * for clips, mixers and groups are here too, and InstallAudioModule registers them before it adds
 * the module.
 */
#include "engine/audio/AudioModule.h"

#include <SDL.h>

#include <algorithm>

#include "engine/audio/AudioFilter.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/content/Resources.h"
#include "engine/runtime/Log.h"
#include "engine/runtime/Runtime.h"
#include "engine/runtime/Time.h"
#include "engine/scene/Transform.h"

namespace engine
{
namespace
{
void SdlCallback(void* user, Uint8* stream, int len)
{
    auto* mixer = static_cast<SoundMixer*>(user);
    // len is in bytes and a stereo float frame takes 8, so 8192 bytes ask for 1024 frames.
    mixer->Mix(reinterpret_cast<float*>(stream), len / static_cast<int>(2 * sizeof(float)));
}

std::shared_ptr<Asset> LoadClipAsset(const std::string& path)
{
    if (auto made = AudioClip::MakeGenerated(path))
        return made;
    // A generated clip has gone first; of the files, .wav wins over an .mp3 with the same path.
    for (const char* ext : {".wav", ".mp3"})
        if (Resources::Exists(path, ext))
            return AudioClip::LoadFile(Resources::Resolve(path, ext));
    Log::Warning("Audio: no clip at " + path + " (.wav or .mp3)");
    return nullptr;
}

std::shared_ptr<Asset> LoadMixerAsset(const std::string& path)
{
    auto json = Resources::ReadJson(path);
    if (!json)
    {
        Log::Warning("Audio: no mixer at " + path);
        return nullptr;
    }
    return AudioMixer::FromJson(*json, path);
}

// "<mixer path>:<group name>"
std::shared_ptr<Asset> LoadGroupAsset(const std::string& path)
{
    // Splits at the last colon, so the mixer path may contain colons but a group name may not.
    auto colon = path.rfind(':');
    if (colon == std::string::npos)
    {
        Log::Warning("Audio: a mixer group is named <mixer>:<group>, not " + path);
        return nullptr;
    }
    auto mixer = Resources::Load<AudioMixer>(path.substr(0, colon));
    auto group = mixer ? mixer->FindGroup(path.substr(colon + 1)) : nullptr;
    if (mixer && !group)
        Log::Warning("Audio: mixer " + path.substr(0, colon) + " has no group " + path.substr(colon + 1));
    return group;
}
} // namespace

AudioModule::AudioModule(bool headless) : mixer_(kOutputRate)
{
    if (headless)
        return;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0)
    {
        Log::Warning(std::string("Audio: no sound device, playing silently: ") + SDL_GetError());
        return;
    }
    // Set before the device is opened, so the destructor shuts the subsystem down even if opening
    // fails.
    sdlOwned_ = true;
    SDL_AudioSpec want;
    SDL_zero(want);
    want.freq = kOutputRate;
    want.format = AUDIO_F32SYS;
    want.channels = 2;
    want.samples = 1024;
    want.callback = SdlCallback;
    want.userdata = &mixer_;
    SDL_AudioSpec have;
    // No changes allowed: SDL converts to whatever the hardware takes.
    device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (device_ == 0)
    {
        Log::Warning(std::string("Audio: cannot open the sound device, playing silently: ") + SDL_GetError());
        return;
    }
    // SDL opens devices paused; the callback starts running from here.
    SDL_PauseAudioDevice(device_, 0);
}

AudioModule::~AudioModule()
{
    // Closing the device stops the callback before mixer_, which it points to, is destroyed.
    if (device_ != 0)
        SDL_CloseAudioDevice(device_);
    if (sdlOwned_)
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

std::vector<float> AudioModule::MixForTest(int frames)
{
    std::vector<float> out(static_cast<std::size_t>(std::max(frames, 0)) * 2);
    if (frames <= 0)
        return out;
    // Holding the device lock keeps the callback out of mixer_ while this thread mixes.
    if (device_ != 0)
        SDL_LockAudioDevice(device_);
    mixer_.Mix(out.data(), frames);
    if (device_ != 0)
        SDL_UnlockAudioDevice(device_);
    return out;
}

void AudioModule::Register(AudioSource* source)
{
    // The lists hold plain pointers they do not own, each at most once. For listeners the order
    // counts too: the front one is used as the ears.
    if (std::find(sources_.begin(), sources_.end(), source) == sources_.end())
        sources_.push_back(source);
}

void AudioModule::Unregister(AudioSource* source) { std::erase(sources_, source); }

void AudioModule::Register(AudioListener* listener)
{
    if (std::find(listeners_.begin(), listeners_.end(), listener) == listeners_.end())
        listeners_.push_back(listener);
}

void AudioModule::Unregister(AudioListener* listener) { std::erase(listeners_, listener); }

void AudioModule::SceneUnloading()
{
    // The components unregister as they are disabled; what is left points into the old scene.
    sources_.clear();
    listeners_.clear();
    // An empty frame replaces the last one, which described sources of the old scene.
    MixFrame empty;
    mixer_.Publish(empty);
}

MixFrame AudioModule::BuildFrame()
{
    MixFrame frame;
    const Transform* ears = listeners_.empty() ? nullptr : listeners_.front()->transform();
    if (!ears && !sources_.empty() && !warnedNoListener_)
    {
        Log::Warning("Audio: no AudioListener in the scene; nothing is heard");
        warnedNoListener_ = true;
    }
    // Finding a listener arms the warning again, so losing it later is logged once more.
    if (ears)
        warnedNoListener_ = false;
    float dt = Time::unscaledDeltaTime;
    for (AudioSource* s : sources_)
    {
        // Clocks advance and commands are taken even when there is no listener; only the gain
        // drops to zero.
        s->AdvanceClock(dt);
        auto id = static_cast<std::uint64_t>(s->GetInstanceID());
        for (auto& c : s->TakeCommands())
            frame.commands.emplace_back(id, std::move(c));

        SourceMix m;
        m.id = id;
        m.volume = s->mute ? 0.0f : std::max(s->volume, 0.0f);
        m.pitch = s->pitch;
        m.loop = s->loop;
        m.playing = s->mainPlaying();
        m.paused = s->paused();
        float gain = ears ? 1.0f : 0.0f;
        if (s->outputAudioMixerGroup)
            gain *= s->outputAudioMixerGroup->EffectiveVolume();
        float pan = 0.0f;
        float blend = Mathf::Clamp01(s->spatialBlend);
        if (ears && blend > 0.0f)
        {
            Vector3 toSource = s->transform()->position() - ears->position();
            float distance = toSource.magnitude();
            float att = AudioRolloffGain(s->rolloffMode, distance, s->minDistance, s->maxDistance);
            // Blend moves the gain from flat to fully attenuated: att 0.25 at blend 0.5 gives 1 -
            // 0.75 * 0.5 = 0.625.
            gain *= 1.0f + (att - 1.0f) * blend;
            // A source at the listener's own position has no direction, so it stays centred and
            // the division by zero is avoided.
            if (distance > 1e-4f)
                pan = Vector3::Dot(toSource / distance, ears->right()) * blend;
        }
        // Balance panning: centred sources keep both channels at full gain.
        m.gainLeft = gain * (1.0f - std::max(pan, 0.0f));
        // With gain 0.8 and pan 0.5, to the right, left gets 0.4 and right keeps 0.8.
        m.gainRight = gain * (1.0f + std::min(pan, 0.0f));
        // The frame is given the slot, not the filter: a filter detaches its slot when destroyed,
        // so a frame that still holds the slot calls nothing.
        for (AudioFilter* f : s->GetComponents<AudioFilter>())
            if (f->isActiveAndEnabled())
                m.filters.push_back(f->slot());
        frame.sources.push_back(std::move(m));
    }
    return frame;
}

void AudioModule::AfterLateUpdate()
{
    MixFrame frame = BuildFrame();
    mixer_.Publish(frame);
}

void RegisterAudioTypes()
{
    RegisterType<AudioSource>();
    RegisterType<AudioListener>();
    Resources::RegisterLoader<AudioClip>(LoadClipAsset);
    Resources::RegisterLoader<AudioMixer>(LoadMixerAsset);
    Resources::RegisterLoader<AudioMixerGroup>(LoadGroupAsset);
}

void InstallAudioModule(Runtime& runtime, bool headless)
{
    RegisterAudioTypes();
    runtime.AddModule(std::make_unique<AudioModule>(headless));
}
} // namespace engine
