/*
 * Runs the help-book viewer against small books written into a temporary folder, checking which
 * page opens for a context id and which project files are refused. A global environment starts the
 * toolkit before the first test and stops it after the last, as the viewer needs it for its help
 * window. WriteBook lays out a book through Write and Entry, and the pages opened are compared by
 * the end of their address.
 */
#include "platform/help/help_viewer.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include <wx/app.h>
#include <wx/init.h>

#include "tests/support/temp_install_dir.h"

namespace {

namespace fs = std::filesystem;

class ToolkitEnvironment : public testing::Environment {
public:
    void SetUp() override {
        // The toolkit can keep these pointers after SetUp returns, so the name and the array are
        // static; the array ends in null as main's does.
        static char name[] = "help_viewer_test";
        static char* argv[] = {name, nullptr};
        int argc = 1;
        // Set before wxEntryStart, which then uses this application object instead of creating
        // one; wxEntryCleanup deletes it.
        wxApp::SetInstance(new wxApp());
        ASSERT_TRUE(wxEntryStart(argc, argv));
    }
    void TearDown() override { wxEntryCleanup(); }
};
// Registered during static initialisation, before the tests run. Googletest owns the environment
// and deletes it, so nothing here may.
const auto* const kToolkit = testing::AddGlobalTestEnvironment(new ToolkitEnvironment);

void Write(const fs::path& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

std::string Entry(const char* title, const char* page, int id) {
    return std::string("<li><object type=\"text/sitemap\"><param name=\"Name\" value=\"") + title +
           "\"><param name=\"Local\" value=\"" + page + "\"><param name=\"ID\" value=\"" + std::to_string(id) +
           "\"></object>\n";
}

// A book of three pages, with the contents page first, written as the help-book tool lays one out.
void WriteBook(const fs::path& folder) {
    Write(folder / "book.hhp",
          "[OPTIONS]\nContents file=book.hhc\nDefault topic=contents.htm\nTitle=Test\n\n[FILES]\n"
          "contents.htm\nstart.htm\neditor.htm\n");
    Write(folder / "book.hhc", "<html><body><ul>\n" + Entry("Help", "contents.htm", 0) +
                                   Entry("Start", "start.htm", 10) + Entry("Editor", "editor.htm", 100) +
                                   "</ul></body></html>\n");
    for (const char* page : {"contents.htm", "start.htm", "editor.htm"})
        Write(folder / page, std::string("<html><body>") + page + "</body></html>");
}

// The length is compared first, so the subtraction cannot wrap when the text is shorter than the
// tail.
bool EndsWith(const std::string& text, const std::string& tail) {
    return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

TEST(HtmlBookViewerTest, OpensThePageOfEachContextAndTheContents) {
    testing_support::TempInstallDir dir;
    WriteBook(dir.Path());
    help::HtmlBookViewer viewer(nullptr);
    ASSERT_TRUE(viewer.Load(dir.Path() + "/book.hhp"));
    const struct {
        int context;
        const char* page;
    } cases[] = {{100, "editor.htm"}, {10, "start.htm"}};
    for (const auto& c : cases) {
        EXPECT_TRUE(viewer.ShowContext(c.context)) << c.context;
        EXPECT_TRUE(EndsWith(viewer.OpenedPage(), c.page)) << c.context << " opened " << viewer.OpenedPage();
    }
    EXPECT_FALSE(viewer.ShowContext(55)) << "a context without a page";
    EXPECT_TRUE(viewer.ShowContents());
    EXPECT_TRUE(EndsWith(viewer.OpenedPage(), "contents.htm")) << viewer.OpenedPage();
}

TEST(HtmlBookViewerTest, RefusesBooksItCannotUse) {
    testing_support::TempInstallDir dir;
    const fs::path folder = dir.Path();
    fs::create_directory(folder / "folder.hhp");
    // A plain open for reading waits on a pipe that has no writer, so a Load that opened it before
    // checking its type would hang here.
    ASSERT_EQ(mkfifo((folder / "pipe.hhp").c_str(), 0600), 0);
    Write(folder / "empty.hhp", "");
    Write(folder / "garbage.hhp", std::string("\x7f\x45\x4c\x46\x02\x01\x01\0\0\0", 10));
    for (const char* name : {"missing.hhp", "folder.hhp", "pipe.hhp", "empty.hhp", "garbage.hhp"}) {
        help::HtmlBookViewer viewer(nullptr);
        EXPECT_FALSE(viewer.Load((folder / name).string())) << name;
        EXPECT_FALSE(viewer.ShowContents()) << name;
        EXPECT_FALSE(viewer.ShowContext(10)) << name;
    }
}

}  // namespace
