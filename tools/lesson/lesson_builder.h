#pragma once
#include <string>
#include <vector>

#include "data/lesson_data.h"
#include "tools/lesson/list_layout.h"
#include "tools/lesson/vocabulary.h"

namespace lesson_tool {

constexpr size_t kMaxDistinctCharacters = 254;  // letter meshes 0..253; the space takes the last number

// The texts of the lesson: entries in order, each with its English text; the keyboard of the edition.
void FillTexts(const std::vector<VocabularyEntry>& vocabulary, LessonData& lesson);

// Non-space characters over every text, key row, accent list and "_*" of the lesson.
size_t CountDistinctCharacters(const LessonData& lesson);

// Sound rows: the first voice's recordings of all entries, then the second voice's, so entry i speaks
// rows i and entryCount + i.
struct SoundRow {
    std::string stem;
    int64_t start, end, streamPosition;
};
bool FillSounds(const std::vector<SoundRow>& rows, int entryCount, LessonData& lesson, std::string& error);

// The list directory: entry i named after list i, file name and slot i. More lists than the directory
// holds are refused, so that no caller walks the lists past its entries.
bool FillDirectory(const std::vector<ListSource>& lists, LessonData& lesson, std::string& error);

}  // namespace lesson_tool
