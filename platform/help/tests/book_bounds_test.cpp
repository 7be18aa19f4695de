/*
 * Checks the limits a help file must meet before the toolkit reads it: tag depth, size, UTF-8,
 * file type and file name, and also which files a project names. Most tests run a table of inputs
 * and print the failing one. The cases sit on both sides of a limit where there is one, so a
 * change to the bounds or to the tag pairing shows up here.
 */
#include "platform/help/book_bounds.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/help/book_project.h"
#include "platform/help/tag_nesting.h"
#include "tests/support/temp_install_dir.h"

namespace {

// Only paired tags add depth. In the second case the two li tags stay unclosed and drop out,
// leaving ul and its end tag: depth 1. In the crossed case b and i are both open before either
// closes, so the depth reaches 2.
TEST(TagNestingTest, CountsTagsAsTheToolkitPairsThem) {
    const struct {
        const char* html;
        int depth;
    } cases[] = {
        {"plain text", 0},
        {"<ul><li>a<li>b</ul>", 1},                              // unclosed items hold nothing
        {"<UL><ul></Ul></uL>", 2},                               // names in any case
        {"<p><p><p>three paragraphs", 0},
        {"<b><i>x</b></i>", 2},                                  // crossed tags still pair
        {"<ul><!-- <ul><ul></ul></ul> --></ul>", 1},             // a comment holds no tags
        {"<ul><!-- unended <ul></ul></ul>", 2},                  // a comment without end hides nothing
        {"<ul><!-- a -- > <ul></ul></ul>", 2},                   // ends at "--" and spaces before '>'
        {"<script><ul><ul></ul></ul></script>", 1},              // a script's text holds no tags
        {"<style><div></STYLE></div>", 1},
        {"<script><div><div></div></div>", 2},                   // an unended script hides nothing
        {"<a href=\"x>y\"><b></b></a>", 2},
        {"< ></ >< >< ></ ></ >", 2},                            // tags without names pair as well
        {"</ul></ul><ul>", 0},
        {"<ul x><ul\ty><ul\nz></ul></ul></ul>", 3},
    };
    for (const auto& c : cases) EXPECT_EQ(help::TagNesting(c.html), c.depth) << c.html;
}

// The two names are the same letter in lower and upper case, which a bytewise comparison would not
// pair; TagNesting gives up at the first such byte instead. Attribute values are skipped unread,
// so the second text counts its one pair.
TEST(TagNestingTest, ATagNameBeyondAsciiCountsAsNestedWithoutEnd) {
    EXPECT_EQ(help::TagNesting("<\xC3\xA9></\xC3\x89>"), -1);
    EXPECT_EQ(help::TagNesting("<p title=\"\xC3\xA9\">caf\xC3\xA9</p>"), 1) << "text and values may be any UTF-8";
}

// TagNesting itself has no upper limit and reports the full depth; IsWithinBookBounds is what
// compares it with kMaxBookNesting.
TEST(TagNestingTest, ADeepTextIsMeasuredWithoutRecursion) {
    std::string deep;
    for (int i = 0; i < 20000; ++i) deep += "<div>";
    for (int i = 0; i < 20000; ++i) deep += "</div>";
    EXPECT_EQ(help::TagNesting(deep), 20000);
}

TEST(BookBoundsTest, RefusesTextBeyondItsBounds) {
    std::string nested;
    // Each turn wraps the text once more, giving exactly kMaxBookNesting levels, the deepest still
    // accepted. The extra p pair in the table makes it one too many.
    for (int i = 0; i < help::kMaxBookNesting; ++i) nested = "<div>" + nested + "</div>";
    const struct {
        std::string text;
        bool within;
    } cases[] = {
        {"<html><body><h2>Help</h2></body></html>", true},
        {std::string(help::kMaxBookFileBytes, 'a'), true},
        {std::string(help::kMaxBookFileBytes + 1, 'a'), false},
        {nested, true},
        {"<p>" + nested + "</p>", false},
        {std::string("a\0b", 3), false},
        {"caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80", true},
        {"caf\xE9", false},          // Latin-1, not UTF-8
        {"\xC3", false},             // cut short
        {"\xC0\xAF", false},         // an overlong '/'
        {"\xED\xA0\x80", false},     // a surrogate
        {"\xF4\x90\x80\x80", false}, // past the last code point
    };
    for (const auto& c : cases) EXPECT_EQ(help::IsWithinBookBounds(c.text), c.within) << c.text.substr(0, 40);
}

// Each refused entry fails at a different point: the sparse file by its measured size, before any
// of it is read, the folder and the pipe by their type, and the missing file when it is opened.
TEST(BookBoundsTest, ReadsOnlyRegularFilesWithinTheBound) {
    namespace fs = std::filesystem;
    testing_support::TempInstallDir dir;
    const fs::path folder = dir.Path();
    std::ofstream(folder / "page.htm") << "<h2>Page</h2>";
    std::ofstream(folder / "full.htm") << std::string(help::kMaxBookFileBytes, 'x');
    std::ofstream(folder / "sparse.htm").close();
    fs::resize_file(folder / "sparse.htm", 200u << 20);
    fs::create_directory(folder / "folder.htm");
    // Nothing ever writes to this pipe, so a blocking open would wait forever and hang the test.
    ASSERT_EQ(mkfifo((folder / "pipe.htm").c_str(), 0600), 0);
    const struct {
        const char* name;
        bool read;
    } cases[] = {{"page.htm", true},    {"full.htm", true},  {"sparse.htm", false},
                 {"folder.htm", false}, {"pipe.htm", false}, {"missing.htm", false}};
    for (const auto& c : cases) {
        // Starts non-empty to show that a refused read clears the caller's text and does not leave
        // old content behind.
        std::string text = "left over";
        EXPECT_EQ(help::ReadBookFile((folder / c.name).string(), text), c.read) << c.name;
        if (c.read) EXPECT_EQ(text.size(), fs::file_size(folder / c.name)) << c.name;
        else EXPECT_EQ(text, "") << c.name;
    }
}

// Refusing '/' keeps a name in its folder, and refusing '%', ':' and '#' keeps it from changing
// the meaning of an address. A page with an anchor is refused too, so callers cut that off with
// WithoutAnchor first.
TEST(BookBoundsTest, BookFileNamesStayInTheBooksFolder) {
    for (const char* name : {"contents.htm", "tavelion.hhc", "Big-Page_2.html"})
        EXPECT_TRUE(help::IsBookFileName(name)) << name;
    for (const char* name : {"", ".", "..", "../x.htm", "sub/x.htm", "/etc/hostname", "file:x.htm", "x.htm#a",
                             "a b.htm", "x%41.htm", "caf\xC3\xA9.htm"})
        EXPECT_FALSE(help::IsBookFileName(name)) << name;
    // One character over the longest name allowed.
    EXPECT_FALSE(help::IsBookFileName(std::string(101, 'a')));
}

TEST(BookProjectTest, FindsTheFilesTheToolkitReads) {
    // Mixes line ends and leaves the last line without one. The key after "Title=" and the
    // indented one are not at the start of a line and are passed over, while the one under
    // "[FILES]" counts, because sections play no part.
    const std::string project =
        "[OPTIONS]\r\nContents file=book.hhc\r\nINDEX FILE=book.hhk\nDefault topic=start.htm#top\n"
        "Title=Contents file=not.hhc\n  Contents file=indented.hhc\n[FILES]\nstart.htm\nContents file=last.hhc";
    EXPECT_EQ(help::ProjectFileNames(project),
              (std::vector<std::string>{"book.hhc", "book.hhk", "start.htm", "last.hhc"}));
}

}  // namespace
