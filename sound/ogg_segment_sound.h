#pragma once
#include "sound/speech_decoder.h"
#include "sound/wave_sound.h"

// The speech slot's sound: one sample range of a speech file decoded into one large static buffer,
// which is refilled in place for every word, with a start fraction and a pause cursor of its own.
class COggSegmentSound : public CWaveSound {
public:
    static constexpr uint32_t kSegmentBufferBytes = 1843200;

    COggSegmentSound(std::unique_ptr<audio::SoundBuffer> buffer, uint32_t bufferBytes, bool volumeUsable,
                     FILE* speechFile, int64_t streamPosition, int64_t startSample, int64_t endSample,
                     float playFrom, float playTo);
    ~COggSegmentSound() override;

    bool Reset() override;
    bool Play() override;
    bool PlayFrom(uint32_t bytePosition) override;
    bool Pause() override;
    bool Stop() override;
    bool DecodeSegment() override;

    uint32_t GetDecodedBytes() const { return m_nDecodedBytes; }

private:
    static BufferList One(std::unique_ptr<audio::SoundBuffer> buffer);

    uint32_t m_nSavedCursor = 0;
    uint32_t m_nDecodedBytes = 0;
    CSpeechDecoder m_decoder;
};
