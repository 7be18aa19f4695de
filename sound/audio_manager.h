#pragma once
#include <cstdint>
#include <cstdio>
#include <memory>

#include "sound/sound_manager.h"
#include "sound/wave_sound.h"

// The rest of the program's one entry point to sound. Sounds are named by their slot:
// 0 thud, 1 twinkle, 2 thud, 3 smallting (interface sounds), 4 the learner's recording, 6 the speech segment.
class CAudioManager {
public:
    static constexpr int kSlotCount = 12;
    static constexpr int kRecordingSlot = 4;
    static constexpr int kSpeechSlot = 6;

    CAudioManager();
    ~CAudioManager();
    CAudioManager(const CAudioManager&) = delete;
    CAudioManager& operator=(const CAudioManager&) = delete;

    bool InitManager();
    void ReleaseManager();

    bool IsValidSlot(int slot) const;
    bool ReleaseSound(int slot);
    bool LoadWave(int slot, const char* fileName);
    bool PlaySound(int slot);
    bool StopSound(int slot);
    bool PauseSound(int slot);
    bool ResumeSound(int slot);
    bool SetVolume(int slot, float level);
    bool IsPlaying(int slot) const;
    bool PrepareSegment(int slot, FILE* speechFile, int64_t streamPosition, int64_t startSample, int64_t endSample,
                        float playFrom, float playTo);
    bool LoadSegment(int slot, FILE* speechFile, int64_t streamPosition, int64_t startSample, int64_t endSample,
                     float playFrom, float playTo);

    bool IsCaptureAvailable() const { return m_bCaptureAvailable; }
    float GetRecordedTime() const { return m_pSoundManager ? m_pSoundManager->GetRecordedTime() : 0.0f; }
    // Recording into `waveform` live; false (and nothing records) without a capture device or when tmp.wav
    // cannot be made.
    bool StartRecording(CWaveformData* waveform);
    bool StopRecording();
    bool IsRecording() const { return m_pSoundManager && m_pSoundManager->IsRecording(); }
    bool LoadRecording();
    bool PlayRecording();
    bool PlayRecordingPart(float startFraction, float lengthFraction);
    float GetPlaybackProgress() const;
    void StopRecordingPlayback();
    // Once per frame, after the speech manager's update, with the frame timer's delta in seconds: takes what
    // the capture device delivered and ends a part of the recording when its time is up.
    void FrameMove(float frameDeltaSeconds);

    CSoundManager* GetSoundManager() { return m_pSoundManager.get(); }
    float GetOutputLatency() const;
    CWaveSound* GetSound(int slot) const;

private:
    std::unique_ptr<CSoundManager> m_pSoundManager;
    bool m_bCaptureAvailable = false;
    int32_t m_nChannels = 2;
    int32_t m_nSampleRate = 22050;
    int32_t m_nBits = 16;
    float m_fPlayedSeconds = 0.0f;
    float m_fStopTime = 0.0f;
    std::unique_ptr<CWaveSound> m_slots[kSlotCount];
};

extern CAudioManager* g_pAudioManager;
