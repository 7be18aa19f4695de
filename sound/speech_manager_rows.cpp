// Writing the lesson's sound rows through the speech manager, which reads them everywhere else.
#include "sound/sound_table.h"
#include "sound/speech_manager.h"

namespace {

// FindSoundRow only vets the index; the writable pointer comes from g_LessonData.sounds, so a
// refused index gives null and both setters return false without writing.
SoundEntry* WritableRow(int soundIndex) {
    return FindSoundRow(soundIndex) ? &g_LessonData.sounds[soundIndex] : nullptr;
}

}  // namespace

bool CSpeechManager::SetSoundStart(int soundIndex, int64_t sample) {
    SoundEntry* row = WritableRow(soundIndex);
    if (!row) return false;
    // Stored as given, without comparison to nEndSample.
    row->nStartSample = sample;
    return true;
}

bool CSpeechManager::SetSoundEnd(int soundIndex, int64_t sample) {
    SoundEntry* row = WritableRow(soundIndex);
    if (!row) return false;
    row->nEndSample = sample;
    return true;
}

int64_t CSpeechManager::GetSoundExtra(int soundIndex) const {
    const SoundEntry* row = FindSoundRow(soundIndex);
    // A 0 can also be the row's own stored value.
    return row ? row->nUnused : 0;
}
