#pragma once
#include <string>
#include <vector>

#include "data/list_record.h"
#include "tools/lesson/reset_view.h"
#include "tools/lesson/vocabulary.h"
#include "tools/lesson/word_in_view.h"

namespace lesson_tool {

// One initial list as written in its source: "name: ..." then one Spanish text of the vocabulary a line.
struct ListSource {
    std::u16string name;
    std::vector<int> entries;  // lesson entry indexes, in the order written
};

constexpr size_t kMinInitialListWords = 10;
constexpr size_t kMaxInitialListWords = 30;

bool ReadListSource(const std::string& path, const std::vector<VocabularyEntry>& vocabulary, ListSource& list,
                    std::vector<std::string>& errors);

// Both sides of a vocabulary entry at the default word scale.
WordExtent MeasureWord(const WordLabelMeasure& measure, const VocabularyEntry& entry);

// The views a shipped list must fit: every word's labels and boxes inside each, no label over another
// word's label in any. Words come nearer the edges as the view narrows and closer together as it widens,
// so a layout that fits the narrowest and the widest fits every view whose shape lies between them.
const std::vector<ViewSize>& ShippedListViews();

// Lays the words out in columns, read downward, in front of the reset view: every label and box inside
// each of `views` with a margin (and above the list editor's picture strip), and no label over another
// word's label. Rows get the default scale and colours of a new list. False, with the reason, when the
// words do not fit one view at the default text size: such a list must be split.
bool LayOutList(const ListSource& list, const std::vector<WordExtent>& words, const std::vector<ViewSize>& views,
                ListRecord& record, std::string& error);

}  // namespace lesson_tool
