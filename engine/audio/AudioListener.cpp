/*
 * Keeps the listener in the audio module's list while it is enabled; with no current runtime or no
 * audio module, both hooks do nothing.
 */
#include "engine/audio/AudioListener.h"

#include "engine/audio/AudioModule.h"
#include "engine/runtime/Runtime.h"

namespace engine
{
void AudioListener::Reflect(TypeInfo<AudioListener>&) {}

void AudioListener::OnEnable()
{
    if (Runtime* rt = Runtime::Current())
        if (auto* audio = rt->GetModule<AudioModule>())
            audio->Register(this);
}

void AudioListener::OnDisable()
{
    if (Runtime* rt = Runtime::Current())
        if (auto* audio = rt->GetModule<AudioModule>())
            audio->Unregister(this);
}
} // namespace engine
