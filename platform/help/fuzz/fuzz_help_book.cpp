// Feeds arbitrary bytes to the help viewer as one file of the shipped help book, the rest of the book
// left as shipped, and opens the book as the help commands do: its contents, a page by its context and
// the text the window lays out. The bytes take the place the shipped file they resemble has: the project
// ("[..."), the contents (a sitemap with context ids), the index (one without) or a page.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include <wx/app.h>
#include <wx/evtloop.h>
#include <wx/init.h>
#include <wx/log.h>

#include "platform/help/help_viewer.h"
#include "tests/support/file_bytes.h"
#include "tests/support/temp_install_dir.h"

namespace {

namespace fs = std::filesystem;

std::unique_ptr<testing_support::TempInstallDir> g_dir;
wxEventLoop* g_pLoop = nullptr;

// The page of the list editor's context, which the shipped contents lists.
constexpr int kPageContext = 100;

const char* FileTaken(const std::string& bytes) {
    if (!bytes.empty() && bytes[0] == '[') return "tavelion.hhp";
    if (bytes.find("text/sitemap") != std::string::npos)
        return bytes.find("\"ID\"") != std::string::npos ? "tavelion.hhc" : "tavelion.hhk";
    return "list_editor.htm";
}

void RunPendingEvents() {
    while (g_pLoop->Pending()) g_pLoop->Dispatch();
    wxTheApp->ProcessIdle();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    g_dir = std::make_unique<testing_support::TempInstallDir>();
    fs::copy(fs::path(TAVELION_APP_DIR) / "common/help", "book");
    // A toolkit assertion is a finding; its dialog would wait for a click that never comes.
    wxSetAssertHandler([](const wxString& file, int line, const wxString&, const wxString& cond, const wxString& msg) {
        std::fprintf(stderr, "toolkit assertion %s %s at %s:%d\n", static_cast<const char*>(cond.utf8_str()),
                     static_cast<const char*>(msg.utf8_str()), static_cast<const char*>(file.utf8_str()), line);
        std::abort();
    });
    static char name[] = "fuzz_help_book";
    static char* argv[] = {name, nullptr};
    int argc = 1;
    wxApp::SetInstance(new wxApp());
    if (!wxEntryStart(argc, argv)) {
        std::fprintf(stderr, "fuzz_help_book: the toolkit could not start (no display?)\n");
        std::exit(1);
    }
    // The toolkit's complaints about a damaged page would wait in a message box.
    wxLog::EnableLogging(false);
    g_pLoop = new wxEventLoop();
    wxEventLoopBase::SetActive(g_pLoop);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    const fs::path taken = fs::path("book") / FileTaken(bytes);
    const fs::path shipped = fs::path(TAVELION_APP_DIR) / "common/help" / taken.filename();
    testing_support::WriteBytes(taken.string(), data, size);
    {
        help::HtmlBookViewer viewer(nullptr);
        if (viewer.Load("book/tavelion.hhp")) {
            viewer.ShowContents();
            viewer.ShowContext(kPageContext);
            volatile size_t shown = viewer.ShownText().size() + viewer.OpenedPage().size();
            (void)shown;
        }
    }
    RunPendingEvents();
    fs::copy_file(shipped, taken, fs::copy_options::overwrite_existing);
    return 0;
}
