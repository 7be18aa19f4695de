#pragma once
#include <cstdint>
#include <memory>

#include "platform/audio/mixer.h"

namespace audio {

constexpr int kDeviceRate = 22050;
constexpr int kDeviceChannels = 2;
constexpr int kPlaybackPeriodFrames = 128;  // sample frames per playback callback asked of SDL

// The playback device: our mixer feeding SDL's default output at 22050 Hz, 2 channels, signed 16-bit
// (SDL converts to whatever the hardware takes). A headless device has the same interface without SDL;
// its output is pulled by hand with Render, which is how the tests listen to it.
class AudioDevice {
public:
    // None when SDL has no output device (the program then runs silent).
    static std::unique_ptr<AudioDevice> OpenPlayback();
    static std::unique_ptr<AudioDevice> OpenHeadless();
    ~AudioDevice();
    AudioDevice(const AudioDevice&) = delete;
    AudioDevice& operator=(const AudioDevice&) = delete;

    std::unique_ptr<SoundBuffer> CreateBuffer(uint32_t bytes) { return m_mixer.CreateBuffer(bytes); }
    // Mixes the next `frames` sample frames (interleaved stereo) of a headless device.
    void Render(int16_t* out, int frames);
    bool IsHeadless() const { return m_device == 0; }
    // How long after the mixer takes a sample it is heard (0 for a headless device unless set).
    float LatencySeconds() const { return m_latencySeconds; }
    // A headless device stands in for one that is heard late (an SDL device keeps what it measured).
    void SetHeadlessLatency(float seconds) {
        if (IsHeadless()) m_latencySeconds = seconds;
    }

private:
    AudioDevice() = default;
    static void Callback(void* self, uint8_t* stream, int length);

    uint32_t m_device = 0;  // SDL device id; 0 for a headless device
    float m_latencySeconds = 0.0f;
    Mixer m_mixer;
};

// Starts SDL's audio subsystem once per user (without SDL's signal handlers, which would take over the
// program's Ctrl+C); false when there is no audio driver.
bool AcquireAudioSubsystem();
void ReleaseAudioSubsystem();

// Opens SDL's default playback or capture device in our format with a callback of `frames` sample frames
// (holding the audio subsystem for it); 0 when there is none. `obtainedFrames` gets the device's size.
// A direction found without a device (or SDL without any audio driver) is not asked again: later opens
// of it return 0 at once.
// `format`, when given, replaces our format (8-bit samples are unsigned, 16-bit signed).
struct SdlFormat {
    int rate, channels, bits;
};
uint32_t OpenSdlDevice(bool capture, int frames, void (*callback)(void*, uint8_t*, int), void* user,
                       int* obtainedFrames = nullptr, const SdlFormat* format = nullptr);
// Opens that went as far as asking SDL, since start-up.
int SdlOpenAttempts();
// Lets the next opens ask SDL again (tests that change the audio driver).
void ForgetMissingAudioDevices();
void CloseSdlDevice(uint32_t device);

}  // namespace audio
