#pragma once
// A wave sound streamed through one looping buffer of `count` notification blocks: as the play cursor
// passes the end of a block, HandleNotification refills the block behind it from the file, with silence
// once the file has ended (or, looping, from the file's start again), and stops the buffer once the whole
// file has been heard. Nothing in the program makes one; CSoundManager::CreateStreaming does.
#include <cstdint>
#include <memory>

#include "sound/wave_sound.h"

class CStreamWaveSound : public CWaveSound {
public:
    // `file` is open for reading and holds PCM in the device's format; the buffer is `notifyCount`
    // blocks of `blockBytes`.
    CStreamWaveSound(std::unique_ptr<audio::SoundBuffer> buffer, uint32_t notifyCount, uint32_t blockBytes,
                     std::unique_ptr<CRiffWaveFile> file);

    // Restarts from the file's start, the buffer filled anew (round the file again when looping).
    bool Reset() override;
    void SetLooping(bool loop) { m_bLooping = loop; }
    bool Play() override;  // plays the buffer round and round while the blocks are refilled
    // One block refilled after the play cursor passed a block end; false when the block cannot be written.
    bool HandleNotification(bool loop);
    // Polls the buffer's notifications and handles each; for callers that poll once a frame.
    int Poll(bool loop);

    uint32_t GetTotalPlayed() const { return m_nTotalPlayed; }
    bool IsFillingWithSilence() const { return m_bFillWithSilence; }

private:
    bool FillBlock(uint32_t offset, bool loop);

    std::unique_ptr<CRiffWaveFile> m_streamFile;
    uint32_t m_nLastPlayPosition = 0;
    uint32_t m_nTotalPlayed = 0;
    uint32_t m_nBlockBytes;
    uint32_t m_nNextWriteOffset = 0;
    bool m_bFillWithSilence = false;
    bool m_bLooping = false;
};
