#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include <wx/dialog.h>
#include <wx/menu.h>
#include <wx/timer.h>
#include <wx/uiaction.h>

#include "data/globals.h"
#include "data/lesson_data.h"
#include "data/interface_text.h"
#include "data/options_data.h"
#include "data/list_record.h"
#include "data/wide_text.h"
#include "platform/sys/record_file.h"
#include "rlib/camera_manager.h"
#include "rlib/display_device.h"
#include "rlib/font_manager.h"
#include "rlib/input_manager.h"
#include "mindmap/text3d_manager.h"
#include "rlib/texture_manager.h"
#include "rlib/timer.h"
#include "screens/command_ids.h"
#include "screens/engine_services.h"
#include "screens/frame_services.h"
#include "screens/frame_driver.h"
#include "screens/run_state.h"
#include "screens/tests/learners_data.h"
#include "shell/command_table.h"
#include "shell/frame_guard.h"
#include "shell/frame_loop.h"
#include "shell/scene_view.h"
#include "shell/tests/window/app_fixture.h"
#include "sound/audio_manager.h"
#include "sound/speech_manager.h"
#include "tests/support/file_bytes.h"

bool RunningAppTest::RunFrames(long frames) {
    const long target = PresentedFrameCount() + frames;
    return Pump([&] { return PresentedFrameCount() >= target; });
}

void RunningAppTest::Command(int command) {
    wxCommandEvent event(wxEVT_MENU, ToolkitId(command));
    event.SetEventObject(g_pMainFrame);
    g_pMainFrame->GetEventHandler()->ProcessEvent(event);
}

namespace {

using testing_support::ReadBytes;

wxString Label(wxMenuBar* bar, int command) { return bar->FindItem(ToolkitId(command))->GetItemLabelText(); }
bool Enabled(wxMenuBar* bar, int command) { return bar->IsEnabled(ToolkitId(command)); }

TEST_F(RunningAppTest, StartUpReachesTheFirstFrameWithTheTitleStatusTextAndGrayedCommands) {
    ASSERT_TRUE(m_bStarted);
    ASSERT_TRUE(RunFrames(1));
    CMainFrame* frame = g_pMainFrame;
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->GetTitle(), "Tavelion - Spanish. S. American");
    EXPECT_EQ(frame->GetStatusBar()->GetStatusText(0), "Loading Tavelion");
    EXPECT_EQ(frame->GetStatusBar()->GetFieldsCount(), 4);

    wxMenuBar* bar = frame->GetMenuBar();
    ASSERT_EQ(bar->GetMenuCount(), 5u);
    const char* tops[] = {"List", "Edit", "View", "Options", "Help"};
    for (size_t i = 0; i < 5; ++i) EXPECT_EQ(bar->GetMenuLabelText(i), tops[i]);
    EXPECT_FALSE(bar->IsEnabledTop(kEditMenuPosition));
    EXPECT_TRUE(Enabled(bar, cmd::kListOpen));
    for (int id : {cmd::kListClose, cmd::kListSaveBitmap, cmd::kListPrint, cmd::kListSaveWave}) {
        EXPECT_FALSE(Enabled(bar, id)) << id;
    }
    EXPECT_EQ(Label(bar, cmd::kIncreaseTextSize), "Increase Text Size");
    EXPECT_EQ(Label(bar, cmd::kViewScoreBar), "Scorebar");
    EXPECT_EQ(bar->GetHelpString(ToolkitId(cmd::kListSaveWave)),
              "Save the words and phrases in the list to a wave file. This can be converted to MP3 format.");
    EXPECT_TRUE(bar->FindItem(ToolkitId(cmd::kCheckAccents))->IsCheckable());

    EXPECT_FALSE(frame->IsBarShown(frame->GetSelectScreenBar()));
    EXPECT_FALSE(frame->IsBarShown(frame->GetEditorToolBar()));
    EXPECT_FALSE(frame->IsBarShown(frame->GetScoreBar()));
    EXPECT_FALSE(frame->IsBarShown(frame->GetRecordingBar()));
    EXPECT_EQ(frame->GetInfoField()->GetLabel(), "hello");
    ASSERT_EQ(frame->GetScreenCombo()->GetCount(), 9u);
    EXPECT_EQ(frame->GetScreenCombo()->GetString(0), "Edit List");
    EXPECT_EQ(frame->GetScreenCombo()->GetString(8), "Pronunciation");
    for (ButtonFlag flag : {kButtonAddWords, kButtonStartTest, kButtonStopTest, kButtonDelete}) {
        EXPECT_FALSE(frame->GetButtonFlag(flag)) << flag;
    }
    EXPECT_EQ(g_RunState.nCurrentScreen, kMainMenuScreenId);
}

TEST_F(RunningAppTest, OpenComboAndCloseSwitchScreensThroughTheFrameLoop) {
    ASSERT_TRUE(m_bStarted);
    CMainFrame* frame = g_pMainFrame;
    Command(cmd::kListOpen);  // the first Open goes to the list editor
    ASSERT_TRUE(RunFrames(2));
    EXPECT_EQ(g_RunState.nCurrentScreen, kEditMindmapScreenId);
    EXPECT_TRUE(frame->IsBarShown(frame->GetSelectScreenBar()));
    EXPECT_TRUE(frame->IsBarShown(frame->GetEditorToolBar()));
    EXPECT_TRUE(frame->IsBarShown(frame->GetScoreBar()));
    EXPECT_TRUE(frame->GetMenuBar()->IsEnabledTop(kEditMenuPosition));
    EXPECT_TRUE(frame->GetTitle().StartsWith(" Tavelion - Spanish. S. American -"));
    EXPECT_EQ(frame->GetStatusBar()->GetStatusText(0), "Edit list");
    // Showing the bars shrank the view, and the device's back buffer followed it.
    const wxSize view = frame->GetSceneView()->GetClientSize();
    EXPECT_EQ(g_PresentParams.backBufferWidth, static_cast<uint32_t>(view.x));
    EXPECT_EQ(g_PresentParams.backBufferHeight, static_cast<uint32_t>(view.y));

    frame->GetScreenCombo()->SetSelection(1);  // "Listen"
    ASSERT_TRUE(Pump([] { return g_RunState.nCurrentScreen == kListenScreenId; }));
    EXPECT_EQ(frame->GetInfoField()->GetLabel(), "Press Start to listen to all words");
    EXPECT_EQ(frame->GetLastComboIndex(), 1);

    Command(cmd::kListClose);
    ASSERT_TRUE(Pump([] { return g_RunState.nCurrentScreen == kMainMenuScreenId; }));
    EXPECT_EQ(frame->GetTitle(), "Tavelion - Spanish. S. American");
    EXPECT_FALSE(frame->IsBarShown(frame->GetSelectScreenBar()));
    EXPECT_EQ(frame->GetScreenCombo()->GetSelection(), 0);

    // Open returns to Listen; one idle pass later the combo box, back at its first entry, asks for the
    // list editor.
    Command(cmd::kListOpen);
    ASSERT_TRUE(Pump([] { return g_RunState.nCurrentScreen == kEditMindmapScreenId; }));
    EXPECT_EQ(g_RunState.nPreviousScreen, kListenScreenId);
}

TEST_F(RunningAppTest, NoFrameIsRenderedWhileAModalDialogRuns) {
    ASSERT_TRUE(m_bStarted);
    ASSERT_TRUE(RunFrames(3));
    long before = -1, during = -1;
    int modalDepth = 0;
    wxDialog dialog(g_pMainFrame, wxID_ANY, "modal");
    wxTimer first, second;
    first.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
        before = PresentedFrameCount();
        modalDepth = CFrameGuard::ModalDepth();
        second.StartOnce(300);
    });
    second.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
        during = PresentedFrameCount();
        dialog.EndModal(wxID_OK);
    });
    first.StartOnce(100);
    dialog.ShowModal();
    EXPECT_EQ(modalDepth, 1);
    EXPECT_GE(before, 3);
    EXPECT_EQ(during, before);
    // Frames resume once the dialog is gone.
    EXPECT_TRUE(RunFrames(2));
}

TEST_F(RunningAppTest, NoFrameIsRenderedWhileAMenuIsOpen) {
    ASSERT_TRUE(RunFrames(1));
    wxMenu* menu = g_pMainFrame->GetMenuBar()->GetMenu(0);
    wxMenuEvent open(wxEVT_MENU_OPEN, wxID_ANY, menu);
    g_pMainFrame->GetEventHandler()->ProcessEvent(open);
    const long before = PresentedFrameCount();
    for (int i = 0; i < 20; ++i) PumpOnce();
    EXPECT_EQ(PresentedFrameCount(), before);
    wxMenuEvent close(wxEVT_MENU_CLOSE, wxID_ANY, menu);
    g_pMainFrame->GetEventHandler()->ProcessEvent(close);
    EXPECT_TRUE(RunFrames(1));
}

// Clicks on the menu bar, so it runs on a display of its own (see shell/CMakeLists.txt), where no other
// test's window can lie over the frame. The menu is closed at once, and again after walking along the bar,
// which opens and closes one menu after the other: once the last one closes no menu may be left counted as
// open, or the scene would stand still for good.
TEST_F(RunningAppTest, ARealMenuOpenedWithTheMouseStopsFramesUntilItCloses) {
    if (!std::getenv("TAVELION_OWN_DISPLAY")) GTEST_SKIP() << "needs an X display of its own";
    ASSERT_TRUE(RunFrames(2));
    wxMenuBar* bar = g_pMainFrame->GetMenuBar();
    wxUIActionSimulator input;
    for (int steps : {0, 3}) {
        SCOPED_TRACE(steps);
        input.MouseMove(bar->GetScreenPosition() + wxPoint(14, bar->GetSize().y / 2));
        input.MouseClick();
        ASSERT_TRUE(Pump([] { return CFrameGuard::IsMenuOpen(); }, 5.0));
        EXPECT_TRUE(g_pTimer->IsStopped());
        const long before = PresentedFrameCount();
        for (int i = 0; i < 20; ++i) PumpOnce();
        EXPECT_EQ(PresentedFrameCount(), before);
        for (int step = 0; step < steps; ++step) {
            input.Char(WXK_RIGHT);
            for (int i = 0; i < 10; ++i) PumpOnce();
            EXPECT_TRUE(CFrameGuard::IsMenuOpen()) << step;
        }
        input.Char(WXK_ESCAPE);
        ASSERT_TRUE(Pump([] { return !CFrameGuard::IsMenuOpen(); }, 5.0));
        EXPECT_FALSE(g_pTimer->IsStopped());
        EXPECT_TRUE(RunFrames(2));
    }
}

TEST_F(RunningAppTest, ItemsWithoutAHandlerStayGrayedWhenTheListEditorEnablesThem) {
    Command(cmd::kListOpen);
    ASSERT_TRUE(Pump([] { return g_RunState.nCurrentScreen == kEditMindmapScreenId; }));
    wxMenuBar* bar = g_pMainFrame->GetMenuBar();
    EXPECT_TRUE(Enabled(bar, cmd::kEditAddWords));
    EXPECT_TRUE(Enabled(bar, cmd::kListClose));
    for (int id : {cmd::kListSaveBitmap, cmd::kListPrint, cmd::kIncreaseTextSize}) {
        EXPECT_FALSE(Enabled(bar, id)) << id;
    }
}

bool Checked(wxMenuBar* bar, int command) { return bar->IsChecked(ToolkitId(command)); }

TEST_F(RunningAppTest, StartUpTicksTheMenusFromTheDefaultOptions) {
    ASSERT_TRUE(m_bStarted);
    wxMenuBar* bar = g_pMainFrame->GetMenuBar();
    for (int id : {cmd::kBackgroundSky, cmd::kSpeechVolumeHigh, cmd::kInterfaceVolumeMedium, cmd::kTestSpeedMedium,
                   cmd::kViewStatusBar, cmd::kViewEditorToolBar}) {
        EXPECT_TRUE(Checked(bar, id)) << id;
    }
    for (int id : {cmd::kBackgroundBlue, cmd::kSpeechVolumeLow, cmd::kTestSpeedFast, cmd::kCheckAccents,
                   cmd::kEditAddWords}) {
        EXPECT_FALSE(Checked(bar, id)) << id;
    }
    EXPECT_EQ(g_RunState.fRightAnswerDelay, 2.25f);
    EXPECT_EQ(g_RunState.bCursorTracking, 1);
}

// What a command leaves in the options, the run-time record and the check marks of its group.
struct CommandCase {
    const char* name;
    int command;
    int tickedOnly;                // the one item of its group left ticked
    std::vector<int> group;
    std::function<bool()> effect;  // the option or run-time field the command set
    friend void PrintTo(const CommandCase& c, std::ostream* os) { *os << c.name; }
};

class CommandTable : public RunningAppTest, public ::testing::WithParamInterface<CommandCase> {};

TEST_P(CommandTable, SetsTheOptionAndTicksOneItemOfItsGroup) {
    ASSERT_TRUE(m_bStarted);
    const CommandCase& c = GetParam();
    Command(c.command);
    wxMenuBar* bar = g_pMainFrame->GetMenuBar();
    for (int id : c.group) EXPECT_EQ(Checked(bar, id), id == c.tickedOnly) << id;
    EXPECT_TRUE(c.effect());
}

INSTANTIATE_TEST_SUITE_P(
    Commands, CommandTable,
    ::testing::Values(
        CommandCase{"BackgroundBlack", cmd::kBackgroundBlack, cmd::kBackgroundBlack,
                    {cmd::kBackgroundBlue, cmd::kBackgroundSky, cmd::kBackgroundBlack, cmd::kBackgroundWhite},
                    [] { return g_OptionsData.bBackgroundBlack == 1 && g_OptionsData.bBackgroundSky == 0; }},
        CommandCase{"TestSpeedFast", cmd::kTestSpeedFast, cmd::kTestSpeedFast,
                    {cmd::kTestSpeedSlow, cmd::kTestSpeedMedium, cmd::kTestSpeedFast},
                    [] { return g_RunState.fRightAnswerDelay == 1.0f && g_RunState.fWrongAnswerDelay == 1.0f; }},
        CommandCase{"TestSpeedSlow", cmd::kTestSpeedSlow, cmd::kTestSpeedSlow,
                    {cmd::kTestSpeedSlow, cmd::kTestSpeedMedium, cmd::kTestSpeedFast},
                    [] { return g_RunState.fRightAnswerDelay == 3.5f && g_OptionsData.fTestSpeed == 0.0f; }},
        CommandCase{"InterfaceVolumeLow", cmd::kInterfaceVolumeLow, cmd::kInterfaceVolumeLow,
                    {cmd::kInterfaceVolumeLow, cmd::kInterfaceVolumeMedium, cmd::kInterfaceVolumeHigh},
                    [] { return g_OptionsData.fInterfaceVolume == 0.2f; }},
        CommandCase{"SpeechVolumeMedium", cmd::kSpeechVolumeMedium, cmd::kSpeechVolumeMedium,
                    {cmd::kSpeechVolumeLow, cmd::kSpeechVolumeMedium, cmd::kSpeechVolumeHigh},
                    [] { return g_OptionsData.fSpeechVolume == 0.75f; }},
        CommandCase{"CheckAccents", cmd::kCheckAccents, cmd::kCheckAccents, {cmd::kCheckAccents},
                    [] { return g_OptionsData.bCheckAccents == 1; }},
        CommandCase{"StartTest", cmd::kStartTest, 0, {}, [] { return g_RunState.bStartTestRequest == 1; }}),
    [](const ::testing::TestParamInfo<CommandCase>& info) { return std::string(info.param.name); });

// An installation with a working lesson of two present lists, whose first file exists.
class ShutdownTest : public RunningAppTest {
protected:
    void PrepareInstallation() override { WriteLessonWithLists("text/lesson", {0, 7}); }
};

std::vector<const void*> EngineManagers() {
    return {g_pTextureManager, g_pFontManager, g_pCameraManager, g_pTimer, g_pInputManager, g_pDevice};
}

TEST_F(ShutdownTest, ClosingTheFrameSavesTheLessonEveryPresentListAndTheScoreBlock) {
    ASSERT_TRUE(m_bStarted);
    ASSERT_TRUE(RunFrames(2));
    EXPECT_NE(g_pAudioManager, nullptr);
    EXPECT_NE(g_pSpeechManager, nullptr);
    EXPECT_NE(g_pInterfaceText, nullptr);
    for (const void* manager : EngineManagers()) EXPECT_NE(manager, nullptr);
    ASSERT_NE(g_pText3DManager, nullptr);
    EXPECT_EQ(std::u16string(g_pText3DManager->GetLine(0)->szText), u"Tavelion");  // the title of start-up
    EXPECT_TRUE(IsEngineConnected());
    EXPECT_TRUE(IsFrameConnected());
    g_ListRecords[7].nWordCount = 2;
    Close();
    EXPECT_TRUE(m_pApp->HasShutDown());
    EXPECT_EQ(g_pMainFrame, nullptr);
    // Nothing can reach a manager, screen or hook after the shutdown deleted it.
    EXPECT_EQ(g_pAudioManager, nullptr);
    EXPECT_EQ(g_pSpeechManager, nullptr);
    EXPECT_EQ(g_pInterfaceText, nullptr);
    for (const void* manager : EngineManagers()) EXPECT_EQ(manager, nullptr);
    EXPECT_EQ(g_pCurrentScreen, nullptr);
    EXPECT_EQ(g_pMainMenuScreen, nullptr);
    EXPECT_EQ(g_pText3DManager, nullptr);
    EXPECT_FALSE(IsEngineConnected());
    EXPECT_FALSE(IsFrameConnected());
    EXPECT_EQ(GetFrameView(), nullptr);
    EXPECT_EQ(ReadBytes("text/savedlsn").size(), sizeof(LessonData));
    EXPECT_EQ(ReadBytes("lists/0").size(), sizeof(ListRecord));
    const std::vector<uint8_t> list7 = ReadBytes("lists/7");
    ASSERT_EQ(list7.size(), sizeof(ListRecord));
    int32_t count;
    std::memcpy(&count, list7.data() + offsetof(ListRecord, nWordCount), sizeof(count));
    EXPECT_EQ(count, 2);
    EXPECT_EQ(ReadBytes("text/score.twb").size(), 8812u);
    EXPECT_TRUE(m_pApp->ReachedOptionsStep());
}

TEST_F(ShutdownTest, AFrameDestroyedWithoutItsCloseStillLetsTheShutdownSaveAtExit) {
    ASSERT_TRUE(RunFrames(2));
    g_pMainFrame->Destroy();  // as the toolkit does at a session's end, without a close event
    Pump([] { return g_pMainFrame == nullptr; }, 5.0);
    for (int i = 0; i < 5; ++i) PumpOnce();  // idle passes with the frame gone
    EXPECT_EQ(GetFrameView(), nullptr);
    EXPECT_FALSE(m_pApp->HasShutDown());
    m_pApp->OnExit();
    EXPECT_TRUE(m_pApp->HasShutDown());
    EXPECT_EQ(ReadBytes("text/savedlsn").size(), sizeof(LessonData));
    EXPECT_EQ(ReadBytes("lists/7").size(), sizeof(ListRecord));
}

TEST_F(ShutdownTest, AStopSignalClosesTheFrameAndSavesLikeTheLearnerClosingIt) {
    ASSERT_TRUE(RunFrames(2));
    g_ListRecords[7].nWordCount = 3;
    std::raise(SIGTERM);
    ASSERT_TRUE(Pump([] { return g_pMainFrame == nullptr; }, 5.0));
    EXPECT_TRUE(m_pApp->HasShutDown());
    EXPECT_EQ(ReadBytes("options.txt").size(), 92u);
    EXPECT_EQ(ReadBytes("text/savedlsn").size(), sizeof(LessonData));
    const std::vector<uint8_t> list7 = ReadBytes("lists/7");
    ASSERT_EQ(list7.size(), sizeof(ListRecord));
    int32_t count;
    std::memcpy(&count, list7.data() + offsetof(ListRecord, nWordCount), sizeof count);
    EXPECT_EQ(count, 3);
}

TEST_F(ShutdownTest, AStopSignalWaitsForAModalDialogToEnd) {
    ASSERT_TRUE(RunFrames(2));
    bool closedDuringDialog = true;
    // Without a parent, so that the frame's close cannot take the dialog with it.
    auto* dialog = new wxDialog(nullptr, wxID_ANY, "Busy");
    wxTimer raiser;
    raiser.Bind(wxEVT_TIMER, [&](wxTimerEvent&) { std::raise(SIGTERM); });
    wxTimer ender;
    ender.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
        closedDuringDialog = g_pMainFrame == nullptr;
        dialog->EndModal(wxID_OK);
    });
    raiser.StartOnce(50);
    ender.StartOnce(800);  // several polls of the stop signal happen while the dialog runs
    dialog->ShowModal();
    dialog->Destroy();
    EXPECT_FALSE(closedDuringDialog);
    EXPECT_TRUE(Pump([] { return g_pMainFrame == nullptr; }, 5.0));
    EXPECT_TRUE(m_pApp->HasShutDown());
}

// Options files that start-up refuses; the shutdown replaces each by the defaults.
class RefusedOptionsTest : public RunningAppTest, public ::testing::WithParamInterface<int> {
protected:
    void PrepareInstallation() override {
        if (GetParam() >= 0) testing_support::WriteBytes("options.txt", std::vector<uint8_t>(GetParam(), 7));
    }
};

TEST_P(RefusedOptionsTest, ShutdownWritesTheDefaults) {
    ASSERT_TRUE(m_bStarted);
    Close();
    const std::vector<uint8_t> options = ReadBytes("options.txt");
    ASSERT_EQ(options.size(), 92u);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(options.data() + 88)), "RKW");
    EXPECT_EQ(options[3], 1);  // the sky background of the defaults
}

// -1: no file; 91 and 93 bytes: the wrong size; 92 bytes of 7: the wrong tag.
INSTANTIATE_TEST_SUITE_P(Files, RefusedOptionsTest, ::testing::Values(-1, 91, 92, 93));

// A stored options file with other levels than the defaults: what start-up applies reaches the menu ticks,
// the answer delays, the speech pause, the input manager's auto-repeat interval and the scroll-bar thumb
// colour the scrolling list draws with.
struct StoredOptions {
    const char* name;
    float testSpeed, speechVolume, interfaceVolume;
    uint8_t OptionsData::*background;
    int ticked[4];  // test speed, speech volume, interface volume, background
    float delay, pause;
};
// Its name alone, so that the test's name holds no bytes of the pointer to member.
void PrintTo(const StoredOptions& options, std::ostream* out) { *out << options.name; }

class StoredOptionsTest : public RunningAppTest, public ::testing::WithParamInterface<StoredOptions> {
protected:
    void PrepareInstallation() override {
        OptionsData stored{};
        g_Globals.SetDefaultOptions();
        stored = g_OptionsData;
        stored.fTestSpeed = GetParam().testSpeed;
        stored.fSpeechVolume = GetParam().speechVolume;
        stored.fInterfaceVolume = GetParam().interfaceVolume;
        stored.bBackgroundSky = 0;
        stored.*GetParam().background = 1;
        testing_support::WriteBytes("options.txt", &stored, sizeof(stored));
        // Start-up has to set these; nothing else does.
        g_nAutoRepeatDelayMs = 0;
        g_nScrollThumbColour = 0;
    }
};

TEST_P(StoredOptionsTest, ReachWhatReadsThemAtStartUp) {
    ASSERT_TRUE(m_bStarted);
    const StoredOptions& c = GetParam();
    wxMenuBar* bar = g_pMainFrame->GetMenuBar();
    for (int id : c.ticked) EXPECT_TRUE(Checked(bar, id)) << id;
    for (int id : {cmd::kTestSpeedSlow, cmd::kTestSpeedMedium, cmd::kTestSpeedFast, cmd::kSpeechVolumeLow,
                   cmd::kSpeechVolumeMedium, cmd::kSpeechVolumeHigh, cmd::kInterfaceVolumeLow,
                   cmd::kInterfaceVolumeMedium, cmd::kInterfaceVolumeHigh, cmd::kBackgroundSky, cmd::kBackgroundBlue,
                   cmd::kBackgroundWhite, cmd::kBackgroundBlack}) {
        if (std::find(std::begin(c.ticked), std::end(c.ticked), id) == std::end(c.ticked)) {
            EXPECT_FALSE(Checked(bar, id)) << id;
        }
    }
    EXPECT_FLOAT_EQ(g_RunState.fRightAnswerDelay, c.delay);
    EXPECT_FLOAT_EQ(g_RunState.fWrongAnswerDelay, c.delay);
    ASSERT_NE(g_pSpeechManager, nullptr);
    EXPECT_FLOAT_EQ(g_pSpeechManager->GetPause(), c.pause);
    EXPECT_EQ(g_nAutoRepeatDelayMs, 100);
    EXPECT_EQ(g_nScrollThumbColour, 0xA0000000u);
}

INSTANTIATE_TEST_SUITE_P(
    Levels, StoredOptionsTest,
    ::testing::Values(
        StoredOptions{"SlowLowHighWhite", 0.0f, 0.5f, 1.0f, &OptionsData::bBackgroundWhite,
                      {cmd::kTestSpeedSlow, cmd::kSpeechVolumeLow, cmd::kInterfaceVolumeHigh, cmd::kBackgroundWhite},
                      3.5f, 2.0f},
        StoredOptions{"FastOffMenuBlack", 1.0f, 0.6f, 0.3f, &OptionsData::bBackgroundBlack,
                      {cmd::kTestSpeedFast, cmd::kSpeechVolumeMedium, cmd::kInterfaceVolumeMedium,
                       cmd::kBackgroundBlack},
                      1.0f, 0.0f},
        StoredOptions{"OffMenuSpeedBlue", 0.8f, 1.0f, 0.2f, &OptionsData::bBackgroundBlue,
                      {cmd::kTestSpeedMedium, cmd::kSpeechVolumeHigh, cmd::kInterfaceVolumeLow, cmd::kBackgroundBlue},
                      2.25f, 1.0f}),
    [](const ::testing::TestParamInfo<StoredOptions>& stored) { return std::string(stored.param.name); });

#ifdef TAVELION_PROGRAM
// The program itself, started where no OpenGL 3.3 context can be had.
TEST(FailedStartUp, EndsAtOnceWithTheReasonAndLeavesTheLearnersFilesAlone) {
    testing_support::TempInstallDir dir;
    const std::vector<uint8_t> options(92, 0x5A);
    testing_support::WriteBytes("options.txt", options);
    const std::string command = std::string("MESA_GL_VERSION_OVERRIDE=3.0 ASAN_OPTIONS=detect_leaks=0 ") +
                                TAVELION_PROGRAM + " 2> startup-error.txt";
    const int status = std::system(command.c_str());
    EXPECT_NE(status, 0);
    const std::vector<uint8_t> error = ReadBytes("startup-error.txt");
    EXPECT_NE(std::string(error.begin(), error.end()).find("tavelion: no OpenGL 3.3 core context"),
              std::string::npos);
    EXPECT_EQ(ReadBytes("options.txt"), options);
    EXPECT_FALSE(testing_support::Exists("text/savedlsn"));
    EXPECT_FALSE(testing_support::Exists("text/score.twb"));
}
#endif

}  // namespace
