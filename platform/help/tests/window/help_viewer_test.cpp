/*
 * Runs the help viewer on small books written to disk and checks which page it opens and what text
 * its window shows. A global environment starts the toolkit once, with a type database of its own,
 * and a fixture writes a fresh book for each test and closes leftover windows after it. No main
 * loop runs here, so the click test and the cleanup hand control to Pump, which dispatches events
 * until a condition holds or time runs out. A table of damaged books feeds one parameterized test,
 * where each entry spoils a whole book before the viewer loads it.
 */
#include "platform/help/help_viewer.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>

#include <wx/app.h>
#include <wx/evtloop.h>
#include <wx/html/helpctrl.h>
#include <wx/html/helpwnd.h>
#include <wx/html/htmlcell.h>
#include <wx/html/htmlwin.h>
#include <wx/init.h>
#include <wx/mimetype.h>
#include <wx/toplevel.h>
#include <wx/uiaction.h>

#include "platform/help/book_bounds.h"
#include "platform/help/tests/test_book.h"
#include "tests/support/temp_install_dir.h"

namespace {

namespace fs = std::filesystem;
using test_book::Write;
using test_book::WriteBook;

// The desktop's type database as on machines that name ".htm" and ".html" XHTML (shared-mime-info lists
// that type after HTML, and the toolkit takes the last): the help window must show our pages rendered
// even there.
class ToolkitEnvironment : public testing::Environment {
public:
    // The order matters: the type database and its environment variables must be in place before
    // the toolkit starts and reads them, and the assert handler is set early enough to catch
    // assertions raised during start-up.
    void SetUp() override {
        // mkdtemp writes the unique name over the X's, so this has to be a writable array and not
        // a pointer to a literal.
        char pattern[] = "/tmp/help-viewer-mime-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        m_mimeFolder = pattern;
        fs::create_directories(m_mimeFolder / "share/mime");
        fs::create_directories(m_mimeFolder / "home");
        Write(m_mimeFolder / "share/mime/globs",
              "text/html:*.html\ntext/html:*.htm\napplication/xhtml+xml:*.html\napplication/xhtml+xml:*.htm\n");
        setenv("XDG_DATA_DIRS", (m_mimeFolder / "share").c_str(), 1);
        setenv("XDG_DATA_HOME", (m_mimeFolder / "home").c_str(), 1);
        // A toolkit assertion is recorded as a test failure with its place in the source, in place
        // of the toolkit's own handling, and the test runs on.
        wxSetAssertHandler([](const wxString& file, int line, const wxString&, const wxString& cond,
                              const wxString& msg) {
            ADD_FAILURE() << "toolkit assertion " << cond << " " << msg << " at " << file << ":" << line;
        });
        static char name[] = "help_viewer_test";
        static char* argv[] = {name, nullptr};
        int argc = 1;
        // wxEntryStart uses the application object already set, so the GUI one must be installed
        // first. wxEntryCleanup deletes it, which is why TearDown does not.
        wxApp::SetInstance(new wxApp());
        ASSERT_TRUE(wxEntryStart(argc, argv));
        // wxApp's own run, which would create the main loop, is not called. Pump asks for the
        // active loop and dereferences it, so one has to be made active here.
        m_pLoop = new wxEventLoop();
        wxEventLoopBase::SetActive(m_pLoop);
    }
    void TearDown() override {
        // The loop is deactivated before it is deleted, so that the toolkit is not left pointing
        // at a dead object, and it goes before the toolkit itself shuts down.
        wxEventLoopBase::SetActive(nullptr);
        delete m_pLoop;
        wxEntryCleanup();
        std::error_code ec;
        fs::remove_all(m_mimeFolder, ec);
    }

private:
    fs::path m_mimeFolder;
    wxEventLoop* m_pLoop = nullptr;
};
// Registration happens while globals are initialized, before the tests start. googletest takes
// ownership of the environment; the constant exists to give the call a place to run.
const auto* const kToolkit = testing::AddGlobalTestEnvironment(new ToolkitEnvironment);

// Runs the toolkit's events until `done` or the time-out.
bool Pump(const std::function<bool()>& done, double seconds = 10.0) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    for (;;) {
        // The condition is tested before the clock, so it gets at least one look even with a
        // time-out of zero. A condition that stays false turns Pump into a fixed wait that still
        // handles events.
        if (done()) return true;
        if (std::chrono::steady_clock::now() > end) return false;
        wxEventLoopBase* loop = wxEventLoopBase::GetActive();
        while (loop->Pending()) loop->Dispatch();
        // Idle processing also deletes windows queued by Destroy; CloseHelpWindows depends on this
        // to see the window list become empty.
        wxTheApp->ProcessIdle();
        wxTheApp->ProcessPendingEvents();
        wxMilliSleep(5);
    }
}

// Ends every help window a test opened, so that the next test starts without one.
void CloseHelpWindows() {
    // Destroy queues a top-level window for later deletion, so the list is not changed while it is
    // being walked.
    for (wxWindow* window : wxTopLevelWindows) window->Destroy();
    Pump([] { return wxTopLevelWindows.empty(); }, 5.0);
}

bool EndsWith(const std::string& text, const std::string& tail) {
    // The length test comes first because the unsigned subtraction would wrap around for a text
    // shorter than the tail.
    return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

// What the help window shows, from its first word on.
std::string Shown(const help::HtmlBookViewer& viewer) {
    const std::string text = viewer.ShownText();
    const size_t first = text.find_first_not_of(" \t\r\n");
    return first == std::string::npos ? std::string() : text.substr(first);
}

std::string MimeTypeOf(const char* extension) {
    // The caller owns the returned type, and it is null for an extension the database does not
    // know; that case and a type without a MIME name both give an empty string.
    std::unique_ptr<wxFileType> type(wxTheMimeTypesManager->GetFileTypeFromExtension(extension));
    wxString mime;
    return type && type->GetMimeType(&mime) ? mime.ToStdString() : std::string();
}

// A test's viewer is a local of the test body, so it is already gone when TearDown closes the
// windows that remain.
class HtmlBookViewerTest : public testing::Test {
protected:
    void SetUp() override { WriteBook(m_dir.Path()); }
    void TearDown() override { CloseHelpWindows(); }
    std::string Book() const { return m_dir.Path() + "/tavelion.hhp"; }
    testing_support::TempInstallDir m_dir;
};

TEST_F(HtmlBookViewerTest, ShowsThePageOfEachContextRenderedAndTheContents) {
    // A precondition: if the prepared type database had no effect, the checks below would pass
    // without testing the case they are for.
    ASSERT_EQ(MimeTypeOf("htm"), "application/xhtml+xml") << "the desktop type this test guards against";
    help::HtmlBookViewer viewer(nullptr);
    ASSERT_TRUE(viewer.Load(Book()));
    const struct {
        int context;  // 0: the contents
        const char* page;
        const char* heading;
    } cases[] = {
        {100, "editor.htm", "The editor"}, {10, "start.htm", "Getting going"}, {0, "contents.htm", "Test Help"}};
    for (const auto& c : cases) {
        EXPECT_TRUE(c.context ? viewer.ShowContext(c.context) : viewer.ShowContents()) << c.context;
        EXPECT_TRUE(EndsWith(viewer.OpenedPage(), c.page)) << c.context << " opened " << viewer.OpenedPage();
        const std::string shown = Shown(viewer);
        // rfind with position 0 can match at index 0 alone, so this means "starts with the
        // heading". Raw source would start with a tag instead.
        EXPECT_EQ(shown.rfind(c.heading, 0), 0u) << c.context << " shows:\n" << shown;
        EXPECT_EQ(shown.find('<'), std::string::npos) << c.context << " shows its source:\n" << shown;
    }
    // The contents come last in the table, so the window still shows them here. The phrase runs
    // across a link, which proves that its tags were dropped and its words kept.
    EXPECT_NE(Shown(viewer).find("Read Getting going first"), std::string::npos) << Shown(viewer);
    EXPECT_FALSE(viewer.ShowContext(55)) << "a context without a page";
}

TEST_F(HtmlBookViewerTest, ABookInAFolderOfAnyNameIsShown) {
    // The learner's own folders may hold what addresses give a meaning of their own.
    const fs::path folder = fs::path(m_dir.Path()) / "caf\xC3\xA9 #1: 100% help";
    // In an address, # starts an anchor, % an escape and : ends a protocol name; the name also has
    // a space and a two-byte UTF-8 letter.
    fs::create_directory(folder);
    WriteBook(folder);
    help::HtmlBookViewer viewer(nullptr);
    ASSERT_TRUE(viewer.Load((folder / "tavelion.hhp").string()));
    EXPECT_TRUE(viewer.ShowContext(100));
    EXPECT_EQ(Shown(viewer).rfind("The editor", 0), 0u) << Shown(viewer);
    EXPECT_TRUE(viewer.ShowContents());
    EXPECT_EQ(Shown(viewer).rfind("Test Help", 0), 0u) << Shown(viewer);
}

// The first cell of the page that links to `href`.
wxHtmlCell* LinkCell(wxHtmlCell* cell, const wxString& href) {
    // Siblings are walked by the loop and children by recursion, each cell before its children, so
    // the result is the first match in page order. A null cell, as for an empty container, gives
    // null.
    for (; cell; cell = cell->GetNext()) {
        if (cell->GetLink() && cell->GetLink()->GetHref() == href) return cell;
        if (wxHtmlCell* inner = LinkCell(cell->GetFirstChild(), href)) return inner;
    }
    return nullptr;
}

TEST_F(HtmlBookViewerTest, AClickOnALinkShowsItsPage) {
    help::HtmlBookViewer viewer(nullptr);
    ASSERT_TRUE(viewer.Load(Book()));
    ASSERT_TRUE(viewer.ShowContents());
    wxHtmlWindow* page = nullptr;
    for (wxWindow* window : wxTopLevelWindows) {
        for (wxWindow* child : window->GetChildren()) {
            if (auto* help = dynamic_cast<wxHtmlHelpWindow*>(child)) page = help->GetHtmlWindow();
        }
    }
    ASSERT_NE(page, nullptr);
    // The click needs a window that is really on screen and a page already parsed into cells;
    // before that there is no position to aim at.
    ASSERT_TRUE(Pump([&] { return page->IsShownOnScreen() && page->GetInternalRepresentation(); }));
    const struct {
        const char* href;
        const char* opened;
        const char* heading;
    } links[] = {{"start.htm", "start.htm", "Getting going"},
                 {"editor.htm#words", "editor.htm", "The editor"},
                 {"/etc/hostname", "contents.htm", "Test Help"}};  // a link out of the book goes nowhere
    for (const auto& link : links) {
        // Each link sits on the contents page, so every round has to start from there.
        ASSERT_TRUE(viewer.ShowContents());
        Pump([] { return false; }, 0.3);  // the window settles on its new page
        // Loading a page builds a new cell tree, so the cell is looked up again each round; a
        // pointer from an earlier round would dangle.
        wxHtmlCell* cell = LinkCell(page->GetInternalRepresentation(), link.href);
        ASSERT_NE(cell, nullptr) << link.href;
        // The cell's position is in page coordinates. A cell at (40, 300) of 60 x 16 has its
        // middle at (70, 308); with the page scrolled down by 100 that is (70, 208) in the window,
        // which is then moved to screen coordinates.
        const wxPoint middle = cell->GetAbsPos() + wxPoint(cell->GetWidth() / 2, cell->GetHeight() / 2);
        const wxPoint onScreen = page->ClientToScreen(page->CalcScrolledPosition(middle));
        wxUIActionSimulator mouse;
        mouse.MouseMove(onScreen);
        Pump([] { return false; }, 0.2);
        mouse.MouseClick();
        // For the link out of the book the expected page is the one already open, so the next Pump
        // would succeed at once. This wait gives the click time to take effect first.
        Pump([] { return false; }, 0.3);
        EXPECT_TRUE(Pump([&] { return EndsWith(viewer.OpenedPage(), link.opened); }))
            << link.href << " left the window on " << viewer.OpenedPage();
        EXPECT_EQ(Shown(viewer).rfind(link.heading, 0), 0u) << link.href << " shows:\n" << Shown(viewer);
    }
}

// Books the viewer must refuse, as if they were missing, before the toolkit reads what is wrong in them.
struct DamagedBook {
    // Also the source of the test's name, so two descriptions must differ in their letters or
    // digits.
    const char* what;
    std::function<void(const fs::path&)> damage;
};

std::string Nested(int depth) {
    std::string text;
    for (int i = 0; i < depth; ++i) text += "<div>";
    text += "deep";
    for (int i = 0; i < depth; ++i) text += "</div>";
    return text;
}

const DamagedBook kDamagedBooks[] = {
    {"a page is missing", [](const fs::path& f) { fs::remove(f / "start.htm"); }},
    {"the contents page is missing", [](const fs::path& f) { fs::remove(f / "contents.htm"); }},
    {"the contents file is missing", [](const fs::path& f) { fs::remove(f / "book.hhc"); }},
    {"the index file is missing", [](const fs::path& f) { fs::remove(f / "book.hhk"); }},
    {"a page is a folder",
     [](const fs::path& f) {
         fs::remove(f / "editor.htm");
         fs::create_directory(f / "editor.htm");
     }},
    {"a page is a pipe",
     [](const fs::path& f) {
         // Opening a pipe for reading normally blocks until a writer appears, so a viewer that
         // opened it before checking its kind would hang the test.
         fs::remove(f / "editor.htm");
         mkfifo((f / "editor.htm").c_str(), 0600);
     }},
    {"the contents page is 200 MB of nothing",
     [](const fs::path& f) { fs::resize_file(f / "contents.htm", 200u << 20); }},
    {"a page is one byte over the bound",
     [](const fs::path& f) {
         std::string page = test_book::Page("Big", "<p>");
         // The filler brings the page to exactly kMaxBookFileBytes + 1. The last 20 characters are
         // "<p>" and the 17 that close the page, so it lands as plain text inside the body and
         // size is the sole fault.
         page.insert(page.size() - 20, std::string(help::kMaxBookFileBytes + 1 - page.size(), 'a'));
         Write(f / "start.htm", page);
     }},
    {"the project is over the bound",
     [](const fs::path& f) {
         std::ofstream(f / "tavelion.hhp", std::ios::app) << std::string(help::kMaxBookFileBytes, '\n');
     }},
    {"the contents file is nested 70 deep", [](const fs::path& f) { Write(f / "book.hhc", test_book::Contents(70)); }},
    {"the contents file is nested one beyond the bound",
     [](const fs::path& f) { Write(f / "book.hhc", test_book::Contents(help::kMaxBookNesting - 2)); }},
    {"the contents file skips a level",
     [](const fs::path& f) {
         // Two lists open in a row with no entry between them, so the inner entry has no parent
         // one level up.
         Write(f / "book.hhc", "<ul>" + test_book::Entry("Help", "contents.htm", 0) + "<ul><ul>" +
                                   test_book::Entry("Start", "start.htm", 10) + "</ul></ul></ul>");
     }},
    {"a page is nested 5000 deep",
     [](const fs::path& f) { Write(f / "editor.htm", test_book::Page("Deep", Nested(5000))); }},
    {"a page holds a NUL", [](const fs::path& f) { Write(f / "start.htm", std::string("<html>\0</html>", 14)); }},
    {"the contents file names a page outside the book",
     [](const fs::path& f) {
         Write(f / "book.hhc", "<ul>" + test_book::Entry("Help", "contents.htm", 0) +
                                   test_book::Entry("Out", "/etc/hostname", 10) + "</ul>");
     }},
    {"the project names a contents file outside the book",
     [](const fs::path& f) { std::ofstream(f / "tavelion.hhp", std::ios::app) << "Contents file=../book.hhc\n"; }},
    {"the index names a missing page",
     [](const fs::path& f) { Write(f / "book.hhk", "<ul>" + test_book::Entry("Gone", "gone.htm", -1) + "</ul>"); }},
};

class DamagedBookTest : public HtmlBookViewerTest, public testing::WithParamInterface<DamagedBook> {};

// The fixture's SetUp has written a whole book by now, and context 10 exists in it, so the
// refusals below come from the damage.
TEST_P(DamagedBookTest, IsRefusedAsAMissingOneIs) {
    GetParam().damage(m_dir.Path());
    help::HtmlBookViewer viewer(nullptr);
    EXPECT_FALSE(viewer.Load(Book()));
    EXPECT_FALSE(viewer.ShowContents());
    EXPECT_FALSE(viewer.ShowContext(10));
    EXPECT_EQ(viewer.OpenedPage(), "") << "no help window opens";
}

INSTANTIATE_TEST_SUITE_P(Books, DamagedBookTest, testing::ValuesIn(kDamagedBooks),
                         [](const testing::TestParamInfo<DamagedBook>& book) {
                             // googletest allows letters, digits and underscores in these names:
                             // "a page is a pipe" becomes "apageisapipe".
                             return test_book::CaseName(book.param.what);
                         });

TEST_F(HtmlBookViewerTest, AContentsFileNestedToTheBoundIsShown) {
    // One list fewer than the refused case in the table above, so the two tests hold the limit
    // from both sides.
    Write(fs::path(m_dir.Path()) / "book.hhc", test_book::Contents(help::kMaxBookNesting - 3));
    help::HtmlBookViewer viewer(nullptr);
    ASSERT_TRUE(viewer.Load(Book()));
    EXPECT_TRUE(viewer.ShowContents());
    EXPECT_TRUE(viewer.ShowContext(100));
    EXPECT_EQ(Shown(viewer).rfind("The editor", 0), 0u) << Shown(viewer);
}

TEST_F(HtmlBookViewerTest, APageGoneSinceTheBookWasReadOpensNoEmptyWindow) {
    help::HtmlBookViewer viewer(nullptr);
    ASSERT_TRUE(viewer.Load(Book()));
    // The page goes after a successful Load, so the viewer has to notice the loss when it is asked
    // to show the page.
    fs::remove(fs::path(m_dir.Path()) / "editor.htm");
    EXPECT_FALSE(viewer.ShowContext(100));
    EXPECT_EQ(viewer.OpenedPage(), "");
    EXPECT_FALSE(viewer.ShowContents()) << "the book counts as missing until it is read again";
}

TEST_F(HtmlBookViewerTest, RefusesProjectsItCannotUse) {
    const fs::path folder = m_dir.Path();
    fs::create_directory(folder / "folder.hhp");
    ASSERT_EQ(mkfifo((folder / "pipe.hhp").c_str(), 0600), 0);
    Write(folder / "empty.hhp", "");
    // The length is given because the bytes include NULs; a string built from the pointer alone
    // would end after seven of the ten.
    Write(folder / "garbage.hhp", std::string("\x7f\x45\x4c\x46\x02\x01\x01\0\0\0", 10));
    for (const char* name : {"missing.hhp", "folder.hhp", "pipe.hhp", "empty.hhp", "garbage.hhp"}) {
        // A new viewer for each name, so that one refusal cannot carry over and hide an acceptance
        // of the next file.
        help::HtmlBookViewer viewer(nullptr);
        EXPECT_FALSE(viewer.Load((folder / name).string())) << name;
        EXPECT_FALSE(viewer.ShowContents()) << name;
        EXPECT_FALSE(viewer.ShowContext(10)) << name;
    }
}

}  // namespace
