#pragma once
// A small help book laid out as the help-book tool lays one out, for the tests of the viewer and of the
// program's help commands: a contents page and two pages, each with a heading, a link and an anchor.
#include <filesystem>
#include <fstream>
#include <string>

namespace test_book {

// A test's name from its description: its letters and digits.
inline std::string CaseName(const char* what) {
    std::string name;
    for (const char* c = what; *c; ++c) {
        if ((*c >= 'a' && *c <= 'z') || (*c >= 'A' && *c <= 'Z') || (*c >= '0' && *c <= '9')) name += *c;
    }
    return name;
}

inline void Write(const std::filesystem::path& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

inline std::string Entry(const char* title, const char* page, int id) {
    std::string entry = std::string("<li><object type=\"text/sitemap\">\n<param name=\"Name\" value=\"") + title +
                        "\">\n<param name=\"Local\" value=\"" + page + "\">\n";
    if (id >= 0) entry += "<param name=\"ID\" value=\"" + std::to_string(id) + "\">\n";
    return entry + "</object>\n";
}

inline std::string Page(const std::string& heading, const std::string& body) {
    return "<html>\n<head><title>" + heading + "</title></head>\n<body>\n<h2>" + heading + "</h2>\n" + body +
           "\n</body>\n</html>\n";
}

// The contents file, its entries in `depth` lists each inside the one before, as chapters of chapters.
inline std::string Contents(int depth) {
    std::string text = "<html><head></head><body>\n<ul>\n" + Entry("Help", "contents.htm", 0);
    for (int i = 1; i < depth; ++i) text += "<ul>\n" + Entry("More", "start.htm", -1);
    text += Entry("Start", "start.htm", 10) + Entry("Editor", "editor.htm", 100);
    for (int i = 0; i < depth; ++i) text += "</ul>\n";
    return text + "</body></html>\n";
}

inline void WriteBook(const std::filesystem::path& folder, const std::string& project = "tavelion.hhp") {
    Write(folder / project,
          "[OPTIONS]\nContents file=book.hhc\nIndex file=book.hhk\nDefault topic=contents.htm\nTitle=Test\n\n"
          "[FILES]\ncontents.htm\nstart.htm\neditor.htm\n");
    Write(folder / "book.hhc", Contents(1));
    Write(folder / "book.hhk", "<html><head></head><body>\n<ul>\n" + Entry("Editor", "editor.htm", -1) +
                                   Entry("Start", "start.htm", -1) + "</ul>\n</body></html>\n");
    Write(folder / "contents.htm",
          Page("Test Help", "<p>Read <a href=\"start.htm\">Getting going</a> first, then\n"
                            "<a href=\"editor.htm#words\">the editor's words</a>.</p>\n"
                            "<p>Not in the book: <a href=\"/etc/hostname\">the machine</a>.</p>"));
    Write(folder / "start.htm", Page("Getting going", "<p>Open a list &amp; look at <b>it</b>.</p>"));
    Write(folder / "editor.htm",
          Page("The editor", "<p>Drag things.</p>\n<h3><a name=\"words\">Words</a></h3>\n<p>Type them.</p>\n"
                             "<p><a href=\"contents.htm\">Contents</a></p>"));
}

}  // namespace test_book
