#include "engine/audio/AudioFilter.h"

#include <thread>

namespace engine
{
// busy_ is raised before target_ is read and target_ is cleared before busy_ is read (both sequentially
// consistent), so once Detach returns the audio thread is not inside the filter and will not enter it.
void AudioFilterSlot::Run(std::span<float> data, int channels)
{
    busy_.store(true);
    if (AudioFilter* f = target_.load())
        f->OnAudioFilterRead(data, channels);
    busy_.store(false);
}

void AudioFilterSlot::Detach()
{
    target_.store(nullptr);
    while (busy_.load())
        std::this_thread::yield();
}
} // namespace engine
