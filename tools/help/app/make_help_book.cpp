// Builds the help book from its pages and book table into the help folder, after checking that every
// context the program opens has its page and that every link of every page leads to a page of the book.
// With --check it only reads an installed book and checks it.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "data/help_contexts.h"
#include "tools/help/help_book.h"
#include "tools/shipped/shipped_file.h"

namespace fs = std::filesystem;

namespace {

// Opens in binary so the bytes arrive unchanged, since pages are written out again as read and the
// project file is compared exactly. An empty file counts as read; false means it could not be
// opened or the stream broke while reading.
bool ReadText(const fs::path& path, std::string& text) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

// Prints every message and gives back exit code 1, so main can return the call directly. Wrong
// usage has its own code, 2.
int Fail(const std::vector<std::string>& errors) {
    for (const std::string& e : errors) std::fprintf(stderr, "make_help_book: %s\n", e.c_str());
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    const bool checkOnly = argc == 3 && std::string(argv[1]) == "--check";
    if (argc != 3) {
        std::fprintf(stderr, "usage: make_help_book SOURCE_DIR HELP_DIR | make_help_book --check HELP_DIR\n");
        return 2;
    }
    // With --check the one folder given is the installed book, which is read just as a source
    // folder would be. This works because a build puts book.txt beside the pages.
    const fs::path source = checkOnly ? fs::path(argv[2]) : fs::path(argv[1]);
    std::vector<std::string> errors;
    std::string table;
    if (!ReadText(source / "book.txt", table)) return Fail({"cannot read " + (source / "book.txt").string()});
    // Errors in the table do not stop the run here. CheckBook adds its own to the same list, so
    // one run reports both kinds.
    const std::vector<help_tool::BookPage> book = help_tool::ParseBookTable(table, errors);
    std::map<std::string, std::string> pages;
    for (const help_tool::BookPage& page : book) {
        std::string html;
        // A name with a slash is never opened, and a page that cannot be read is just left out of
        // the map. CheckBook turns either gap into an error.
        if (page.file.find('/') == std::string::npos && ReadText(source / page.file, html)) pages[page.file] = html;
    }
    const std::vector<int> required(std::begin(kHelpContexts), std::end(kHelpContexts));
    for (const std::string& e : help_tool::CheckBook(book, pages, required)) errors.push_back(e);
    // Nothing has been written up to here, so a book with errors leaves the help folder as it was.
    if (!errors.empty()) return Fail(errors);
    if (checkOnly) {
        std::string project;
        if (!ReadText(source / help_tool::kProjectName, project) || project != help_tool::ProjectFile(book))
            return Fail({"the installed project file does not match the book table"});
        std::printf("make_help_book: the book in %s is sound (%zu pages)\n", source.c_str(), book.size());
        return 0;
    }
    const fs::path target = argv[2];
    // A failed write is noted and the remaining files are still tried; the check after the last
    // write turns it into exit code 1.
    const auto write = [&](const std::string& name, const std::string& text) {
        const std::string path = (target / name).string();
        if (!shipped::WriteShippedFile(path, text.data(), text.size())) errors.push_back("cannot write " + path);
    };
    for (const auto& [name, html] : pages) write(name, html);
    write("book.txt", table);
    write(help_tool::kContentsName, help_tool::ContentsFile(book));
    write(help_tool::kIndexName, help_tool::IndexFile(book));
    write(help_tool::kProjectName, help_tool::ProjectFile(book));
    if (!errors.empty()) return Fail(errors);
    std::printf("make_help_book: %zu pages\n", book.size());
    return 0;
}
