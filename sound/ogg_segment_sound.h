#pragma once
#include "sound/speech_decoder.h"
#include "sound/wave_sound.h"

// The speech slot's sound: one sample range of a speech file decoded into one large static buffer,
// which is refilled in place for every word, with a start fraction and a pause cursor of its own.
// A whole word is decoded in parts so that it starts at once: DecodeSegment decodes the first part and
// DecodeMore the rest, a part per frame, long before playback gets there. A part of a word (start or
// end fraction given) is decoded whole at once, since its positions are fractions of the whole.
class COggSegmentSound : public CWaveSound {
public:
    static constexpr uint32_t kSegmentBufferBytes = 1843200;
    static constexpr uint32_t kFirstPartBytes = 32768;  // about 0.37 s of speech
    static constexpr uint32_t kFramePartBytes = 32768;  // per frame: many times what one frame plays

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

    // Decodes at least `bytes` more of the segment (whole decoder chunks); false when nothing remains.
    bool DecodeMore(uint32_t bytes);
    bool IsDecoding() const { return m_bDecoding; }
    uint32_t GetDecodedBytes() const { return m_nDecodedBytes; }

private:
    static BufferList One(std::unique_ptr<audio::SoundBuffer> buffer);
    void DecodeUpTo(uint32_t limit);
    void FinishDecoding();

    uint32_t m_nSavedCursor = 0;
    uint32_t m_nDecodedBytes = 0;
    uint32_t m_nDirtyBytes = kSegmentBufferBytes;  // bytes past this are known to be zero
    bool m_bDecoding = false;
    CSpeechDecoder m_decoder;
};
