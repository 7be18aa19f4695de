/*
 * Reads phrase pairs from the source files and collects messages instead of stopping at the first
 * fault. Lines are split at the bar, decoded, checked and added in file and line order, while two
 * maps that span all the files find repeats. Entries with a long or repeated text are still added,
 * so the entries are of use only when the result is true.
 */
#include "tools/lesson/vocabulary.h"

#include <map>

#include "data/lesson_data.h"
#include "tools/lesson/text_source.h"

namespace lesson_tool {

bool ReadVocabulary(const std::vector<std::string>& files, std::vector<VocabularyEntry>& entries,
                    std::vector<std::string>& errors) {
    // The caller's vector may already hold messages, so success means that none was added here.
    const size_t errorsBefore = errors.size();
    std::map<std::u16string, std::string> seenForeign, seenEnglish;
    for (const std::string& file : files) {
        std::vector<SourceLine> lines;
        std::string error;
        if (!ReadSourceLines(file, lines, error)) {
            errors.push_back(error);
            continue;
        }
        for (const SourceLine& line : lines) {
            const size_t bar = line.text.find(" | ");
            // In "a | b | c" the first separator is at 1, the second search starts at 4 and finds
            // another at 5, so the line is refused.
            if (bar == std::string::npos || line.text.find(" | ", bar + 3) != std::string::npos) {
                errors.push_back(Where(line) + ": expected \"Spanish | English\"");
                continue;
            }
            VocabularyEntry entry;
            entry.foreignUtf8 = line.text.substr(0, bar);
            const std::string english = line.text.substr(bar + 3);
            if (!DecodeRecordText(entry.foreignUtf8, entry.foreign) || !DecodeRecordText(english, entry.english)) {
                errors.push_back(Where(line) + ": a character outside U+0020..U+00FE");
                continue;
            }
            if (entry.foreign.empty() || entry.english.empty()) {
                errors.push_back(Where(line) + ": empty text");
                continue;
            }
            // Lengths count UTF-16 units, so an accented letter is one although it takes two bytes
            // in the file. There is no early exit from here on, so one line can leave several
            // messages.
            if (entry.foreign.size() > kMaxForeignLength) errors.push_back(Where(line) + ": Spanish text too long");
            if (entry.english.size() > kMaxEnglishLength) errors.push_back(Where(line) + ": English text too long");
            // A failed emplace keeps the older value, so a third use also points to the first.
            if (auto [it, added] = seenForeign.emplace(entry.foreign, Where(line)); !added) {
                errors.push_back(Where(line) + ": Spanish text repeats " + it->second);
            }
            if (auto [it, added] = seenEnglish.emplace(entry.english, Where(line)); !added) {
                errors.push_back(Where(line) + ": English text repeats " + it->second);
            }
            entries.push_back(std::move(entry));
        }
    }
    // The vector is not cleared at the start, so entries passed in by the caller count towards the
    // limit.
    if (entries.size() > size_t(kMaxPhrases)) {
        errors.push_back("more than " + std::to_string(kMaxPhrases) + " entries");
    }
    return errors.size() == errorsBefore;
}

}  // namespace lesson_tool
