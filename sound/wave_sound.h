#pragma once
#include <cstdint>
#include <cstdio>
#include <memory>
#include <vector>

#include "platform/audio/sound_buffer.h"
#include "sound/riff_wave_file.h"

// A sound of one slot: static buffers holding the whole sound, with the operations the audio manager
// plays, pauses, stops and refills it by. This base holds a sound read from a wave file.
class CWaveSound {
public:
    using BufferList = std::vector<std::unique_ptr<audio::SoundBuffer>>;

    CWaveSound(BufferList buffers, uint32_t bufferBytes, std::unique_ptr<CRiffWaveFile> waveFile);
    virtual ~CWaveSound();
    CWaveSound(const CWaveSound&) = delete;
    CWaveSound& operator=(const CWaveSound&) = delete;

    virtual bool Reset();
    virtual bool Play();
    virtual bool PlayFrom(uint32_t bytePosition);
    virtual bool Pause();
    virtual bool Stop();
    virtual bool DecodeSegment();

    void SetSegment(FILE* speechFile, int64_t streamPosition, int64_t startSample, int64_t endSample, float playFrom,
                    float playTo);
    uint32_t GetBufferBytes() const { return m_bufferBytes; }
    bool FillBufferWithSound(audio::SoundBuffer* buffer, bool repeat);
    audio::SoundBuffer* GetFreeBuffer();
    // A buffer that lost its sound would be restored and *restored set. Our mixer keeps every buffer in
    // memory, so none is ever lost: success without a restore.
    bool RestoreBuffer(audio::SoundBuffer* buffer, bool* restored);
    audio::SoundBuffer* GetBuffer(uint32_t index);
    bool IsPlaying() const;
    // Level 0..1 of the first buffer as (1 - level) x -3500 hundredths of a decibel; false outside 0..1.
    bool SetVolume(float level);
    bool VolumeDown();
    bool VolumeUp();
    bool SetQuiet();
    void SetStreamFlag(bool stream) { m_bStream = stream; }
    bool GetStreamFlag() const { return m_bStream; }

    static int32_t VolumeOfLevel(float level);

protected:
    BufferList m_buffers;
    uint32_t m_bufferBytes;
    std::unique_ptr<CRiffWaveFile> m_waveFile;
    bool m_bStream = false;
    int32_t m_nState = 0;  // 0 stopped, 1 playing, 2 paused
    bool m_bVolumeUsable = true;
    FILE* m_pSpeechFile = nullptr;
    int64_t m_nStartSample = 0;
    int64_t m_nEndSample = 0;
    int64_t m_nStreamPosition = 0;
    float m_fPlayFrom = 0.0f;
    float m_fPlayTo = 1.0f;

private:
    bool ChangeVolume(int32_t delta);
};
