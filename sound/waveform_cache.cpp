/*
 * Keeps decoded magnitudes in a small fixed array of entries, each keyed by a copy of its
 * sound-table row. Prefetch takes an entry from empty through decoding to complete or failed in
 * time-limited slices, while MakeWaveform finishes or performs a decode at once and copies the
 * result out. At most one entry is decoding, the one m_pDecoding points to, and m_Decoder fills
 * that entry's data, so state, pointer and decoder have to change together.
 */
#include "sound/waveform_cache.h"

#include <chrono>
#include <cstring>
#include <limits>

#include "sound/sound_table.h"

namespace {

bool SameRow(const SoundEntry& a, const SoundEntry& b) {
    return a.nStartSample == b.nStartSample && a.nEndSample == b.nEndSample &&
           a.nStreamPosition == b.nStreamPosition && std::memcmp(a.szFileStem, b.szFileStem, sizeof a.szFileStem) == 0;
}

// Copies the filled part of the array and no more: 100 magnitudes move 400 bytes, and floats past
// nCount in the target keep their old values.
void CopyMagnitudes(const CWaveformData& from, CWaveformData* to) {
    to->nCount = from.nCount;
    std::memcpy(to->fMagnitudes, from.fMagnitudes, static_cast<size_t>(from.nCount) * sizeof(float));
}

constexpr int kAllReads = std::numeric_limits<int>::max();

}  // namespace

CWaveformCache::Entry* CWaveformCache::Find(const SoundEntry& row) {
    for (Entry& e : m_entries) {
        if (e.state != State::kEmpty && SameRow(e.key, row)) return &e;
    }
    return nullptr;
}

const CWaveformCache::Entry* CWaveformCache::Find(const SoundEntry& row) const {
    return const_cast<CWaveformCache*>(this)->Find(row);
}

// An entry still decoding or failed does not count, nor does an index without a row.
bool CWaveformCache::Holds(int soundIndex) const {
    const SoundEntry* row = FindSoundRow(soundIndex);
    const Entry* e = row ? Find(*row) : nullptr;
    return e && e->state == State::kComplete;
}

void CWaveformCache::StopDecoding() {
    if (!m_pDecoding) return;
    m_Decoder.Close();
    // The partial magnitudes must not be found later, so the entry becomes empty and its decode
    // starts over next time; the buffer stays allocated for reuse.
    m_pDecoding->state = State::kEmpty;
    m_pDecoding = nullptr;
}

void CWaveformCache::Clear() {
    StopDecoding();
    for (Entry& e : m_entries) e.state = State::kEmpty;
}

CWaveformCache::Entry* CWaveformCache::Claim(const SoundEntry& row, std::span<const int> keep) {
    Entry* best = nullptr;
    for (Entry& e : m_entries) {
        if (e.state == State::kEmpty) {
            best = &e;
            break;
        }
        bool kept = false;
        for (int sound : keep) {
            const SoundEntry* k = FindSoundRow(sound);
            if (k && SameRow(*k, e.key)) kept = true;
        }
        // Among entries not kept, the smallest lastUse wins: ticks 7, 3 and 9 give the entry with
        // 3.
        if (!kept && (!best || e.lastUse < best->lastUse)) best = &e;
    }
    if (!best) return nullptr;
    if (best == m_pDecoding) StopDecoding();
    best->key = row;
    best->state = State::kEmpty;
    if (!best->data) best->data = std::make_unique<CWaveformData>();
    best->data->nCount = 0;
    Touch(*best);
    return best;
}

bool CWaveformCache::MakeWaveform(CWaveformData* out, int soundIndex) {
    if (!out) return false;
    out->nCount = 0;
    const SoundEntry* row = FindSoundRow(soundIndex);
    if (!row) return false;
    Entry* e = Find(*row);
    if (e && e->state == State::kDecoding) {
        m_Decoder.StepWaveform(kAllReads);  // the rest of the slices begun for it
        e->state = State::kComplete;
        m_pDecoding = nullptr;
    }
    if (!e || e->state != State::kComplete) {
        // Find met no entry for this row, so the keep list protects none and the least recently
        // used entry may go, even one Prefetch is decoding.
        if (!e) e = Claim(*row, std::span<const int>(&soundIndex, 1));
        if (!e) return false;
        // Uses the shared decoder, so a slice decode open in m_Decoder for another entry can go on
        // afterwards.
        if (!g_SpeechDecoder.MakeWaveform(e->data.get(), soundIndex)) {
            e->state = State::kFailed;  // tried again at the next load: the file may be there by then
            return false;
        }
        e->state = State::kComplete;
    }
    Touch(*e);
    CopyMagnitudes(*e->data, out);
    return true;
}

bool CWaveformCache::Settled(int soundIndex) const {
    const SoundEntry* row = FindSoundRow(soundIndex);
    if (!row) return true;
    const Entry* e = Find(*row);
    return e && (e->state == State::kComplete || e->state == State::kFailed);
}

bool CWaveformCache::Prefetch(std::span<const int> sounds, int64_t budgetMicroseconds) {
    using Clock = std::chrono::steady_clock;
    const Clock::time_point start = Clock::now();
    const auto budget = std::chrono::microseconds(budgetMicroseconds);
    for (int sound : sounds) {
        const SoundEntry* row = FindSoundRow(sound);
        if (Entry* e = row ? Find(*row) : nullptr) Touch(*e);
    }
    bool spent = false;
    for (int sound : sounds) {
        if (spent) break;
        if (Settled(sound)) continue;
        const SoundEntry* row = FindSoundRow(sound);
        // Not null here: an index without a row counts as settled and was passed over above.
        Entry* e = Find(*row);
        if (!e) {
            StopDecoding();  // one decode at a time, and the sounds asked for first come first
            e = Claim(*row, sounds);
            // Happens when all four entries hold sounds of this list; the sound is skipped and the
            // call ends false.
            if (!e) continue;
            if (!m_Decoder.BeginWaveform(e->data.get(), sound)) {
                e->state = State::kFailed;
                continue;
            }
            e->state = State::kDecoding;
            m_pDecoding = e;
            // Opening and seeking may take a frame's whole share; the reads then wait for the next frame.
            spent = Clock::now() - start >= budget;
            if (spent) break;
        }
        // The clock is read after each step: with a budget of 2000 and reads of 900 microseconds,
        // the third read ends the call at 2700.
        for (;;) {
            const bool done = m_Decoder.StepWaveform(1);
            spent = Clock::now() - start >= budget;
            if (done) {
                e->state = State::kComplete;
                m_pDecoding = nullptr;
            }
            if (done || spent) break;
        }
    }
    for (int sound : sounds) {
        if (!Settled(sound)) return false;
    }
    return true;
}
