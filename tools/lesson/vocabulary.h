#pragma once
#include <string>
#include <vector>

namespace lesson_tool {

struct VocabularyEntry {
    std::u16string foreign;
    std::u16string english;
    std::string foreignUtf8;  // as written, for the speech synthesiser
};

// Limits of the lesson file and of what the program can show.
constexpr size_t kMaxForeignLength = 75;
constexpr size_t kMaxEnglishLength = 81;

// Reads "Spanish | English" lines from the files of a folder (name order, then line order). Every problem
// is reported, not only the first: malformed lines, characters outside U+0020..U+00FE, texts too long for
// their fields, an entry whose Spanish or English text repeats another's (the learner could not tell them
// apart), more entries than the lesson holds.
bool ReadVocabulary(const std::vector<std::string>& files, std::vector<VocabularyEntry>& entries,
                    std::vector<std::string>& errors);

}  // namespace lesson_tool
