#pragma once
#include <cstdint>
#include <cstdio>

using SpeechEndCallback = void (*)();

// Speaks lesson recordings by their sound index: one whole, a part of one, or a queue of them in turn
// with a pause after each, on its own millisecond clock, and calls back when a recording and its pause
// are over.
class CSpeechManager {
public:
    static constexpr int kQueueCapacity = 1000;
    using ClockFunction = uint32_t (*)();

    explicit CSpeechManager(ClockFunction clock = nullptr);  // the steady millisecond clock by default
    ~CSpeechManager();
    CSpeechManager(const CSpeechManager&) = delete;
    CSpeechManager& operator=(const CSpeechManager&) = delete;

    bool Init() { return true; }
    void SetPause(float testSpeed);
    float GetPause() const { return m_fPause; }
    void ClearQueue();
    bool Enqueue(int soundIndex);
    int GetQueueCount() const { return m_nQueueCount; }
    // The queue position of the entry now speaking, or -1 when no queue plays. Entries that cannot be
    // played are skipped, so a caller that follows the queue (play-all's highlight) reads this rather
    // than counting callbacks.
    int GetPlayingQueuePosition() const;
    bool PlayWord(int soundIndex, SpeechEndCallback callback, int volumeChoice);
    bool PlayWordPart(int soundIndex, SpeechEndCallback callback, float from, float to);
    bool PlayQueue(int position, SpeechEndCallback callback, int volumeChoice);
    bool PlayNext();
    void Stop();
    void StopAll();
    void Pause();
    void Resume();
    void SetSingleMode() { m_nMode = kSingleMode; }
    void SetPauseAfterEach(bool on) { m_bPauseAfterEach = on; }
    bool IsIdle() const { return m_nIdleState == 1; }
    bool IsBusy() const { return m_nIdleState == 0; }
    // Whether a word or the pause after it is still being timed, so that Update has work in later frames.
    bool IsTimingWord() const { return m_bClockOn || m_bSlotStopDue; }
    bool IsPlaying(int soundIndex) const;
    float GetProgress(int soundIndex) const;
    int64_t GetCurrentDurationMs() const;
    int64_t GetDurationMs(int soundIndex) const;
    const char* GetSoundName(int soundIndex) const;
    int64_t GetSoundStart(int soundIndex) const;
    int64_t GetSoundEnd(int soundIndex) const;
    int64_t GetSoundStreamPos(int soundIndex) const;
    int GetSoundCount() const;
    void QueueAllSounds();
    void SetSpeechVolume(float level);
    // State 2 counts as neither idle nor busy.
    void SetIdleState2() { m_nIdleState = 2; }
    // A row's start or end sample; false outside the table.
    bool SetSoundStart(int soundIndex, int64_t sample);
    bool SetSoundEnd(int soundIndex, int64_t sample);
    int64_t GetSoundExtra(int soundIndex) const;  // the row's fourth value, 0 outside the table
    void Update();

private:
    static constexpr int kSingleMode = 2;
    static constexpr int kQueueMode = 0;

    bool Play(int soundIndex, int volumeChoice, float from, float to);
    bool OpenSoundFile(int soundIndex);
    void CloseSoundFile();
    void StartSound(int soundIndex, float from, float to);
    float GetFrameTime();
    void ResetClock();

    ClockFunction m_clock;
    int32_t m_nCurrentSound = -1;
    int32_t m_nQueue[kQueueCapacity + 1] = {};
    int32_t m_nQueueCount = 0;
    int32_t m_nQueueCursor = 0;
    float m_fPause = 1.0f;
    float m_fDuration = 0.0f;
    float m_fElapsed = 0.0f;
    float m_fFrameTime = 0.0f;
    uint32_t m_nClockBase = 0;
    int32_t m_nMode = kSingleMode;
    int32_t m_nIdleState = 1;
    int32_t m_nVolumeChoice = 3;
    SpeechEndCallback m_pEndCallback = nullptr;
    int32_t m_nPlayingSound = -1;
    bool m_bClockOn = false;
    bool m_bPauseAfterEach = false;
    bool m_bSlotStopDue = false;  // the slot is still to be stopped once the device has played the word out
    int32_t m_nPlayingQueuePosition = -1;
    FILE* m_pSpeechFile = nullptr;
};

extern CSpeechManager* g_pSpeechManager;
