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
#include <chrono>
#include <filesystem>
#include <optional>

#include <wx/dialog.h>
#include <wx/msgdlg.h>
#include <wx/statusbr.h>
#include <wx/menu.h>
#include <wx/modalhook.h>
#include <wx/timer.h>
#include <wx/uiaction.h>

#include "data/globals.h"
#include "data/lesson_data.h"
#include "data/interface_text.h"
#include "data/options_data.h"
#include "data/list_record.h"
#include "data/wide_text.h"
#include "platform/image/picture.h"
#include "platform/image/picture_encoder.h"
#include "platform/sys/record_file.h"
#include "rlib/camera_manager.h"
#include "rlib/display_device.h"
#include "rlib/font_manager.h"
#include "rlib/input_manager.h"
#include "mindmap/text3d_manager.h"
#include "rlib/light_manager.h"
#include "rlib/texture_manager.h"
#include "rlib/scenery/skydome_manager.h"
#include "rlib/timer.h"
#include "screens/command_ids.h"
#include "screens/frame_services.h"
#include "screens/frame_driver.h"
#include "screens/run_state.h"
#include "shell/command_table.h"
#include "shell/frame_guard.h"
#include "shell/frame_loop.h"
#include "shell/scene_view.h"
#include "shell/tests/window/app_fixture.h"
#include "shell/word_picker.h"
#include "sound/audio_manager.h"
#include "sound/speech_manager.h"
#include "tests/support/desktop_session.h"
#include "tests/support/file_bytes.h"
#include "tests/support/lesson_fixture.h"
#include "tests/support/screen_pixels.h"

bool RunningAppTest::RunFrames(long frames) {
    // A still screen runs no frame until one is due: the program may come to rest before.
    const long target = FramesRunCount() + frames;
    int passes = 0;
    return Pump([&] { return FramesRunCount() >= target || (++passes > 3 && MsUntilNextFrame() != 0); });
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
    // Loading is over, and the main menu has no prompt: the idle text, with no menu touched.
    EXPECT_EQ(frame->GetStatusBar()->GetStatusText(0), "Ready");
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

    // An empty list opens with the word picker, which holds the combo box until it is closed.
    ASSERT_NE(frame->GetWordPicker(), nullptr);
    if (frame->GetWordPicker()->IsShown()) frame->GetWordPicker()->Close();
    ASSERT_TRUE(Pump([&] { return frame->GetScreenCombo()->IsEnabled(); }));
    frame->GetScreenCombo()->SetSelection(1);  // "Listen"
    ASSERT_TRUE(Pump([] { return g_RunState.nCurrentScreen == kListenScreenId; }))
        << "picker shown " << frame->IsWordPickerVisible() << ", combo at " << frame->GetScreenCombo()->GetSelection()
        << ", last acted on " << frame->GetLastComboIndex() << ", frames allowed " << CFrameGuard::FramesAllowed()
        << ", iconized " << frame->IsIconized() << ", requested screen " << g_RunState.nRequestedScreen;
    EXPECT_EQ(frame->GetInfoField()->GetLabel(), "Press Start to listen to all words");
    EXPECT_EQ(frame->GetStatusBar()->GetStatusText(0), "Ready") << "the list editor's prompt stayed";
    EXPECT_EQ(frame->GetLastComboIndex(), 1);

    Command(cmd::kListClose);
    ASSERT_TRUE(Pump([] { return g_RunState.nCurrentScreen == kMainMenuScreenId; }));
    EXPECT_EQ(frame->GetTitle(), "Tavelion - Spanish. S. American");
    EXPECT_FALSE(frame->IsBarShown(frame->GetSelectScreenBar()));
    EXPECT_EQ(frame->GetScreenCombo()->GetSelection(), 0);
    EXPECT_EQ(frame->GetStatusBar()->GetStatusText(0), "Ready");

    // Open returns to Listen; one idle pass later the combo box, back at its first entry, asks for the
    // list editor.
    Command(cmd::kListOpen);
    ASSERT_TRUE(Pump([] { return g_RunState.nCurrentScreen == kEditMindmapScreenId; }));
    EXPECT_EQ(g_RunState.nPreviousScreen, kListenScreenId);
}

// The picker closed at once after its first showing: the window manager's map of it arrives after the
// close, and the toolkit then marks the window shown and sends the show event, though the window is not on
// the screen. (On a quiet display the real late map comes every time; under load the manager may drop the
// map, so the toolkit's two steps are taken here.) The picker must stay hidden, leave the combo box to the
// learner, and show on the screen when asked again.
TEST_F(RunningAppTest, TheWordPickerClosedBeforeItsFirstMapStaysClosedAndShowsWhenAskedAgain) {
    if (!std::getenv("TAVELION_OWN_DISPLAY")) {
        EXPECT_TRUE(PassesOnADisplayOfItsOwn("RunningAppTest.TheWordPickerClosedBeforeItsFirstMap*"));
        return;
    }
    ASSERT_TRUE(RunFrames(2));
    CDictDialog* picker = g_pMainFrame->GetWordPicker();
    const auto mapState = [] {
        return testing_support::CommandOutput(
            "for w in $(xdotool search --name '^Words and phrases$'); do xwininfo -id $w | grep -o 'Is[A-Za-z]*'; done");
    };
    g_pMainFrame->ShowWordPicker(true);
    picker->Close();
    picker->wxWindowBase::Show(true);
    wxShowEvent lateMap(picker->GetId(), true);
    lateMap.SetEventObject(picker);
    picker->ProcessWindowEvent(lateMap);
    for (int i = 0; i < 10; ++i) PumpOnce();
    EXPECT_FALSE(g_pMainFrame->IsWordPickerVisible());
    EXPECT_EQ(mapState(), "IsUnMapped\n");
    EXPECT_TRUE(g_pMainFrame->GetScreenCombo()->IsEnabled());

    g_pMainFrame->ShowWordPicker(true);
    EXPECT_TRUE(Pump([&] { return mapState() == "IsViewable\n"; }, 5.0)) << mapState();
    EXPECT_TRUE(g_pMainFrame->IsWordPickerVisible());
    picker->Close();
    EXPECT_TRUE(Pump([&] { return mapState() == "IsUnMapped\n"; }, 5.0)) << mapState();
    EXPECT_FALSE(g_pMainFrame->IsWordPickerVisible());
}

TEST_F(RunningAppTest, NoFrameIsRenderedWhileAModalDialogRuns) {
    ASSERT_TRUE(m_bStarted);
    ASSERT_TRUE(RunFrames(3));
    long before = -1, during = -1;
    int modalDepth = 0;
    wxDialog dialog(g_pMainFrame, wxID_ANY, "modal");
    wxTimer first, second;
    first.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
        before = FramesRunCount();
        modalDepth = CFrameGuard::ModalDepth();
        second.StartOnce(300);
    });
    second.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
        during = FramesRunCount();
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
    const long before = FramesRunCount();
    for (int i = 0; i < 20; ++i) PumpOnce();
    EXPECT_EQ(FramesRunCount(), before);
    wxMenuEvent close(wxEVT_MENU_CLOSE, wxID_ANY, menu);
    g_pMainFrame->GetEventHandler()->ProcessEvent(close);
    EXPECT_TRUE(RunFrames(1));
}

// The view's pixels on the screen, as the learner sees them. Events are not handled meanwhile: a paint
// they hold would draw the view again.
std::vector<uint32_t> ShownViewPixels(CSceneView* view) {
    wxMilliSleep(100);
    const wxPoint origin = view->ClientToScreen(wxPoint(0, 0));
    const wxSize size = view->GetClientSize();
    return testing_support::ShownScreenPixels(origin.x, origin.y, size.x, size.y);
}

// Nothing holds a copy of the resting main menu's frame (a whole frame of memory under a software
// rasteriser); a paint after something else drew over the view shows the very pixels the frame showed.
TEST_F(RunningAppTest, APaintOfTheRestingScreenShowsItsFrameWithoutAKeptCopy) {
    ASSERT_TRUE(RunFrames(2));
    ASSERT_EQ(g_RunState.nCurrentScreen, kMainMenuScreenId);
    CSceneView* view = g_pMainFrame->GetSceneView();
    RequestSceneRedraw();
    ASSERT_TRUE(RunFrames(5));
    const std::vector<uint32_t> shown = ShownViewPixels(view);
    ASSERT_FALSE(shown.empty());
    EXPECT_FALSE(g_pDevice->HoldsKeptFrame()) << "the resting frame is not copied";
    // Something else draws over the view, as a window moved across it would leave it.
    ASSERT_TRUE(view->MakeContextCurrent());
    g_pDevice->BeginScene();
    g_pDevice->Clear(gfx::clear::Target, 0xFF20C040, 1.0f, 0);
    g_pDevice->EndScene();
    g_pDevice->Present();
    ASSERT_NE(ShownViewPixels(view), shown);
    const long ran = FramesRunCount();
    EXPECT_TRUE(view->PresentLastFrame());
    EXPECT_EQ(FramesRunCount(), ran) << "the paint ran no frame";
    EXPECT_EQ(ShownViewPixels(view), shown);
    EXPECT_FALSE(g_pDevice->HoldsKeptFrame());
    // So does a paint while a menu holds the frames.
    wxMenu* menu = g_pMainFrame->GetMenuBar()->GetMenu(0);
    wxMenuEvent open(wxEVT_MENU_OPEN, wxID_ANY, menu);
    g_pMainFrame->GetEventHandler()->ProcessEvent(open);
    g_pDevice->BeginScene();
    g_pDevice->Clear(gfx::clear::Target, 0xFF20C040, 1.0f, 0);
    g_pDevice->EndScene();
    g_pDevice->Present();
    ASSERT_NE(ShownViewPixels(view), shown);
    EXPECT_TRUE(view->PresentLastFrame());
    EXPECT_EQ(FramesRunCount(), ran);
    EXPECT_FALSE(g_pDevice->HoldsKeptFrame());
    EXPECT_EQ(ShownViewPixels(view), shown);
    wxMenuEvent close(wxEVT_MENU_CLOSE, wxID_ANY, menu);
    g_pMainFrame->GetEventHandler()->ProcessEvent(close);
}

TEST_F(RunningAppTest, TheIdleMainMenuKeepsItsOneFrameUntilSomethingChanges) {
    ASSERT_TRUE(RunFrames(2));
    ASSERT_EQ(g_RunState.nCurrentScreen, kMainMenuScreenId);
    CSceneView* view = g_pMainFrame->GetSceneView();
    const long presented = PresentedFrames();
    ASSERT_TRUE(RunFrames(10));
    EXPECT_EQ(PresentedFrames(), presented) << "frames ran, but none was drawn again";
    // A paint draws the standing frame again, without running a frame; it keeps no copy.
    const long ran = FramesRunCount();
    const long redrawn = RedrawnFrames();
    EXPECT_TRUE(view->PresentLastFrame());
    EXPECT_EQ(FramesRunCount(), ran);
    EXPECT_EQ(RedrawnFrames(), redrawn + 1);
    EXPECT_FALSE(g_pDevice->HoldsKeptFrame());
    // A redraw asked for draws one frame, and then the screen rests again.
    RequestSceneRedraw();
    ASSERT_TRUE(RunFrames(5));
    EXPECT_EQ(PresentedFrames(), presented + 1);
    // So does a resize of the view: the reset leaves nothing kept until the next frame draws.
    const wxSize size = g_pMainFrame->GetSize();
    g_pMainFrame->SetSize(size.x - 40, size.y - 30);
    ASSERT_TRUE(Pump([&] { return PresentedFrames() > presented + 1; }));
    EXPECT_TRUE(view->PresentLastFrame());
    const long afterResize = PresentedFrames();
    ASSERT_TRUE(RunFrames(5));
    EXPECT_EQ(PresentedFrames(), afterResize);
    // The list editor draws its first frames while they settle, then rests like the menu; nothing but the
    // clouds' drift (in the Sky scheme) is due.
    Command(cmd::kListOpen);
    ASSERT_TRUE(Pump([] { return g_RunState.nCurrentScreen == kEditMindmapScreenId; }));
    const long opened = PresentedFrames();
    ASSERT_TRUE(Pump([] { return MsUntilNextFrame() != 0; }));
    EXPECT_GT(PresentedFrames(), opened);
    const long rested = PresentedFrames();
    for (int i = 0; i < 20; ++i) PumpOnce();
    EXPECT_LE(PresentedFrames(), rested + 1);
    // With the frame timer held (as the view's focus loss holds it) the clouds do not drift: the frame
    // stands, and a paint draws it again.
    g_pTimer->Stop();
    RequestSceneRedraw();
    ASSERT_TRUE(RunFrames(2));
    EXPECT_FALSE(NextFrameFollowsSoon());
    EXPECT_TRUE(view->PresentLastFrame());
    // With it running they drift in the Sky scheme, and each drift frame goes with its swap since the next
    // follows soon: a paint asks for that frame at once.
    ASSERT_EQ(ChosenSkyScheme(), SkyScheme::Sky);
    g_pTimer->Start();
    ASSERT_TRUE(NextFrameFollowsSoon());
    const long drifted = PresentedFrames();
    ASSERT_TRUE(Pump([&] { return PresentedFrames() > drifted; }));
    EXPECT_FALSE(view->PresentLastFrame());
    EXPECT_EQ(MsUntilNextFrame(), 0) << "the paint asked for the next frame";
    // A paint while a menu holds the frames shows the last frame without running one: drawn again, each
    // time, as nothing keeps a copy.
    wxMenu* menu = g_pMainFrame->GetMenuBar()->GetMenu(0);
    wxMenuEvent open(wxEVT_MENU_OPEN, wxID_ANY, menu);
    g_pMainFrame->GetEventHandler()->ProcessEvent(open);
    const long heldRuns = FramesRunCount();
    const long heldRedrawn = RedrawnFrames();
    EXPECT_TRUE(view->PresentLastFrame());
    EXPECT_EQ(RedrawnFrames(), heldRedrawn + 1);
    EXPECT_TRUE(view->PresentLastFrame());
    EXPECT_EQ(RedrawnFrames(), heldRedrawn + 2);
    EXPECT_EQ(FramesRunCount(), heldRuns);
    wxMenuEvent close(wxEVT_MENU_CLOSE, wxID_ANY, menu);
    g_pMainFrame->GetEventHandler()->ProcessEvent(close);
}

// Clicks on the menu bar; the menu is closed at once, and again after walking along the bar, which opens
// and closes one menu after the other: once the last one closes no menu may be left counted as open, or
// the scene would stand still for good.
TEST_F(RunningAppTest, ARealMenuOpenedWithTheMouseStopsFramesUntilItCloses) {
    if (!std::getenv("TAVELION_OWN_DISPLAY")) {
        EXPECT_TRUE(PassesOnADisplayOfItsOwn("RunningAppTest.ARealMenuOpenedWithTheMouseStopsFramesUntilItCloses"));
        return;
    }
    ASSERT_TRUE(RunFrames(2));
    wxMenuBar* bar = g_pMainFrame->GetMenuBar();
    wxUIActionSimulator input;
    for (int steps : {0, 3}) {
        SCOPED_TRACE(steps);
        input.MouseMove(bar->GetScreenPosition() + wxPoint(14, bar->GetSize().y / 2));
        input.MouseClick();
        ASSERT_TRUE(Pump([] { return CFrameGuard::IsMenuOpen(); }, 5.0));
        EXPECT_TRUE(g_pTimer->IsStopped());
        const long before = FramesRunCount();
        for (int i = 0; i < 20; ++i) PumpOnce();
        EXPECT_EQ(FramesRunCount(), before);
        for (int step = 0; step < steps; ++step) {
            input.Char(WXK_RIGHT);
            for (int i = 0; i < 10; ++i) PumpOnce();
            EXPECT_TRUE(CFrameGuard::IsMenuOpen()) << step;
        }
        input.Char(WXK_ESCAPE);
        ASSERT_TRUE(Pump([] { return !CFrameGuard::IsMenuOpen(); }, 5.0));
        EXPECT_FALSE(g_pTimer->IsStopped());
        EXPECT_TRUE(RunFrames(2));
        // The prompt of the item the menu showed gives way to the idle text.
        EXPECT_EQ(g_pMainFrame->GetStatusBar()->GetStatusText(0), "Ready");
    }
}

// A real menu is open when the stop signal comes: the program ends and saves without waiting for it.
TEST_F(RunningAppTest, AStopSignalWhileARealMenuIsOpenEndsTheProgramWithinASecond) {
    if (!std::getenv("TAVELION_OWN_DISPLAY")) {
        EXPECT_TRUE(PassesOnADisplayOfItsOwn("RunningAppTest.AStopSignalWhileARealMenuIsOpen*"));
        return;
    }
    ASSERT_TRUE(RunFrames(2));
    wxMenuBar* bar = g_pMainFrame->GetMenuBar();
    wxUIActionSimulator input;
    input.MouseMove(bar->GetScreenPosition() + wxPoint(14, bar->GetSize().y / 2));
    input.MouseClick();
    ASSERT_TRUE(Pump([] { return CFrameGuard::IsMenuOpen(); }, 5.0));
    const auto start = std::chrono::steady_clock::now();
    std::raise(SIGTERM);
    ASSERT_TRUE(Pump([] { return g_pMainFrame == nullptr; }, 5.0));
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1));
    EXPECT_EQ(ReadBytes("options.txt").size(), 92u);
    EXPECT_EQ(ReadBytes("text/score.twb").size(), 8812u);
}

// The learner opens the combo's drop-down list with its arrow and picks the next entry with the keys; the
// focus goes back to the scene view afterwards.
// A list with words, so that the list editor opens without the word picker (which holds the combo).
class ComboDropDownTest : public RunningAppTest {
protected:
    void PrepareInstallation() override { testing_support::WriteLessonWithLists("text/lesson", {0}); }
};

TEST_F(ComboDropDownTest, AComboEntryChosenFromItsDropDownListSwitchesTheScreen) {
    if (!std::getenv("TAVELION_OWN_DISPLAY")) {
        EXPECT_TRUE(PassesOnADisplayOfItsOwn("ComboDropDownTest.AComboEntryChosenFromItsDropDownList*"));
        return;
    }
    Command(cmd::kListOpen);
    ASSERT_TRUE(Pump([] { return g_RunState.nCurrentScreen == kEditMindmapScreenId; }));
    ASSERT_TRUE(RunFrames(2));
    ASSERT_FALSE(g_pMainFrame->IsWordPickerVisible());
    const wxRect combo = g_pMainFrame->GetScreenCombo()->GetScreenRect();
    wxUIActionSimulator input;
    input.MouseMove(combo.GetRight() - 8, combo.GetTop() + combo.GetHeight() / 2);
    // Idle passes between the press and the release, as a hand leaves them.
    // Timed rather than counted passes: a loaded machine takes longer to show the list.
    const auto pumpFor = [this](int ms) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
        while (std::chrono::steady_clock::now() < end) PumpOnce();
    };
    input.MouseDown();
    pumpFor(150);
    input.MouseUp();
    pumpFor(600);
    input.Char(WXK_DOWN);
    pumpFor(200);
    input.Char(WXK_RETURN);
    EXPECT_TRUE(Pump([] { return g_RunState.nCurrentScreen == kListenScreenId; }, 5.0));
    EXPECT_EQ(g_pMainFrame->GetScreenCombo()->GetSelection(), 1);
    // Once the list has closed, the keys go to the scene view again.
    EXPECT_TRUE(Pump([] { return wxWindow::FindFocus() == g_pMainFrame->GetSceneView(); }, 5.0));
}

// Only a window manager minimizes a window (scripts/test.sh runs the tests under openbox).
bool HasWindowManager() { return std::getenv("TAVELION_WINDOW_MANAGER") != nullptr; }

TEST_F(RunningAppTest, NothingIsDrawnWhileTheFrameIsMinimizedWhateverWakesTheLoop) {
    if (!HasWindowManager()) GTEST_SKIP() << "needs a window manager: scripts/test.sh starts openbox";
    ASSERT_TRUE(RunFrames(2));
    g_pMainFrame->Iconize(true);
    ASSERT_TRUE(Pump([] { return g_pMainFrame->IsIconized(); }, 10.0));
    for (int i = 0; i < 5; ++i) PumpOnce();
    const long before = PresentedFrames();
    // A second of loop wake-ups: the stop-signal poll's timer and a timer of the test's own.
    int ticks = 0;
    wxTimer timer;
    timer.Bind(wxEVT_TIMER, [&](wxTimerEvent&) { ++ticks; });
    timer.Start(50);
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(1);
    while (std::chrono::steady_clock::now() < end) {
        m_pLoop->DispatchTimeout(20);
        wxTheApp->ProcessIdle();
    }
    timer.Stop();
    EXPECT_GT(ticks, 5);
    EXPECT_EQ(PresentedFrames(), before);
    g_pMainFrame->Iconize(false);
    ASSERT_TRUE(Pump([] { return !g_pMainFrame->IsIconized(); }, 10.0));
    EXPECT_TRUE(RunFrames(2));
}

TEST_F(RunningAppTest, TheCursorOverTheViewReachesTheInputManagerAsFractionsOfTheView) {
    ASSERT_TRUE(RunFrames(1));
    CSceneView* view = g_pMainFrame->GetSceneView();
    const wxSize size = view->GetClientSize();
    wxMouseEvent motion(wxEVT_MOTION);
    motion.SetEventObject(view);
    motion.m_x = size.x / 4;
    motion.m_y = size.y / 2;
    view->GetEventHandler()->ProcessEvent(motion);
    ASSERT_TRUE(RunFrames(2));
    float x = -1, y = -1;
    g_pInputManager->GetMousePos(&x, &y);
    EXPECT_NEAR(x, 0.25f, 0.01f);
    EXPECT_NEAR(y, 0.5f, 0.01f);
}

TEST_F(RunningAppTest, TheLightsStandAtTheCameraThatTheMainMenuReset) {
    ASSERT_TRUE(RunFrames(2));
    // The main menu's camera looks at x = 2000 * 0.01 - 1000.
    const float x = g_pCameraManager->GetLookAt()->x;
    ASSERT_NEAR(x, -980, 0.01);
    const gfx::Light& point = g_pLightManager->GetLight(0).light;
    EXPECT_EQ(point.type, gfx::LightType::Point);
    EXPECT_FLOAT_EQ(point.position.x, x);
    const gfx::Light& sun = g_pLightManager->GetLight(1).light;
    EXPECT_EQ(sun.type, gfx::LightType::Directional);
    EXPECT_FLOAT_EQ(sun.position.x, x);
    EXPECT_LT(sun.direction.x, -0.5f);  // (-980, y / 2, 1500) normalised
    gfx::Light onDevice;
    ASSERT_TRUE(g_pDevice->GetLight(0, &onDevice));
    EXPECT_FLOAT_EQ(onDevice.position.x, x);
}

TEST_F(RunningAppTest, TheStatusBarShowsAPromptWhileAnItemIsPointedAtAndThenReady) {
    ASSERT_TRUE(RunFrames(1));
    wxStatusBar* status = g_pMainFrame->GetStatusBar();
    ASSERT_EQ(status->GetFieldsCount(), 4);
    EXPECT_EQ(status->GetStatusWidth(0), -1);
    wxMenu* menu = g_pMainFrame->GetMenuBar()->GetMenu(0);
    wxMenuEvent open(wxEVT_MENU_OPEN, wxID_ANY, menu);
    g_pMainFrame->GetEventHandler()->ProcessEvent(open);
    wxMenuEvent highlight(wxEVT_MENU_HIGHLIGHT, ToolkitId(cmd::kListSaveWave), menu);
    g_pMainFrame->GetEventHandler()->ProcessEvent(highlight);
    EXPECT_EQ(status->GetStatusText(0), g_pMainFrame->GetMenuBar()->GetHelpString(ToolkitId(cmd::kListSaveWave)));
    wxMenuEvent close(wxEVT_MENU_CLOSE, wxID_ANY, menu);
    g_pMainFrame->GetEventHandler()->ProcessEvent(close);
    EXPECT_EQ(status->GetStatusText(0), "Ready");
}

TEST_F(RunningAppTest, TheListEditorEnablesItsCommandsAndEveryMenuItemHasItsHandler) {
    Command(cmd::kListOpen);
    ASSERT_TRUE(Pump([] { return g_RunState.nCurrentScreen == kEditMindmapScreenId; }));
    wxMenuBar* bar = g_pMainFrame->GetMenuBar();
    for (int id : {cmd::kEditAddWords, cmd::kListClose, cmd::kListSaveBitmap, cmd::kListPrint, cmd::kIncreaseTextSize}) {
        EXPECT_TRUE(Enabled(bar, id)) << id;
    }
    // An item without a handler would stay grayed whatever the screens enable: none is left.
    for (size_t menu = 0; menu < bar->GetMenuCount(); ++menu) {
        std::vector<wxMenuItem*> items(bar->GetMenu(menu)->GetMenuItems().begin(), bar->GetMenu(menu)->GetMenuItems().end());
        for (size_t i = 0; i < items.size(); ++i) {
            if (items[i]->IsSubMenu()) {
                for (wxMenuItem* sub : items[i]->GetSubMenu()->GetMenuItems()) items.push_back(sub);
            } else if (!items[i]->IsSeparator()) {
                EXPECT_TRUE(IsCommandBuilt(CommandFromToolkitId(items[i]->GetId()))) << items[i]->GetItemLabelText();
            }
        }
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
    [](const ::testing::TestParamInfo<CommandCase>& param) { return std::string(param.param.name); });

// An installation with a working lesson of two present lists, whose first file exists.
class ShutdownTest : public RunningAppTest {
protected:
    void PrepareInstallation() override { testing_support::WriteLessonWithLists("text/lesson", {0, 7}); }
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

TEST_F(ShutdownTest, AStopSignalWhileAMenuIsOpenClosesAndSavesWithinASecond) {
    ASSERT_TRUE(RunFrames(2));
    wxMenu* menu = g_pMainFrame->GetMenuBar()->GetMenu(0);
    wxMenuEvent open(wxEVT_MENU_OPEN, wxID_ANY, menu);
    g_pMainFrame->GetEventHandler()->ProcessEvent(open);
    ASSERT_TRUE(CFrameGuard::IsMenuOpen());
    const auto start = std::chrono::steady_clock::now();
    std::raise(SIGTERM);
    ASSERT_TRUE(Pump([] { return g_pMainFrame == nullptr; }, 5.0));
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1));
    EXPECT_EQ(ReadBytes("text/savedlsn").size(), sizeof(LessonData));
    EXPECT_EQ(ReadBytes("lists/7").size(), sizeof(ListRecord));
    EXPECT_EQ(ReadBytes("options.txt").size(), 92u);
}

// A modal dialog of the program's own kind and a message box: the signal ends it as a Cancel would, and
// the program closes and saves.
class StopSignalUnderADialog : public ShutdownTest, public ::testing::WithParamInterface<bool> {};

TEST_P(StopSignalUnderADialog, EndsTheDialogAndSavesWithinASecond) {
    const bool messageBox = GetParam();
    ASSERT_TRUE(RunFrames(2));
    // Without a parent, so that the frame's close cannot take the dialog with it.
    wxDialog* dialog = messageBox ? new wxMessageDialog(nullptr, "Busy", "Tavelion", wxOK | wxCANCEL)
                                  : new wxDialog(nullptr, wxID_ANY, "Busy");
    std::chrono::steady_clock::time_point raised;
    wxTimer raiser;
    raiser.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
        raised = std::chrono::steady_clock::now();
        std::raise(SIGTERM);
    });
    raiser.StartOnce(300);
    const int result = dialog->ShowModal();
    const auto ended = std::chrono::steady_clock::now();
    dialog->Destroy();
    EXPECT_EQ(result, wxID_CANCEL);
    EXPECT_LT(ended - raised, std::chrono::seconds(1));
    EXPECT_TRUE(Pump([] { return g_pMainFrame == nullptr; }, 1.0));
    EXPECT_TRUE(m_pApp->HasShutDown());
    EXPECT_EQ(ReadBytes("text/savedlsn").size(), sizeof(LessonData));
}

INSTANTIATE_TEST_SUITE_P(Dialogs, StopSignalUnderADialog, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& test) {
                             return std::string(test.param ? "MessageBox" : "Dialog");
                         });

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
INSTANTIATE_TEST_SUITE_P(Files, RefusedOptionsTest, ::testing::Values(-1, 91, 92, 93),
                         [](const ::testing::TestParamInfo<int>& param) {
                             return param.param < 0 ? std::string("NoFile") : std::to_string(param.param) + "Bytes";
                         });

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

// Answers the message boxes of a start-up at once and keeps what they said.
class StartupMessages : public wxModalDialogHook {
public:
    std::vector<std::string> captions, texts;

protected:
    int Enter(wxDialog* dialog) override {
        auto* box = dynamic_cast<wxMessageDialog*>(dialog);
        if (!box) return wxID_NONE;
        captions.push_back(box->GetTitle().utf8_string());
        texts.push_back(box->GetMessage().utf8_string());
        return wxID_OK;
    }
    void Exit(wxDialog*) override {}
};

// Where no OpenGL 3.3 context can be had (Mesa told to offer 3.0 at most).
class WithoutOpenGL33Test : public RunningAppTest {
protected:
    void PrepareInstallation() override {
        const char* old = std::getenv("MESA_GL_VERSION_OVERRIDE");
        if (old) m_old = old;
        setenv("MESA_GL_VERSION_OVERRIDE", "3.0", 1);
        m_messages.Register();
    }
    void TearDown() override {
        RunningAppTest::TearDown();
        m_messages.Unregister();
        if (m_old) {
            setenv("MESA_GL_VERSION_OVERRIDE", m_old->c_str(), 1);
        } else {
            unsetenv("MESA_GL_VERSION_OVERRIDE");
        }
    }
    StartupMessages m_messages;
    std::optional<std::string> m_old;
};

TEST_F(WithoutOpenGL33Test, StartUpEndsWithAMessageBoxThatSaysWhatIsMissing) {
    EXPECT_FALSE(m_bStarted);
    ASSERT_EQ(m_messages.texts.size(), 1u);
    EXPECT_EQ(m_messages.captions[0], kCannotStartCaption);
    EXPECT_NE(m_messages.texts[0].find("Tavelion needs OpenGL 3.3"), std::string::npos) << m_messages.texts[0];
    EXPECT_NE(m_messages.texts[0].find("no OpenGL 3.3 core context could be created"), std::string::npos)
        << m_messages.texts[0];
    EXPECT_TRUE(!g_pMainFrame || !g_pMainFrame->IsShown()) << "no frame stays behind the box";
}

// The main menu's background picture as a damaged file, a missing one, or a good one.
class BackgroundPictureTest : public RunningAppTest, public testing::WithParamInterface<const char*> {
protected:
    void PrepareInstallation() override {
        const std::string kind = GetParam();
        if (kind == "Damaged") {
            // A JPEG's first bytes, and then nothing a decoder can use.
            const std::vector<uint8_t> bytes = {0xFF, 0xD8, 0xFF, 0xE0, 0x00, 0x10, 'J', 'F', 'I', 'F', 0, 1, 2, 3};
            testing_support::WriteBytes("common/backgr1.jpg", bytes);
        } else if (kind == "Good") {
            image::Picture picture;
            picture.width = 32;
            picture.height = 24;
            picture.bgra.assign(32 * 24 * 4, 0x80);
            testing_support::WriteBytes("common/backgr1.jpg", image::EncodePng(picture));
        }
        testing::internal::CaptureStderr();
    }
};

TEST_P(BackgroundPictureTest, OneThatDoesNotLoadIsNamedOnStandardErrorWithWhatIsWrong) {
    const std::string error = testing::internal::GetCapturedStderr();
    ASSERT_TRUE(m_bStarted);
    const std::string named = "the main menu's background common/backgr1.jpg could not be loaded";
    const std::string kind = GetParam();
    if (kind == "Good") {
        EXPECT_EQ(error.find("backgr1.jpg"), std::string::npos) << error;
    } else {
        EXPECT_NE(error.find("tavelion: " + named + (kind == "Damaged" ? " (it cannot be read as a picture)"
                                                                        : " (it is missing)")),
                  std::string::npos)
            << error;
    }
}

INSTANTIATE_TEST_SUITE_P(Files, BackgroundPictureTest, testing::Values("Damaged", "Missing", "Good"),
                         [](const testing::TestParamInfo<const char*>& kind) { return std::string(kind.param); });

#ifdef TAVELION_PROGRAM
// The program itself, started where no OpenGL 3.3 context can be had: the box is on the screen, and the
// program ends once the learner has read it, or at once on a stop signal.
class FailedStartUp : public testing::TestWithParam<bool> {};

TEST_P(FailedStartUp, ShowsWhyInAMessageBoxThenEndsLeavingTheLearnersFilesAlone) {
    const bool stopSignal = GetParam();
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) GTEST_SKIP() << "no display for the message box";
    testing_support::TempInstallDir dir;
    const std::vector<uint8_t> options(92, 0x5A);
    testing_support::WriteBytes("options.txt", options);
    // A copy in this installation folder's bin/: the program works in the folder that holds its bin/.
    std::filesystem::create_directories("bin");
    std::filesystem::copy_file(TAVELION_PROGRAM, "bin/tavelion");
    testing_support::ChildProcess program;
    ASSERT_TRUE(program.Start({dir.Path() + "/bin/tavelion"},
                              {"MESA_GL_VERSION_OVERRIDE=3.0", "ASAN_OPTIONS=detect_leaks=0"}, "startup-error.txt"));
    const unsigned long box = testing_support::WaitForWindow(display, kCannotStartCaption, 60.0);
    const auto output = [] {
        const std::vector<uint8_t> error = ReadBytes("startup-error.txt");
        return std::string(error.begin(), error.end());
    };
    ASSERT_NE(box, 0u) << "no message box\n" << output();
    EXPECT_TRUE(program.Running()) << "the box waits for the learner";
    if (stopSignal) {
        program.Signal(SIGTERM);
    } else {
        testing_support::CommandOutput(std::string("DISPLAY=") + display + " timeout 10 xdotool windowactivate --sync " +
                                       std::to_string(box) + " key --clearmodifiers Return 2>&1");
    }
    const std::optional<int> status = program.Wait(30.0);
    ASSERT_TRUE(status.has_value()) << "the program did not end with its box";
    EXPECT_EQ(*status, 255);
    EXPECT_NE(output().find("tavelion: no OpenGL 3.3 core context"), std::string::npos) << output();
    EXPECT_EQ(ReadBytes("options.txt"), options);
    EXPECT_FALSE(testing_support::Exists("text/savedlsn"));
    EXPECT_FALSE(testing_support::Exists("text/score.twb"));
}
INSTANTIATE_TEST_SUITE_P(Ended, FailedStartUp, testing::Bool(),
                         [](const testing::TestParamInfo<bool>& signal) {
                             return std::string(signal.param ? "ByAStopSignal" : "ByTheLearner");
                         });
#endif

}  // namespace

// Runs this test program's `filter` again on an X server of its own with openbox, where no other test's
// window can lie over the frame; true when the run passed.
bool PassesOnADisplayOfItsOwn(const std::string& filter) {
    testing_support::XServer server;
    testing_support::ChildProcess manager, run;
    if (!server.Start() || !testing_support::StartWindowManager(manager, "openbox", server.Display())) {
        ADD_FAILURE() << "no X server with openbox could be started";
        return false;
    }
    const std::string output = testing_support::TempDirectoryFile("own-display-run.txt");
    if (!run.Start({"/proc/self/exe", "--gtest_filter=" + filter},
                   {"DISPLAY=" + server.Display(), "TAVELION_OWN_DISPLAY=1", "TAVELION_WINDOW_MANAGER=openbox"},
                   output)) {
        return false;
    }
    const std::optional<int> status = run.Wait(120.0);
    const std::vector<uint8_t> text = testing_support::ReadBytes(output);
    std::filesystem::remove(output);
    EXPECT_EQ(status, std::optional<int>(0)) << std::string(text.begin(), text.end());
    return status == 0;
}
