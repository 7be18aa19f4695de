#include "platform/audio/audio_device.h"

#include <SDL.h>

#include <chrono>

namespace audio {

namespace {
int64_t SteadyNs() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}
}  // namespace

std::unique_ptr<AudioDevice> AudioDevice::OpenPlayback() {
    std::unique_ptr<AudioDevice> device(new AudioDevice());
    if (!device->OpenOutput()) return nullptr;
    // The device's own hold on SDL's audio, so that closing and opening the output does not start and
    // stop the driver each time.
    if (!AcquireAudioSubsystem()) {
        CloseSdlDevice(device->m_output.exchange(0));
        return nullptr;
    }
    device->m_sdl = true;
    device->m_mixer.SetStartListener(&AudioDevice::BufferStarted, device.get());
    device->m_closer = std::thread([raw = device.get()] { raw->CloseOutputWhenSilent(); });
    return device;
}

std::unique_ptr<AudioDevice> AudioDevice::OpenHeadless() { return std::unique_ptr<AudioDevice>(new AudioDevice()); }

AudioDevice::~AudioDevice() {
    if (!m_sdl) return;
    {
        std::lock_guard<std::mutex> hold(m_restLock);
        m_quit = true;
    }
    m_restSignal.notify_one();
    if (m_closer.joinable()) m_closer.join();
    CloseSdlDevice(m_output.exchange(0));
    ReleaseAudioSubsystem();
}

bool AudioDevice::OpenOutput() {
    if (m_output.load() != 0) return true;
    int frames = 0;
    // A small device buffer: words are stopped by the clock, so latency would cut their ends, and a clicked
    // word must be heard at once (128 frames: 5.8 ms between callbacks at 22050 Hz).
    const uint32_t id = OpenSdlDevice(false, kPlaybackPeriodFrames, &AudioDevice::Callback, this, &frames);
    if (id == 0) return false;
    // One buffer being heard while the next is mixed.
    m_latencySeconds = 2.0f * static_cast<float>(frames) / kDeviceRate;
    m_lastSoundNs = SteadyNs();
    m_restAsked = false;
    m_output = id;
    SDL_PauseAudioDevice(id, 0);
    return true;
}

void AudioDevice::BufferStarted(void* self) {
    auto* device = static_cast<AudioDevice*>(self);
    std::lock_guard<std::mutex> hold(device->m_openLock);
    device->m_lastSoundNs = SteadyNs();
    device->OpenOutput();
}

void AudioDevice::CloseOutputWhenSilent() {
    std::unique_lock<std::mutex> rest(m_restLock);
    for (;;) {
        m_restSignal.wait(rest, [this] { return m_restDue || m_quit; });
        if (m_quit) return;
        m_restDue = false;
        rest.unlock();
        {
            // A buffer that started since the device asked keeps the output; closing waits for the device's
            // thread, which never takes this lock.
            std::lock_guard<std::mutex> hold(m_openLock);
            if (m_output.load() != 0 && !m_mixer.AnyPlaying()) CloseSdlDevice(m_output.exchange(0));
        }
        rest.lock();
    }
}

void AudioDevice::Render(int16_t* out, int frames) {
    if (!m_sdl) m_mixer.Render(out, frames);
}

void AudioDevice::Callback(void* self, uint8_t* stream, int length) {
    auto* device = static_cast<AudioDevice*>(self);
    const int frames = length / static_cast<int>(kBytesPerFrame);
    const int64_t now = SteadyNs();
    if (device->m_mixer.Render(reinterpret_cast<int16_t*>(stream), frames)) {
        device->m_lastSoundNs = now;
        device->m_restAsked = false;
        return;
    }
    if (now - device->m_lastSoundNs.load() >= device->m_restNs.load() && !device->m_restAsked.exchange(true)) {
        {
            std::lock_guard<std::mutex> hold(device->m_restLock);
            device->m_restDue = true;
        }
        device->m_restSignal.notify_one();
    }
}

}  // namespace audio
