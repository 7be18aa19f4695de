#pragma once
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <thread>

#include "platform/audio/mixer.h"

namespace audio {

constexpr int kDeviceRate = 22050;
constexpr int kDeviceChannels = 2;
constexpr int kPlaybackPeriodFrames = 128;  // sample frames per playback callback asked of SDL

// The playback device: our mixer feeding SDL's default output at 22050 Hz, 2 channels, signed 16-bit
// (SDL converts to whatever the hardware takes). A headless device has the same interface without SDL;
// its output is pulled by hand with Render, which is how the tests listen to it.
//
// SDL's output is open only while there is something to hear: SDL keeps a thread waking for every period
// of an open device, paused or not, so once the mixer has been silent for the rest time the output is
// closed (from a thread of ours that sleeps until then), and a buffer that starts to play opens it again
// before its play call returns, so the sound begins whole.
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
    bool IsHeadless() const { return !m_sdl; }
    // How long after the mixer takes a sample it is heard (0 for a headless device unless set).
    float LatencySeconds() const { return m_latencySeconds; }
    // A headless device stands in for one that is heard late (an SDL device keeps what it measured).
    void SetHeadlessLatency(float seconds) {
        if (IsHeadless()) m_latencySeconds = seconds;
    }
    // Whether SDL's output is open now (never for a headless device).
    bool IsOutputOpen() const { return m_output.load() != 0; }
    static constexpr float kRestSeconds = 3.0f;  // past the longest pause between spoken words
    void SetRestSeconds(float seconds) { m_restNs = static_cast<int64_t>(static_cast<double>(seconds) * 1e9); }

private:
    AudioDevice() = default;
    static void Callback(void* self, uint8_t* stream, int length);
    static void BufferStarted(void* self);
    bool OpenOutput();
    void CloseOutputWhenSilent();

    bool m_sdl = false;  // an SDL output, opened and closed, rather than a headless device
    std::atomic<uint32_t> m_output{0};  // SDL device id while the output is open
    float m_latencySeconds = 0.0f;
    Mixer m_mixer;

    std::mutex m_openLock;  // held while the output opens or closes
    // The rest is counted on the steady clock, not in frames mixed: a driver may ask for seconds of samples
    // at once to fill its own buffer.
    std::atomic<int64_t> m_restNs{static_cast<int64_t>(kRestSeconds * 1e9)};
    std::atomic<int64_t> m_lastSoundNs{0};  // steady clock when a buffer last played or started
    std::atomic<bool> m_restAsked{false};
    std::mutex m_restLock;
    std::condition_variable m_restSignal;
    bool m_restDue = false;  // guarded by m_restLock, as is m_quit
    bool m_quit = false;
    std::thread m_closer;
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
