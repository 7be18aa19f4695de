/*
 * Checks the book functions on small tables and pages held in memory, without touching the disk.
 * CheckBook is run over a list of cases, each a table with its pages and a piece of the error it
 * must give, most of them built by altering one sound book. The link reader, the table parser and
 * the contents and project writers have direct tests with exact strings, so a change in their
 * output format shows up here.
 */
#include "tools/help/help_book.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using help_tool::BookPage;

// One matching error is enough and others may stand beside it, so a case need not list everything
// its book gets wrong.
bool HasErrorContaining(const std::vector<std::string>& errors, const std::string& part) {
    return std::any_of(errors.begin(), errors.end(), [&](const std::string& e) { return e.find(part) != e.npos; });
}

// The name becomes part of the test's name, so it must be unique and hold only letters, digits or
// underscores.
struct BookCase {
    const char* name;
    std::vector<BookPage> book;
    std::map<std::string, std::string> pages;
    const char* expectedError;  // nullptr: the book is sound
};

const std::vector<BookPage> kSoundBook = {{0, "contents.htm", "Help"}, {10, "start.htm", "Start"}};
// These pages also cover the link forms that must pass: a double-quoted target, a bare anchor in
// single quotes, and an unquoted target with an anchor after an upper-case HREF.
const std::map<std::string, std::string> kSoundPages = {
    {"contents.htm", "<a href=\"start.htm\">Start</a> <a href='#top'>top</a>"},
    {"start.htm", "<A HREF=contents.htm#list>back</A>"}};

class CheckBookTest : public testing::TestWithParam<BookCase> {};

TEST_P(CheckBookTest, FindsWhatMakesTheBookUnusable) {
    const BookCase& c = GetParam();
    // Context 10 is required in every case, so a table without it gets that error whatever else it
    // tests.
    const auto errors = help_tool::CheckBook(c.book, c.pages, {10});
    if (!c.expectedError) {
        // The message is evaluated only when the expectation fails, and then the list has a first
        // element.
        EXPECT_TRUE(errors.empty()) << errors.front();
    } else {
        EXPECT_TRUE(HasErrorContaining(errors, c.expectedError)) << "no error containing " << c.expectedError;
    }
}

// The map is taken by value, so the shared sound pages stay unchanged for the other cases.
std::map<std::string, std::string> With(std::map<std::string, std::string> pages, const std::string& file,
                                        const std::string& html) {
    pages[file] = html;
    return pages;
}

// Extra pages are supplied where their absence would blur the case: "../start.htm" has its text,
// so the refusal comes from the name alone. That case also leaves the contents page linking to an
// unlisted start.htm, a second error the search tolerates.
INSTANTIATE_TEST_SUITE_P(
    Books, CheckBookTest,
    testing::Values(
        BookCase{"Sound", kSoundBook, kSoundPages, nullptr},
        BookCase{"ContextWithoutPage", {{0, "contents.htm", "Help"}}, {{"contents.htm", ""}}, "context 10 has no page"},
        BookCase{"NoContents", {{10, "start.htm", "Start"}}, {{"start.htm", ""}}, "no contents page"},
        BookCase{"ContextTwice",
                 {{0, "contents.htm", "Help"}, {10, "start.htm", "Start"}, {10, "other.htm", "Other"}},
                 With(kSoundPages, "other.htm", ""), "context 10 is named twice"},
        BookCase{"PageMissing", kSoundBook, {{"contents.htm", ""}}, "page start.htm is missing"},
        BookCase{"LinkToMissingPage", kSoundBook, With(kSoundPages, "start.htm", "<a href=\"gone.htm\">x</a>"),
                 "links to a missing page: gone.htm"},
        BookCase{"LinkOutside", kSoundBook, With(kSoundPages, "start.htm", "<a href=\"http://example.org/\">x</a>"),
                 "links outside the book"},
        BookCase{"PathAsPageName", {{0, "contents.htm", "Help"}, {10, "../start.htm", "Start"}},
                 With(kSoundPages, "../start.htm", ""), "not a plain .htm name"}),
    [](const testing::TestParamInfo<BookCase>& book) { return std::string(book.param.name); });

// The link to "#top" must stay in the result as an empty string, and the mail address must come
// back whole.
TEST(PageLinksTest, ReadsQuotedAndBareTargetsWithoutTheirAnchors) {
    const auto links = help_tool::PageLinks(
        "<a href=\"a.htm#x\">1</a><a href = 'b.htm'>2</a><a HREF=c.htm>3</a><a href=\"#top\">4</a>"
        "<a href=\"mailto:someone@example.org\">5</a>");
    EXPECT_EQ(links, (std::vector<std::string>{"a.htm", "b.htm", "c.htm", "", "mailto:someone@example.org"}));
}

// Three rows fail for different reasons: "bad line" has no bars, -3 is negative, and 7 has an
// empty title. The comment and the blank line give neither a page nor an error.
TEST(BookTableTest, ReadsRowsAndReportsMalformedLines) {
    std::vector<std::string> errors;
    const auto book = help_tool::ParseBookTable("# comment\n0|contents.htm|Help\n\n12|x.htm|A | B\nbad line\n"
                                                "-3|y.htm|Y\n7|z.htm|\n",
                                                errors);
    // This has to be an ASSERT, because the next lines read book[1].
    ASSERT_EQ(book.size(), 2u);
    EXPECT_EQ(book[1].context, 12);
    EXPECT_EQ(book[1].file, "x.htm");
    EXPECT_EQ(book[1].title, "A | B");
    EXPECT_EQ(errors.size(), 3u);
}

TEST(BookFilesTest, TheContentsCarryEveryContextAndTheProjectNamesEveryPage) {
    const std::string contents = help_tool::ContentsFile(kSoundBook);
    // The text searched for spans two lines, which fixes the ID directly after the file it belongs
    // to.
    EXPECT_NE(contents.find("<param name=\"Local\" value=\"start.htm\">\n  <param name=\"ID\" value=\"10\">"),
              std::string::npos);
    const std::string project = help_tool::ProjectFile(kSoundBook);
    EXPECT_NE(project.find("Default topic=contents.htm\n"), std::string::npos);
    EXPECT_NE(project.find("[FILES]\ncontents.htm\nstart.htm\n"), std::string::npos);
}

}  // namespace
