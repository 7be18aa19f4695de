#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace lesson_tool {

// Plain UTF-8 source files of the shipped content: one item a line, '#' starts a comment line.
struct SourceLine {
    std::string file;  // for messages
    int number;
    std::string text;  // trimmed
};

// The non-empty, non-comment lines of one file; false with a message when the file cannot be read.
bool ReadSourceLines(const std::string& path, std::vector<SourceLine>& lines, std::string& error);

// The *.txt files of a folder in name order, so that the result does not depend on the directory order.
std::vector<std::string> ListSourceFiles(const std::string& folder);

// UTF-8 to UTF-16 for texts of the record files, which hold only U+0020..U+00FE; false for anything else
// (malformed UTF-8, control characters, characters the program's fonts and atlas cannot show).
bool DecodeRecordText(std::string_view utf8, std::u16string& out);

std::string Where(const SourceLine& line);

}  // namespace lesson_tool
