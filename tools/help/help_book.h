#pragma once
#include <map>
#include <string>
#include <vector>

namespace help_tool {

// One page of the help book as the book table names it.
struct BookPage {
    int context = 0;  // 0: the contents page
    std::string file;
    std::string title;
};

// The book table ("context|page|title" a line, '#' comments), in its order. Malformed lines are errors.
std::vector<BookPage> ParseBookTable(const std::string& text, std::vector<std::string>& errors);

// The local targets of every link of a page: href values without their "#anchor". External links
// ("scheme:") are returned as they stand, so the check can refuse them.
std::vector<std::string> PageLinks(const std::string& html);

// Everything that makes the book unusable: a context the program asks for without its page, a context or
// page named twice, no contents page, a page name that is not a plain file name, a page missing from
// `pages`, a link to a page the book does not hold or to anywhere outside it. Empty when the book is sound.
std::vector<std::string> CheckBook(const std::vector<BookPage>& book, const std::map<std::string, std::string>& pages,
                                   const std::vector<int>& requiredContexts);

// The book's project, contents and index files in the format the help viewer reads. The contents lists
// every page with its context id, so that the viewer opens a page by its context.
std::string ProjectFile(const std::vector<BookPage>& book);
std::string ContentsFile(const std::vector<BookPage>& book);
std::string IndexFile(const std::vector<BookPage>& book);

constexpr const char* kProjectName = "tavelion.hhp";
constexpr const char* kContentsName = "tavelion.hhc";
constexpr const char* kIndexName = "tavelion.hhk";

}  // namespace help_tool
