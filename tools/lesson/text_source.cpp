#include "tools/lesson/text_source.h"

#include <algorithm>
#include <filesystem>
#include <fstream>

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
        ++number;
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
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
        if (entry.is_regular_file() && entry.path().extension() == ".txt") files.push_back(entry.path().string());
    }
    std::sort(files.begin(), files.end());
    return files;
}

bool DecodeRecordText(std::string_view utf8, std::u16string& out) {
    out.clear();
    for (size_t i = 0; i < utf8.size();) {
        const unsigned char c = utf8[i];
        char32_t code;
        if (c < 0x80) {
            code = c;
            i += 1;
        } else if ((c & 0xE0) == 0xC0 && i + 1 < utf8.size() && (utf8[i + 1] & 0xC0) == 0x80) {
            code = char32_t(c & 0x1F) << 6 | char32_t(utf8[i + 1] & 0x3F);
            if (code < 0x80) return false;  // overlong form
            i += 2;
        } else {
            return false;  // three- and four-byte forms lie above U+00FE anyway
        }
        if (code < 0x20 || code > 0xFE || code == 0x7F) return false;
        out.push_back(char16_t(code));
    }
    return true;
}

std::string Where(const SourceLine& line) { return line.file + ":" + std::to_string(line.number); }

}  // namespace lesson_tool
