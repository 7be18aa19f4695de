#include "platform/audio/audio_device.h"

#include <SDL.h>

namespace audio {

std::unique_ptr<AudioDevice> AudioDevice::OpenPlayback() {
    if (!AcquireAudioSubsystem()) return nullptr;
    std::unique_ptr<AudioDevice> device(new AudioDevice());
    SDL_AudioSpec want{};
    want.freq = kDeviceRate;
    want.format = AUDIO_S16LSB;
    want.channels = kDeviceChannels;
    // A small device buffer: words are stopped by the clock, so latency would cut their ends.
    want.samples = 512;
    want.callback = &AudioDevice::Callback;
    want.userdata = device.get();
    SDL_AudioSpec have{};
    device->m_device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (device->m_device == 0) {
        ReleaseAudioSubsystem();
        return nullptr;
    }
    // One buffer being heard while the next is mixed.
    device->m_latencySeconds = 2.0f * have.samples / static_cast<float>(have.freq > 0 ? have.freq : kDeviceRate);
    SDL_PauseAudioDevice(device->m_device, 0);
    return device;
}

std::unique_ptr<AudioDevice> AudioDevice::OpenHeadless() { return std::unique_ptr<AudioDevice>(new AudioDevice()); }

AudioDevice::~AudioDevice() {
    if (m_device != 0) {
        SDL_CloseAudioDevice(m_device);
        ReleaseAudioSubsystem();
    }
}

void AudioDevice::Render(int16_t* out, int frames) {
    if (m_device == 0) m_mixer.Render(out, frames);
}

void AudioDevice::Callback(void* self, uint8_t* stream, int length) {
    auto* device = static_cast<AudioDevice*>(self);
    device->m_mixer.Render(reinterpret_cast<int16_t*>(stream), length / static_cast<int>(kBytesPerFrame));
}

}  // namespace audio
