// The program's help book as the learner meets it: the shipped pages shown rendered from the help commands,
// and a damaged book told as a missing one while the program goes on.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <wx/html/helpwnd.h>
#include <wx/html/htmlwin.h>
#include <wx/modalhook.h>
#include <wx/msgdlg.h>

#include "platform/help/tests/test_book.h"
#include "screens/command_ids.h"
#include "screens/run_state.h"
#include "screens/screen_types.h"
#include "shell/context_help.h"
#include "shell/list_window.h"
#include "shell/main_frame.h"
#include "shell/tests/window/app_fixture.h"

namespace {

namespace fs = std::filesystem;

// The text of the help window's page, from its first word on; empty while no help window is open.
std::string ShownHelpText() {
    for (wxWindow* window : wxTopLevelWindows) {
        for (wxWindow* child : window->GetChildren()) {
            auto* help = dynamic_cast<wxHtmlHelpWindow*>(child);
            if (!help || !help->GetHtmlWindow()) continue;
            const std::string text = help->GetHtmlWindow()->ToText().ToStdString(wxConvUTF8);
            const size_t first = text.find_first_not_of(" \t\r\n");
            return first == std::string::npos ? std::string() : text.substr(first);
        }
    }
    return {};
}

// Answers every message box at once, keeping its text.
class MessageBoxAnswerer : public wxModalDialogHook {
public:
    std::vector<std::string> messages;

protected:
    int Enter(wxDialog* dialog) override {
        auto* box = dynamic_cast<wxMessageDialogBase*>(dialog);
        if (!box) return wxID_NONE;
        messages.push_back(box->GetMessage().ToStdString(wxConvUTF8));
        return wxID_OK;
    }
    void Exit(wxDialog*) override {}
};

class ShippedHelpBookTest : public RunningAppTest {
protected:
    void PrepareInstallation() override {
        // The program under test lies in the build's installation folder, beside the book it ships.
        const fs::path shipped = fs::path(TAVELION_PROGRAM).parent_path().parent_path() / "common/help";
        fs::copy(shipped, "common/help", fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    }
};

TEST_F(ShippedHelpBookTest, EachHelpCommandShowsItsPageRendered) {
    ASSERT_TRUE(m_bStarted);
    MessageBoxAnswerer answerer;
    answerer.Register();
    const struct {
        const char* what;
        std::function<void()> ask;
        const char* heading;
    } requests[] = {
        {"Help > Help", [&] { Command(cmd::kHelpIndex); }, "Tavelion Help"},
        {"Help > Getting Started", [&] { Command(cmd::kHelpGettingStarted); }, "Getting Started"},
        {"the list window's help button",
         [&] {
             wxCommandEvent click(wxEVT_BUTTON, CSelectListDialog::kHelpId);
             click.SetEventObject(g_pMainFrame->GetSelectListDialog());
             g_pMainFrame->GetSelectListDialog()->ProcessWindowEvent(click);
         },
         "The main menu and your lists"},
        {"the list editor's help button",
         [&] {
             g_RunState.nCurrentScreen = kEditMindmapScreenId;
             Command(cmd::kScreenHelp);
             g_RunState.nCurrentScreen = kMainMenuScreenId;
         },
         "Building a list in the list editor"},
    };
    for (const auto& request : requests) {
        request.ask();
        PumpOnce();
        const std::string shown = ShownHelpText();
        EXPECT_EQ(shown.rfind(request.heading, 0), 0u) << request.what << " shows:\n" << shown;
        EXPECT_EQ(shown.find('<'), std::string::npos) << request.what << " shows its source:\n" << shown;
    }
    answerer.Unregister();
    EXPECT_TRUE(answerer.messages.empty()) << answerer.messages.front();
    CloseHelpBook();
}

// A help book in the installation that cannot be used: the learner is told, as for a missing book, and
// the program goes on; once the book is sound again, help opens.
struct Damage {
    const char* what;
    void (*damage)();
};

const Damage kDamages[] = {
    {"a missing page", [] { fs::remove("common/help/start.htm"); }},
    {"a contents page of 200 MB", [] { fs::resize_file("common/help/contents.htm", 200u << 20); }},
    {"a contents file nested 70 deep", [] { test_book::Write("common/help/book.hhc", test_book::Contents(70)); }},
    {"no book", [] { fs::remove("common/help/tavelion.hhp"); }},
};

class DamagedHelpBookTest : public RunningAppTest, public testing::WithParamInterface<Damage> {
protected:
    void PrepareInstallation() override {
        fs::create_directories("common/help");
        test_book::WriteBook("common/help");
        GetParam().damage();
    }
};

TEST_P(DamagedHelpBookTest, IsToldAndTheProgramGoesOn) {
    ASSERT_TRUE(m_bStarted);
    MessageBoxAnswerer answerer;
    answerer.Register();
    Command(cmd::kHelpIndex);
    g_RunState.nCurrentScreen = kEditMindmapScreenId;
    Command(cmd::kScreenHelp);
    g_RunState.nCurrentScreen = kMainMenuScreenId;
    const std::string told = "The help book could not be opened. It belongs in common/help/tavelion.hhp.";
    EXPECT_EQ(answerer.messages, (std::vector<std::string>{told, told}));
    EXPECT_EQ(ShownHelpText(), "") << "no help window";
    EXPECT_TRUE(RunFrames(2)) << "the program goes on";

    test_book::WriteBook("common/help");
    Command(cmd::kHelpIndex);
    PumpOnce();
    EXPECT_EQ(answerer.messages.size(), 2u) << "the book put back is read again";
    EXPECT_EQ(ShownHelpText().rfind("Test Help", 0), 0u) << ShownHelpText();
    answerer.Unregister();
    CloseHelpBook();
}

INSTANTIATE_TEST_SUITE_P(Books, DamagedHelpBookTest, testing::ValuesIn(kDamages),
                         [](const testing::TestParamInfo<Damage>& damage) {
                             return test_book::CaseName(damage.param.what);
                         });

}  // namespace
