/*
 * Picks file names out of a help project by cutting it at each CR or LF and comparing the start of
 * every piece with three fixed keys.
 */
#include "platform/help/book_project.h"

#include <cctype>

namespace help {
namespace {

// `key` must be in lower case, as only the line's characters are lowered.
bool StartsWithNoCase(std::string_view line, std::string_view key) {
    if (line.size() < key.size()) return false;
    for (size_t i = 0; i < key.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(line[i])) != key[i]) return false;
    }
    return true;
}

}  // namespace

std::string_view WithoutAnchor(std::string_view page) { return page.substr(0, page.find('#')); }

std::vector<std::string> ProjectFileNames(std::string_view project) {
    static constexpr std::string_view kKeys[] = {"contents file=", "index file=", "default topic="};
    std::vector<std::string> names;
    size_t start = 0;
    while (start < project.size()) {
        size_t end = project.find_first_of("\r\n", start);
        if (end == std::string_view::npos) end = project.size();
        const std::string_view line = project.substr(start, end - start);
        for (const std::string_view key : kKeys) {
            if (StartsWithNoCase(line, key)) names.emplace_back(WithoutAnchor(line.substr(key.size())));
        }
        // A CR LF pair yields an empty line between the two, which matches no key.
        start = end + 1;
    }
    // Repeated and empty values are kept, in the order of the text.
    return names;
}

}  // namespace help
