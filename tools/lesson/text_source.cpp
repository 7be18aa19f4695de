/*
 * Turns source files into trimmed lines and decodes their text for the record files. A line
 * carries its file name and number, so that Where can still place a message such as "a.txt:4"
 * after the file is closed.
 */
#include "tools/lesson/text_source.h"

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "data/wide_text.h"

namespace lesson_tool {

bool ReadSourceLines(const std::string& path, std::vector<SourceLine>& lines, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "cannot read " + path;
        return false;
    }
    const std::string name = std::filesystem::path(path).filename().string();
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        // Counted before blank and comment lines are skipped, so messages give the line as an
        // editor shows it.
        ++number;
        // Binary mode leaves the '\r' of Windows line endings in place, and the trimming below
        // strips only spaces and tabs.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        const size_t first = line.find_first_not_of(" \t");
        if (first == std::string::npos || line[first] == '#') continue;
        const size_t last = line.find_last_not_of(" \t");
        lines.push_back({name, number, line.substr(first, last - first + 1)});
    }
    return true;
}

std::vector<std::string> ListSourceFiles(const std::string& folder) {
    std::vector<std::string> files;
    std::error_code ec;
    // With the error code, a folder that cannot be opened gives an empty list instead of an
    // exception.
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
        if (entry.is_regular_file() && entry.path().extension() == ".txt") files.push_back(entry.path().string());
    }
    std::sort(files.begin(), files.end());
    return files;
}

bool DecodeRecordText(std::string_view utf8, std::u16string& out) {
    out = Utf8ToWide(utf8);
    // c_str() ends at the first zero, so a text with one inside comes back shorter and differs.
    if (WideToUtf8(out.c_str()) != utf8) return false;  // malformed UTF-8, or a zero inside
    for (char16_t c : out) {
        if (c < 0x20 || c > 0xFE || c == 0x7F) return false;
    }
    return true;
}

std::string Where(const SourceLine& line) { return line.file + ":" + std::to_string(line.number); }

}  // namespace lesson_tool
