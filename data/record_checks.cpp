/*
 * Judges a lesson or list record held in memory and returns the first fault found as a phrase, or
 * an empty text when there is none. The lesson check bounds the counts first, since later loops
 * use them as limits into fixed arrays. It then proves the text fields terminated, and only after
 * that looks at sample ranges, sound rows and the list directory, whose file names are read as C
 * strings. The list check follows the same pattern on a smaller record. Nothing is modified or
 * remembered between calls.
 */
#include "data/record_checks.h"

#include <set>

#include "data/plain_name.h"

namespace {

// Taking the array by reference fixes N to the field's width, so the scan stops at the field's end
// even when no zero is there. Ten non-zero characters in a 10-wide file name give false.
template <typename Char, size_t N>
bool IsTerminated(const Char (&field)[N]) {
    for (Char c : field) {
        if (c == 0) return true;
    }
    return false;
}

template <typename Row, size_t N>
int FirstUnterminated(const Row (&rows)[N]) {
    // Row 0 can be the faulty one, so callers must test the result with >= 0, not for non-zero.
    for (size_t i = 0; i < N; ++i) {
        if (!IsTerminated(rows[i])) return static_cast<int>(i);
    }
    return -1;
}

std::string Row(const char* what, int row) { return what + std::string(" ") + std::to_string(row); }

// Goes through the full tables, not just the counted rows: with a sound count of 5, an
// unterminated stem in row 2000 still fails the lesson.
std::string FindTextDamage(const LessonData& lesson) {
    for (int i = 0; i < kMaxSoundEntries; ++i) {
        if (!IsTerminated(lesson.sounds[i].szFileStem)) return Row("the file name of sound", i) + " is not terminated";
    }
    if (FirstUnterminated(lesson.szKeyRows) >= 0 || FirstUnterminated(lesson.szShiftKeyRows) >= 0 ||
        !IsTerminated(lesson.szAccentList1) || !IsTerminated(lesson.szAccentList2)) {
        return "a keyboard row is not terminated";
    }
    if (const int i = FirstUnterminated(lesson.szEnglish); i >= 0) return Row("English text", i) + " is not terminated";
    for (int i = 0; i < kMaxPhrases; ++i) {
        if (!IsTerminated(lesson.phrases[i].szText)) return Row("Spanish text", i) + " is not terminated";
    }
    if (const int i = FirstUnterminated(lesson.directory.szNames); i >= 0) return Row("the name of list", i) + " is not terminated";
    if (const int i = FirstUnterminated(lesson.directory.szFileNames); i >= 0) {
        return Row("the file name of list", i) + " is not terminated";
    }
    return {};
}

std::string FindDirectoryDamage(const ListDirectory& dir) {
    int present = 0;
    std::set<int> slots;
    std::set<std::string> files;
    for (int i = 0; i < kMaxLists; ++i) {
        // A free entry is skipped whole, so a stale slot or file name left in it does no harm.
        if (dir.bPresent[i] == 0) continue;
        if (dir.bPresent[i] != 1) return Row("the present flag of list", i) + " is neither 0 nor 1";
        ++present;
        // Width 10 less the terminator leaves 9 characters.
        if (!IsPlainFileName(dir.szFileNames[i], kListFileNameWidth - 1)) return Row("list", i) + " has no plain file name";
        if (dir.nSlot[i] < 0 || dir.nSlot[i] >= kMaxLists) return Row("list", i) + " has its record outside the 100 slots";
        // insert().second is false when the value was already there, which catches two lists on
        // one slot.
        if (!slots.insert(dir.nSlot[i]).second) return Row("list", i) + " shares its record with another list";
        if (!files.insert(dir.szFileNames[i]).second) return Row("list", i) + " shares its file with another list";
    }
    if (dir.nListCount != present) {
        return "the list count " + std::to_string(dir.nListCount) + " is not the " + std::to_string(present) +
               " lists present";
    }
    return {};
}

}  // namespace

std::string FindLessonDamage(const LessonData& lesson) {
    if (lesson.nSoundCount < 0 || lesson.nSoundCount > kMaxSoundEntries) {
        return "its sound count " + std::to_string(lesson.nSoundCount) + " is outside 0 to 2001";
    }
    if (lesson.nPhraseCount < 0 || lesson.nPhraseCount > kMaxPhrases) {
        return "its entry count " + std::to_string(lesson.nPhraseCount) + " is outside 0 to 1000";
    }
    if (std::string text = FindTextDamage(lesson); !text.empty()) return text;
    for (int i = 0; i < lesson.nSoundCount; ++i) {
        const SoundEntry& sound = lesson.sounds[i];
        // Equal start and end pass as an empty range: 100 to 100 is accepted, 100 to 99 is not.
        if (sound.nStartSample < 0 || sound.nEndSample < sound.nStartSample || sound.nStreamPosition < 0) {
            return Row("sound", i) + " has no sample range";
        }
    }
    for (int i = 0; i < lesson.nPhraseCount; ++i) {
        for (int32_t sound : lesson.phrases[i].nSound) {
            // With 10 sounds, -1 to 9 pass; -1 is accepted although it is no row.
            if (sound < -1 || sound >= lesson.nSoundCount) return Row("entry", i) + " names a sound outside the table";
        }
    }
    return FindDirectoryDamage(lesson.directory);
}

std::string FindListDamage(const ListRecord& record) {
    if (record.bUsed != 1) return "it is not marked as a list";
    if (record.nWordCount < 0 || record.nWordCount > kMaxListWords) {
        return "its word count " + std::to_string(record.nWordCount) + " is outside 0 to 50";
    }
    if (record.nModelCount < 0 || record.nModelCount > kMaxListModels) {
        return "its shape count " + std::to_string(record.nModelCount) + " is outside 0 to 50";
    }
    // All 50 shape rows are checked, whatever the shape count says.
    for (int i = 0; i < kMaxListModels; ++i) {
        if (!IsTerminated(record.models[i].szMeshName) || !IsTerminated(record.models[i].szPictureName)) {
            return Row("the names of shape", i) + " are not terminated";
        }
    }
    return {};
}
