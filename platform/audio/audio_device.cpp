#include "platform/audio/audio_device.h"

#include <SDL.h>

namespace audio {

std::unique_ptr<AudioDevice> AudioDevice::OpenPlayback() {
    std::unique_ptr<AudioDevice> device(new AudioDevice());
    int frames = 0;
    // A small device buffer: words are stopped by the clock, so latency would cut their ends, and a clicked
    // word must be heard at once (128 frames: 5.8 ms between callbacks at 22050 Hz).
    device->m_device = OpenSdlDevice(false, kPlaybackPeriodFrames, &AudioDevice::Callback, device.get(), &frames);
    if (device->m_device == 0) return nullptr;
    // One buffer being heard while the next is mixed.
    device->m_latencySeconds = 2.0f * static_cast<float>(frames) / kDeviceRate;
    SDL_PauseAudioDevice(device->m_device, 0);
    return device;
}

std::unique_ptr<AudioDevice> AudioDevice::OpenHeadless() { return std::unique_ptr<AudioDevice>(new AudioDevice()); }

AudioDevice::~AudioDevice() {
    CloseSdlDevice(m_device);
}

void AudioDevice::Render(int16_t* out, int frames) {
    if (m_device == 0) m_mixer.Render(out, frames);
}

void AudioDevice::Callback(void* self, uint8_t* stream, int length) {
    auto* device = static_cast<AudioDevice*>(self);
    device->m_mixer.Render(reinterpret_cast<int16_t*>(stream), length / static_cast<int>(kBytesPerFrame));
}

}  // namespace audio
