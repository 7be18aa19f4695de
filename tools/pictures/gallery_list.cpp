/*
 * Turns the gallery's text list into entries, checking syntax first, then the code point, then the
 * name. A bad line adds one message and is dropped while reading goes on, so a single run reports
 * the problems of the whole list. The caller must look at `errors`, as the valid entries are
 * returned either way.
 */
#include "tools/pictures/gallery_list.h"

#include <cstdlib>
#include <set>
#include <sstream>

#include "data/gallery_names.h"

namespace pictures {
namespace {

bool PlainWord(const std::string& word) {
    if (word.empty()) return false;
    for (char c : word) {
        if (!((c >= 'a' && c <= 'z') || c == '_')) return false;
    }
    return true;
}

}  // namespace

std::vector<GalleryEntry> ParseGalleryList(const std::string& text, std::vector<std::string>& errors) {
    std::vector<GalleryEntry> entries;
    std::set<std::string> seen;
    std::istringstream lines(text);
    std::string line;
    for (int number = 1; std::getline(lines, line); ++number) {
        const size_t hash = line.find('#');
        // Cutting the comment before splitting leaves a comment-only line without a word, so it is
        // skipped like a blank one.
        if (hash != std::string::npos) line.resize(hash);
        std::istringstream fields(line);
        std::string word, code, extra;
        if (!(fields >> word)) continue;
        const std::string where = "line " + std::to_string(number) + ": ";
        // Exactly two fields are accepted, and the length check rejects a bare "U+".
        if (!(fields >> code) || (fields >> extra) || code.size() < 3 || code.compare(0, 2, "U+") != 0) {
            errors.push_back(where + "expected a word and a code point U+XXXX");
            continue;
        }
        char* end = nullptr;
        const unsigned long value = std::strtoul(code.c_str() + 2, &end, 16);
        // Parsing stops at the first character that is not a hex digit, so "U+1F4G" leaves *end at
        // 'G'. A number too large for the type comes back as its maximum and fails the range
        // check.
        if (*end != '\0' || value == 0 || value > 0x10FFFF) {
            errors.push_back(where + "bad code point " + code);
            continue;
        }
        const std::string file = word + ".jpg";
        // A word enters `seen` only after passing the first two tests, so a malformed word is
        // reported as such each time, not as a repeat.
        if (!PlainWord(word)) {
            errors.push_back(where + "\"" + word + "\" is not a plain lower-case ASCII word");
        } else if (file.size() > kLongestGalleryName) {
            errors.push_back(where + "\"" + file + "\" is too long for the gallery");
        } else if (!seen.insert(word).second) {
            errors.push_back(where + "\"" + word + "\" appears twice");
        } else if (IsReservedGalleryName(file.c_str())) {
            errors.push_back(where + "\"" + file + "\" is a reserved picture name");
        } else {
            entries.push_back({word, static_cast<char32_t>(value)});
        }
    }
    return entries;
}

}  // namespace pictures
