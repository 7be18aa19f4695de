/*
 * Looks up rows of the lesson's sound table and turns a row into a speech file path, an open file
 * or a length in frames. Values read from the lesson are checked on the way. The row count is
 * clamped to the table's capacity, so a damaged count cannot lead past the array, and a bad index,
 * stem or range gives null, empty or 0.
 */
#include "sound/sound_table.h"

#include <algorithm>
#include <cstring>

#include "data/globals.h"
#include "data/plain_name.h"
#include "platform/sys/record_file.h"

int SoundTableRows() { return std::clamp(g_LessonData.nSoundCount, 0, kMaxSoundEntries); }

const SoundEntry* FindSoundRow(int soundIndex) {
    if (soundIndex < 0 || soundIndex >= SoundTableRows()) return nullptr;
    return &g_LessonData.sounds[soundIndex];
}

std::string SoundRowStem(const SoundEntry& row) {
    const std::string stem(row.szFileStem, strnlen(row.szFileStem, kSoundStemWidth));
    // A stem that fills its whole field has no terminating zero and is refused.
    if (stem.size() >= kSoundStemWidth || !IsPlainFileName(stem.c_str(), kSoundStemWidth - 1)) return {};
    return stem;
}

std::string SpeechFilePath(const SoundEntry& row) {
    const std::string stem = SoundRowStem(row);
    if (stem.empty()) return {};
    return std::string(g_Globals.GetSpeechFolder()) + stem + ".ogg";
}

FILE* OpenSpeechFile(const SoundEntry& row) {
    constexpr uint64_t kMaxSpeechFileBytes = uint64_t{1} << 30;
    const std::string path = SpeechFilePath(row);
    return path.empty() ? nullptr : sys::OpenRegularStream(path.c_str(), kMaxSpeechFileBytes);
}

int64_t SampleRangeFrames(int64_t startSample, int64_t endSample) {
    // Both are at least 0 here, so the difference itself cannot overflow.
    return endSample > startSample && startSample >= 0 ? std::min(endSample - startSample, kMaxRecordingFrames) : 0;
}

int64_t SoundRowFrames(const SoundEntry& row) { return SampleRangeFrames(row.nStartSample, row.nEndSample); }
