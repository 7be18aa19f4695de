#pragma once
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

#include "platform/audio/audio_device.h"
#include "platform/audio/capture_device.h"
#include "sound/ogg_segment_sound.h"
#include "sound/wave_sound.h"

// The sound devices: one playback device with our mixer, and the voice-capture device.
class CSoundManager {
public:
    static constexpr uint32_t kCreationFlags = 0x10188;  // kept for the callers' records; our buffers have it all
    static constexpr int kCaptureBlocks = 16;

    // Tests and tools without a sound card: devices are made headless (same behaviour, output pulled by hand).
    static void UseHeadlessDevices(bool headless);

    CSoundManager();
    ~CSoundManager();
    CSoundManager(const CSoundManager&) = delete;
    CSoundManager& operator=(const CSoundManager&) = delete;

    int32_t Initialize(int channels, int sampleRate, int bits);
    int32_t SetPrimaryFormat(int channels, int sampleRate, int bits);
    int32_t Create(std::unique_ptr<CWaveSound>* sound, const char* fileName, uint32_t flags, int bufferCount);
    bool CreateSegmentSound(std::unique_ptr<CWaveSound>* sound, uint32_t bufferBytes, FILE* speechFile,
                            int64_t streamPosition, int64_t startSample, int64_t endSample, float playFrom,
                            float playTo);
    bool InitDirectSoundCapture(int channels, int sampleRate, int bits);

    audio::AudioDevice* GetDevice() { return m_device.get(); }
    audio::CaptureDevice* GetCaptureDevice() { return m_capture.get(); }
    const std::string& GetTempWavePath() const { return m_tempWavePath; }
    float GetRecordedTime() const { return m_fSecondsRecorded; }

private:
    std::unique_ptr<audio::AudioDevice> m_device;
    std::unique_ptr<audio::CaptureDevice> m_capture;
    uint32_t m_nCaptureBufferBytes = 0;
    uint32_t m_nBlockSize = 0;
    int m_nChannels = 2;
    int m_nSampleRate = 22050;
    int m_nBits = 16;
    std::string m_tempWavePath;
    float m_fSecondsRecorded = 0.0f;
};
