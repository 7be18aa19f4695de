#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <wx/dialog.h>
#include <wx/menu.h>
#include <wx/modalhook.h>
#include <wx/stattext.h>
#include <wx/statusbr.h>

#include "data/globals.h"
#include "data/link_settings.h"
#include "data/options_data.h"
#include "data/wide_text.h"
#include "platform/help/help_viewer.h"
#include "platform/sys/record_file.h"
#include "screens/command_ids.h"
#include "screens/run_state.h"
#include "shell/about_dialog.h"
#include "shell/command_table.h"
#include "shell/context_help.h"
#include "shell/desktop_open.h"
#include "shell/start_dialog.h"
#include "shell/list_window.h"
#include "shell/tests/window/app_fixture.h"
#include "tests/support/desktop_session.h"
#include "tests/support/file_bytes.h"

namespace {

// Which pages the program asked for.
class RecordingViewer : public help::Viewer {
public:
    // Holds a reference, so the test's vector has to outlive the viewer.
    explicit RecordingViewer(std::vector<int>& opened) : m_opened(opened) {}
    bool ShowContext(int context) override {
        m_opened.push_back(context);
        return true;
    }
    // The contents have no page number and are noted as 0, which is how a 0 in the expected lists
    // is to be read.
    bool ShowContents() override {
        m_opened.push_back(0);
        return true;
    }

private:
    std::vector<int>& m_opened;
};

// Answers 0xFF when the file is not exactly one options record long; that is neither 0 nor 1, so a
// bad file fails whichever value a test expects.
uint8_t SavedStartDialogFlag() {
    const std::vector<uint8_t> options = testing_support::ReadBytes("options.txt");
    return options.size() == sizeof(OptionsData) ? options[offsetof(OptionsData, bStartDialog)] : 0xFF;
}

TEST_F(RunningAppTest, TheStartDialogGreetsAFirstStartAndNoFrameRunsUnderIt) {
    ASSERT_TRUE(m_bStarted);
    EXPECT_EQ(m_startDialog.shown, 1);
    EXPECT_TRUE(m_startDialog.framesStoodStill);
    // Return continues: Continue holds the focus, not a link button that would open his mail.
    EXPECT_EQ(m_startDialog.focusedId, wxID_OK);
    EXPECT_TRUE(RunFrames(2)) << "frames run once the learner continues";
    Close();
    EXPECT_EQ(SavedStartDialogFlag(), 1) << "left alone, the dialog shows again next time";
}

class StartDialogSwitchedOffTest : public RunningAppTest {
protected:
    void PrepareInstallation() override {
        // The whole record is written, so the other options get their defaults first and only the
        // flag differs from a first start.
        g_Globals.SetDefaultOptions();
        g_OptionsData.bStartDialog = 0;
        ASSERT_TRUE(sys::WriteRecordFile("options.txt", &g_OptionsData, sizeof(g_OptionsData)));
    }
};

TEST_F(StartDialogSwitchedOffTest, IsNotShown) {
    ASSERT_TRUE(m_bStarted);
    EXPECT_EQ(m_startDialog.shown, 0);
}

class StartDialogClickedTest : public RunningAppTest, public testing::WithParamInterface<int> {
protected:
    // Set before start-up because the dialog opens during it; the hook sends this many box clicks
    // before it ends the dialog.
    void PrepareInstallation() override { m_startDialog.dontShowClicks = GetParam(); }
};

TEST_P(StartDialogClickedTest, EachClickOnItsBoxInvertsTheSavedFlag) {
    ASSERT_TRUE(m_bStarted);
    Close();
    // The flag starts at 1 and each click flips it: one click leaves 0, two leave 1, three leave
    // 0.
    EXPECT_EQ(SavedStartDialogFlag(), GetParam() % 2 == 1 ? 0 : 1);
}

INSTANTIATE_TEST_SUITE_P(Clicks, StartDialogClickedTest, testing::Values(1, 2, 3),
                         [](const testing::TestParamInfo<int>& clicks) {
                             // Test names may hold only letters, digits and underscores and must
                             // differ; these become 1Clicks, 2Clicks and 3Clicks.
                             return std::to_string(clicks.param) + "Clicks";
                         });

TEST_F(RunningAppTest, HelpCommandsOpenThePageOfTheirTopic) {
    ASSERT_TRUE(m_bStarted);
    std::vector<int> opened;
    UseHelpViewer(std::make_unique<RecordingViewer>(opened));
    Command(cmd::kHelpGettingStarted);
    Command(cmd::kHelpIndex);
    Command(cmd::kScreenHelp);  // on the main menu: the contents
    // The run state is set by hand to stand on a list screen without walking there, and is put
    // back before the program goes on with a screen it never entered.
    g_RunState.nCurrentScreen = kRecognizeListScreenId;
    g_RunState.nCurrentVariant = kVariantLearnListPart2;
    Command(cmd::kScreenHelp);
    g_RunState.nCurrentScreen = kMainMenuScreenId;
    g_RunState.nCurrentVariant = 0;
    // In the order of the commands: 10 for getting started, 0 for the index, 0 for the main menu,
    // 124 for the list screen.
    EXPECT_EQ(opened, (std::vector<int>{10, 0, 0, 124}));
    EXPECT_EQ(g_RunState.nHelpTopic, kHelpLearnListPart2);
    EXPECT_TRUE(g_pMainFrame->GetMenuBar()->IsEnabled(ToolkitId(cmd::kHelpIndex)));
    CloseHelpBook();
}

TEST_F(RunningAppTest, TheListWindowsHelpButtonOpensThePageOfTheLists) {
    ASSERT_TRUE(m_bStarted);
    CSelectListDialog* window = g_pMainFrame->GetSelectListDialog();
    ASSERT_NE(window, nullptr);
    std::vector<int> opened;
    UseHelpViewer(std::make_unique<RecordingViewer>(opened));
    wxCommandEvent click(wxEVT_BUTTON, CSelectListDialog::kHelpId);
    click.SetEventObject(window);
    // The handler runs inside this call, so the page is already noted on the next line and no
    // pumping is needed.
    window->ProcessWindowEvent(click);
    EXPECT_EQ(opened, std::vector<int>{90});
    EXPECT_EQ(g_RunState.nHelpTopic, kHelpListSelection);
    CloseHelpBook();
}

// F1 as the learner presses it: a real key press on the display, through the desktop's window manager,
// to the program's frame.
class F1Test : public RunningAppTest {
protected:
    // Raises the frame and presses F1 there; true once a page was asked for.
    bool PressF1(unsigned long window, const std::vector<int>& opened) {
        // Counting from here makes each press need a page of its own; one noted by an earlier
        // press does not satisfy the wait.
        const size_t before = opened.size();
        // The --sync option holds the key back until the window is active, and the timeout keeps a
        // window that never activates from hanging the test. The tool's output is not looked at:
        // the wait below decides.
        testing_support::CommandOutput("DISPLAY=" + m_display + " timeout 10 xdotool windowactivate --sync " +
                                       std::to_string(window) + " key --clearmodifiers F1 2>&1");
        return Pump([&] { return opened.size() > before; }, 10.0);
    }
    std::string m_display;
};

TEST_F(F1Test, OpensTheHelpPageOfTheCurrentScreen) {
    // The key goes to whatever window has the focus: on the shared display that may be another test's.
    if (!std::getenv("TAVELION_OWN_DISPLAY")) {
        // The string must follow the test's name if that changes, because the run on a separate
        // display finds the test by it.
        EXPECT_TRUE(PassesOnADisplayOfItsOwn("F1Test.OpensTheHelpPageOfTheCurrentScreen"));
        return;
    }
    ASSERT_TRUE(m_bStarted);
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) GTEST_SKIP() << "no display to press F1 on";
    m_display = display;
    ASSERT_TRUE(RunFrames(2));
    const unsigned long window = testing_support::WaitForWindow(m_display, "Tavelion - Spanish. S. American", 10.0);
    ASSERT_NE(window, 0u);
    std::vector<int> opened;
    UseHelpViewer(std::make_unique<RecordingViewer>(opened));

    // The main menu has no page of its own: the contents.
    ASSERT_TRUE(PressF1(window, opened)) << "F1 on the main menu opened nothing";
    EXPECT_EQ(opened, std::vector<int>{0});

    Command(cmd::kListOpen);  // the first Open goes to the list editor
    ASSERT_TRUE(RunFrames(2));
    ASSERT_EQ(g_RunState.nCurrentScreen, kEditMindmapScreenId);
    ASSERT_TRUE(PressF1(window, opened)) << "F1 in the list editor opened nothing";
    // The list keeps growing, so the 0 of the first press is still in front of the editor's 100.
    EXPECT_EQ(opened, (std::vector<int>{0, 100}));
    EXPECT_EQ(g_RunState.nHelpTopic, kHelpListEditor);
    CloseHelpBook();
}

// The desktop's opener replaced by a script that notes the address and then opens it, or fails as xdg-open
// does where no program takes it ("xdg-open: no method available").
class DesktopLinksTest : public RunningAppTest, public testing::WithParamInterface<bool> {
protected:
    void PrepareInstallation() override {
        const std::string links = "web_site=https://tavelion.example/\ncontact=mailto:support@tavelion.example\n"
                                  "version_page=https://tavelion.example/version\n"
                                  "order_page=https://tavelion.example/languages\n";
        testing_support::WriteBytes("common/links.txt", std::vector<uint8_t>(links.begin(), links.end()));
        const std::string bin = m_dir.Path() + "/fakebin";
        std::filesystem::create_directory(bin);
        const std::string script = "#!/bin/sh\nprintf '%s' \"$1\" > \"" + m_dir.Path() + "/opened.tmp\"\nmv \"" +
                                   m_dir.Path() + "/opened.tmp\" \"" + m_dir.Path() + "/opened\"\n" +
                                   (Fails() ? "echo 'xdg-open: no method available for opening it' >&2\nexit 3\n" : "");
        testing_support::WriteBytes(bin + "/xdg-open", std::vector<uint8_t>(script.begin(), script.end()));
        std::filesystem::permissions(bin + "/xdg-open", std::filesystem::perms::owner_all);
        const char* path = std::getenv("PATH");
        m_oldPath = path ? path : "";
        setenv("PATH", (bin + ":" + m_oldPath).c_str(), 1);
    }
    void TearDown() override {
        RunningAppTest::TearDown();
        setenv("PATH", m_oldPath.c_str(), 1);
    }
    bool Fails() const { return GetParam(); }

    // Waits for the opener to be handed an address; that address.
    std::string Opened() {
        const std::string file = m_dir.Path() + "/opened";
        if (!Pump([&] { return testing_support::Exists(file); })) return {};
        const std::vector<uint8_t> bytes = testing_support::ReadBytes(file);
        std::filesystem::remove(file);
        return std::string(bytes.begin(), bytes.end());
    }
    // Whether the status bar came to say that `address` could not be opened.
    bool ToldNotOpened(const std::string& address) {
        const wxString text = wxString::FromUTF8(WideToUtf8(AddressNotOpenedText(address).c_str()));
        return Pump([&] { return g_pMainFrame->GetStatusBar()->GetStatusText(0) == text; }, Fails() ? 10.0 : 1.0);
    }

    std::string m_oldPath;
};

TEST_P(DesktopLinksTest, TheWebSiteItemAndTheStartDialogsButtonsSayWhenTheDesktopCouldNotOpenTheirAddress) {
    ASSERT_TRUE(m_bStarted);
    const LinkSettings links = LoadLinkSettings();
    ASSERT_EQ(links.webSite, "https://tavelion.example/");
    Command(cmd::kHelpWebSite);
    EXPECT_EQ(Opened(), links.webSite);
    EXPECT_EQ(ToldNotOpened(links.webSite), Fails());

    // The start dialog as the learner meets it, in front of the frame.
    CStartDialog dialog(g_pMainFrame);
    dialog.Show();
    const struct {
        int button;
        std::string address;
    } buttons[] = {{CStartDialog::kContactUs, links.contact},
                   {CStartDialog::kCheckVersion, links.versionPage},
                   {CStartDialog::kLanguageOrderPage, links.orderPage}};
    for (const auto& button : buttons) {
        SCOPED_TRACE(button.address);
        g_pMainFrame->SetStatusText(u"Ready");
        wxCommandEvent click(wxEVT_BUTTON, button.button);
        click.SetEventObject(&dialog);
        dialog.ProcessWindowEvent(click);
        EXPECT_EQ(Opened(), button.address);
        EXPECT_EQ(ToldNotOpened(button.address), Fails());
        EXPECT_TRUE(dialog.IsShown()) << "the dialog stays open";
    }
    dialog.Hide();
}

INSTANTIATE_TEST_SUITE_P(Opener, DesktopLinksTest, testing::Bool(),
                         [](const testing::TestParamInfo<bool>& fails) {
                             return std::string(fails.param ? "Fails" : "Opens");
                         });

// Ends the About box once it runs, and keeps the texts it showed.
class AboutBoxCloser : public wxModalDialogHook {
public:
    std::vector<wxString> texts;

protected:
    // Returning wxID_NONE lets the dialog run as usual; another value would be taken as its result
    // without showing it.
    int Enter(wxDialog* dialog) override {
        if (!dynamic_cast<CAboutDialog*>(dialog)) return wxID_NONE;
        for (wxWindow* child : dialog->GetChildren()) {
            if (auto* label = dynamic_cast<wxStaticText*>(child)) texts.push_back(label->GetLabel());
        }
        // Enter is called before the modal loop starts, so EndModal is queued for the loop to run.
        dialog->CallAfter([dialog] { dialog->EndModal(wxID_OK); });
        return wxID_NONE;
    }
    void Exit(wxDialog*) override {}
};

TEST_F(RunningAppTest, TheAboutBoxShowsItsVersion) {
    ASSERT_TRUE(m_bStarted);
    AboutBoxCloser closer;
    // Must be registered before the command, which does not return until the box has ended.
    closer.Register();
    Command(cmd::kHelpAbout);
    closer.Unregister();
    ASSERT_FALSE(closer.texts.empty());
    EXPECT_EQ(closer.texts.front(), "Tavelion Version 3.5");
}

// Help > About with the web site's address written into the settings file as given: the box shows the
// address as written, and a long one cut to the box's width rather than the box stretched to it.
class AboutAddressCloser : public wxModalDialogHook {
public:
    int Enter(wxDialog* dialog) override {
        if (!dynamic_cast<CAboutDialog*>(dialog)) return wxID_NONE;
        if (auto* address = dynamic_cast<wxStaticText*>(dialog->FindWindow(CAboutDialog::kAddressId))) shown = address->GetLabelText();
        width = dialog->GetSize().x;
        dialog->CallAfter([dialog] { dialog->EndModal(wxID_OK); });
        return wxID_NONE;
    }
    void Exit(wxDialog*) override {}
    wxString shown;
    int width = 0;
};

TEST_F(RunningAppTest, TheAboutBoxShowsTheWebSiteAsWrittenCutToItsWidth) {
    ASSERT_TRUE(m_bStarted);
    const std::string longAddress = "https://tavelion.example/" + std::string(870, 'x') + "/end";
    struct Case {
        std::string written;  // the bytes of the settings line's address
        wxString shown;       // what the box shows, or empty when it is cut
    };
    const Case cases[] = {
        {"https://tavelion.example/?lang=es&ref=app", wxString::FromUTF8("https://tavelion.example/?lang=es&ref=app.")},
        {"https://tavelion.example/a&&b", wxString::FromUTF8("https://tavelion.example/a&&b.")},
        {"https://tavelion.example/se\xc3\xb1" "al", wxString::FromUTF8("https://tavelion.example/se\xc3\xb1" "al.")},
        // Latin-1, not UTF-8.
        {"https://tavelion.example/se\xf1" "al", wxString::FromUTF8("https://tavelion.example/se\xc3\xb1" "al.")},
        {longAddress, wxString()},
    };
    int shortWidth = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.written.substr(0, 60));
        const std::string file = "web_site=" + c.written + "\n";
        testing_support::WriteBytes("common/links.txt", std::vector<uint8_t>(file.begin(), file.end()));
        AboutAddressCloser closer;
        closer.Register();
        Command(cmd::kHelpAbout);
        closer.Unregister();
        if (!c.shown.empty()) {
            EXPECT_EQ(closer.shown.utf8_string(), c.shown.utf8_string());
            shortWidth = std::max(shortWidth, closer.width);
            continue;
        }
        // The beginning and the end of the address, cut in the middle, in a box of a sensible width.
        EXPECT_TRUE(closer.shown.StartsWith("https://tavelion.example/")) << closer.shown;
        EXPECT_TRUE(closer.shown.EndsWith("/end.")) << closer.shown;
        EXPECT_LT(closer.shown.length(), 120u);
        EXPECT_GT(closer.width, 0);
        EXPECT_LE(closer.width, std::max(shortWidth, 600));
    }
}

}  // namespace
