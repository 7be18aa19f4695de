#include "sound/sound_table.h"

#include <algorithm>
#include <cstring>

#include "data/globals.h"
#include "data/plain_name.h"

int SoundTableRows() { return std::clamp(g_LessonData.nSoundCount, 0, kMaxSoundEntries); }

const SoundEntry* FindSoundRow(int soundIndex) {
    if (soundIndex < 0 || soundIndex >= SoundTableRows()) return nullptr;
    return &g_LessonData.sounds[soundIndex];
}

std::string SoundRowStem(const SoundEntry& row) {
    const std::string stem(row.szFileStem, strnlen(row.szFileStem, kSoundStemWidth));
    if (stem.size() >= kSoundStemWidth || !IsPlainFileName(stem.c_str(), kSoundStemWidth - 1)) return {};
    return stem;
}

std::string SpeechFilePath(const SoundEntry& row) {
    const std::string stem = SoundRowStem(row);
    if (stem.empty()) return {};
    return std::string(g_Globals.GetSpeechFolder()) + stem + ".ogg";
}

int64_t SampleRangeFrames(int64_t startSample, int64_t endSample) {
    return endSample > startSample && startSample >= 0 ? endSample - startSample : 0;
}

int64_t SoundRowFrames(const SoundEntry& row) { return SampleRangeFrames(row.nStartSample, row.nEndSample); }
