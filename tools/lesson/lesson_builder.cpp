/*
 * Fills a LessonData in stages. FillTexts comes first: it sets the phrases, their count and the
 * keyboard, and marks the phrases as having no sound. CountDistinctCharacters reads those fields,
 * so its number means something only afterwards. FillSounds writes the sound table and then links
 * the entries to their rows, and FillDirectory numbers the lists; both return false with a message
 * when the input does not fit.
 */
#include "tools/lesson/lesson_builder.h"

#include <array>
#include <cstdio>
#include <cstring>

#include "data/wide_text.h"
#include "tools/lesson/keyboard_rows.h"

namespace lesson_tool {
namespace {

// The field is cleared first so that nothing of an earlier text remains behind a shorter one.
template <size_t N>
void PutText(char16_t (&field)[N], const std::u16string& text) {
    std::memset(field, 0, sizeof(field));
    WideCopy(field, N, text.c_str());
}

// seen and count run on from call to call, so a letter already met in another field is not counted
// twice. A field filled to its end needs no terminating zero.
template <size_t N>
void CountField(const char16_t (&field)[N], std::array<bool, 65536>& seen, size_t& count) {
    for (size_t i = 0; i < N && field[i] != 0; ++i) {
        if (field[i] != u' ' && !seen[field[i]]) {
            seen[field[i]] = true;
            ++count;
        }
    }
}

}  // namespace

void FillTexts(const std::vector<VocabularyEntry>& vocabulary, LessonData& lesson) {
    const size_t count = std::min(vocabulary.size(), size_t(kMaxPhrases));
    for (size_t i = 0; i < count; ++i) {
        PutText(lesson.phrases[i].szText, vocabulary[i].foreign);
        PutText(lesson.szEnglish[i], vocabulary[i].english);
        // -1 stands until FillSounds puts row numbers here.
        lesson.phrases[i].nSound[0] = -1;
        lesson.phrases[i].nSound[1] = -1;
    }
    lesson.nPhraseCount = int32_t(count);
    FillSpanishKeyboard(lesson);
    // Four bytes: the three letters and the terminating zero.
    std::memcpy(lesson.szTag, "RKW", 4);
}

size_t CountDistinctCharacters(const LessonData& lesson) {
    std::array<bool, 65536> seen{};
    size_t count = 0;
    for (int i = 0; i < lesson.nPhraseCount && i < kMaxPhrases; ++i) {
        CountField(lesson.szEnglish[i], seen, count);
        CountField(lesson.phrases[i].szText, seen, count);
    }
    for (int k = 0; k < 4; ++k) {
        CountField(lesson.szKeyRows[k], seen, count);
        CountField(lesson.szShiftKeyRows[k], seen, count);
    }
    CountField(lesson.szAccentList1, seen, count);
    CountField(lesson.szAccentList2, seen, count);
    CountField(u"_*", seen, count);
    return count;
}

bool FillSounds(const std::vector<SoundRow>& rows, int entryCount, LessonData& lesson, std::string& error) {
    if (rows.size() != size_t(entryCount) * 2 || rows.size() > size_t(kMaxSoundEntries)) {
        error = "two recordings per entry expected";
        return false;
    }
    for (size_t r = 0; r < rows.size(); ++r) {
        // The stem must be shorter than the field: the copy below brings no terminating zero and
        // relies on the one left by the memset.
        if (rows[r].stem.empty() || rows[r].stem.size() >= size_t(kSoundStemWidth)) {
            error = "bad speech file stem " + rows[r].stem;
            return false;
        }
        SoundEntry& entry = lesson.sounds[r];
        std::memset(&entry, 0, sizeof(entry));
        entry.nStartSample = rows[r].start;
        entry.nEndSample = rows[r].end;
        entry.nStreamPosition = rows[r].streamPosition;
        std::memcpy(entry.szFileStem, rows[r].stem.data(), rows[r].stem.size());
    }
    lesson.nSoundCount = int32_t(rows.size());
    // With 300 entries, entry 5 gets rows 5 and 305.
    for (int i = 0; i < entryCount; ++i) {
        lesson.phrases[i].nSound[0] = i;
        lesson.phrases[i].nSound[1] = entryCount + i;
    }
    return true;
}

bool FillDirectory(const std::vector<ListSource>& lists, LessonData& lesson, std::string& error) {
    ListDirectory& dir = lesson.directory;
    // Cleared before the check, so a refused call leaves an empty directory.
    std::memset(&dir, 0, sizeof(dir));
    if (lists.size() > size_t(kMaxLists)) {
        error = std::to_string(lists.size()) + " lists, at most " + std::to_string(kMaxLists);
        return false;
    }
    const size_t count = lists.size();
    for (size_t i = 0; i < count; ++i) {
        PutText(dir.szNames[i], lists[i].name);
        std::snprintf(dir.szFileNames[i], sizeof(dir.szFileNames[i]), "%d", int(i));
        dir.bPresent[i] = 1;
        dir.nSlot[i] = int32_t(i);
    }
    dir.nListCount = int32_t(count);
    return true;
}

}  // namespace lesson_tool
