#pragma once
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/audio_device.h"
#include "platform/audio/capture_device.h"
#include "sound/ogg_segment_sound.h"
#include "sound/riff_wave_file.h"
#include "sound/wave_format.h"
#include "sound/wave_sound.h"
#include "sound/waveform_data.h"

// The sound devices: one playback device with our mixer, and the voice-capture device, whose whole blocks
// are taken once a frame while a recording runs, written to tmp.wav in the documents folder and sampled
// into the live waveform.
class CSoundManager {
public:
    static constexpr uint32_t kCreationFlags = 0x10188;  // kept for the callers' records; our buffers have it all
    static constexpr int kCaptureBlocks = 16;

    // Tests and tools without a sound card: devices are made headless (same behaviour, output pulled by hand).
    static void UseHeadlessDevices(bool headless);
    static bool IsHeadless();

    CSoundManager();
    ~CSoundManager();
    CSoundManager(const CSoundManager&) = delete;
    CSoundManager& operator=(const CSoundManager&) = delete;

    int32_t Initialize(int channels, int sampleRate, int bits);
    int32_t SetPrimaryFormat(int channels, int sampleRate, int bits);
    int32_t Create(std::unique_ptr<CWaveSound>* sound, const char* fileName, uint32_t flags, int bufferCount);
    // The same with sample data in memory in the given PCM format (kept by the caller while the sound
    // lives); nothing in the program makes one.
    int32_t CreateFromMemory(std::unique_ptr<CWaveSound>* sound, const uint8_t* waveData, uint32_t size,
                             const WaveFormat* format, uint32_t flags, int bufferCount);
    bool CreateSegmentSound(std::unique_ptr<CWaveSound>* sound, uint32_t bufferBytes, FILE* speechFile,
                            int64_t streamPosition, int64_t startSample, int64_t endSample, float playFrom,
                            float playTo);
    // Capture set up in its steps: the format tried on the device, the 16-block ring, the notification at
    // every block end. InitDirectSoundCapture runs them for the program's format.
    // A CStreamWaveSound of the wave file through one buffer of `notifyCount` blocks, with a notification
    // at the last byte of each; the file must hold PCM in the device's format. A status as Create's.
    int32_t CreateStreaming(std::unique_ptr<CWaveSound>* sound, const char* fileName, uint32_t flags,
                            uint32_t notifyCount, uint32_t blockBytes);
    bool InitDirectSoundCapture(int channels, int sampleRate, int bits);
    // The capture format becomes PCM of that shape; true when a one-second capture in it can be made.
    bool TestCaptureFormat(int channels, int sampleRate, int bits);
    bool CreateCaptureBuffer();
    bool InitNotifications();
    // Tries the sixteen shapes of FormatFromIndex and keeps which of them capture can take; the capture
    // format in use is kept.
    void ScanCaptureFormats();
    // Index 0..15: rates 8000, 11025, 22050, 44100 by index / 4; 8-bit mono, 16-bit mono, 8-bit stereo,
    // 16-bit stereo by index % 4.
    static WaveFormat FormatFromIndex(int index);
    static constexpr int kCaptureFormatCount = 16;
    bool IsCaptureFormatSupported(int index) const {
        return index >= 0 && index < kCaptureFormatCount && m_bCaptureFormats[index];
    }
    const uint32_t* GetNotificationPositions() const { return m_nNotifyPositions; }

    // Recording. Start binds the waveform (emptied), opens tmp.wav and opens the capture device; false
    // without a capture device, when the file cannot be made or the device does not open, and then nothing
    // records.
    bool StartRecording(CWaveformData* waveform);
    // Takes the whole blocks captured so far and completes tmp.wav; false when nothing was recording or
    // the file could not be completed (the earlier tmp.wav is then left as it was).
    bool StopRecording();
    // Once a frame, with the frame timer's delta: counts the recorded time and takes the blocks captured.
    void PollCapture(float frameDeltaSeconds);
    void RecordCapturedData();
    // Appends one magnitude per 36 values (72 at other rates) of the first channel; false once full.
    bool AddToWaveform(uint32_t bytes, const uint8_t* data);
    bool CreateTempWaveFile();
    bool IsRecording() const { return m_bRecording; }
    uint32_t GetBlockSize() const { return m_nBlockSize; }
    uint32_t GetCaptureBufferBytes() const { return m_nCaptureBufferBytes; }
    // Captured bytes that could not be written to tmp.wav during the last recording.
    uint64_t GetLostBytes() const { return m_nLostBytes; }

    audio::AudioDevice* GetDevice() { return m_device.get(); }
    audio::CaptureDevice* GetCaptureDevice() { return m_capture.get(); }
    const std::string& GetTempWavePath() const { return m_tempWavePath; }
    float GetRecordedTime() const { return m_fSecondsRecorded; }

private:
    int32_t CreateFromWaveFile(std::unique_ptr<CWaveSound>* sound, std::unique_ptr<CRiffWaveFile> file,
                               int bufferCount);

    std::unique_ptr<audio::AudioDevice> m_device;
    std::unique_ptr<audio::CaptureDevice> m_capture;
    audio::CaptureDevice* m_pDSNotify = nullptr;  // the capture ring's notification side, once set up
    bool m_bCaptureFormats[kCaptureFormatCount] = {};
    uint32_t m_nNotifyPositions[kCaptureBlocks] = {};
    uint32_t m_nCaptureBufferBytes = 0;
    uint32_t m_nBlockSize = 0;
    int m_nChannels = 2;
    int m_nSampleRate = 22050;
    int m_nBits = 16;
    std::string m_tempWavePath;
    float m_fSecondsRecorded = 0.0f;
    bool m_bRecording = false;
    CWaveformData* m_pWaveform = nullptr;  // not owned
    WaveFormat m_captureFormat;
    std::unique_ptr<CRiffWaveFile> m_pWriter;
    std::vector<uint8_t> m_captured;  // one ring's worth, made with the device: nothing is allocated while recording
    uint64_t m_nLostBytes = 0;
};
