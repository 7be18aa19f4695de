#pragma once
// The magnitudes of the few recordings the pronunciation screen shows next, decoded a slice a frame before
// they are needed: stepping to a word then copies its waveform instead of decoding it while the learner
// waits. A recording is known by its sound-table row (file stem, range and stream position), not by its
// index, so a changed row or list never hands out another recording's magnitudes.
#include <cstdint>
#include <memory>
#include <span>

#include "data/lesson_data.h"
#include "sound/speech_decoder.h"
#include "sound/waveform_data.h"

class CWaveformCache {
public:
    static constexpr int kEntries = 4;  // the word shown, the next, the previous and the one just left

    CWaveformCache() = default;
    CWaveformCache(const CWaveformCache&) = delete;
    CWaveformCache& operator=(const CWaveformCache&) = delete;

    // The sound's magnitudes into `out`, the same as CSpeechDecoder::MakeWaveform gives them: copied when
    // they are complete here, else by finishing the slices begun for it, else decoded now. False (and
    // `out` empty) when the recording cannot be decoded.
    bool MakeWaveform(CWaveformData* out, int soundIndex);
    // Decodes towards the first of `sounds` not yet complete here, then the next, until
    // `budgetMicroseconds` are spent: at least one step (opening a range with its seek, or one read), and
    // no read begun after the budget ran out. True when every one of them is complete or cannot be decoded.
    bool Prefetch(std::span<const int> sounds, int64_t budgetMicroseconds);
    bool Holds(int soundIndex) const;  // complete here
    // Ends the decode under way (its file is closed); what is complete stays.
    void StopDecoding();
    void Clear();

private:
    enum class State { kEmpty, kDecoding, kComplete, kFailed };
    struct Entry {
        SoundEntry key{};
        State state = State::kEmpty;
        uint32_t lastUse = 0;
        std::unique_ptr<CWaveformData> data;
    };

    Entry* Find(const SoundEntry& row);
    const Entry* Find(const SoundEntry& row) const;
    // The entry to fill for `row`: an empty one, else the least recently used one that is not among
    // `keep`. The decode in progress is abandoned when its entry is taken.
    Entry* Claim(const SoundEntry& row, std::span<const int> keep);
    void Touch(Entry& entry) { entry.lastUse = ++m_tick; }
    bool Settled(int soundIndex) const;  // complete, failed, or no row to decode

    Entry m_entries[kEntries];
    Entry* m_pDecoding = nullptr;  // the entry whose slices are under way in m_Decoder
    CSpeechDecoder m_Decoder;      // its own stream, so a decode may stay open between frames
    uint32_t m_tick = 0;
};
