// The command handlers of menus and bars that the program has so far. Commands never switch screens
// themselves: they write the run-time record or the options, which the next frame reads.
#include <algorithm>
#include <iterator>

#include <wx/menu.h>

#include "data/globals.h"
#include "data/options_data.h"
#include "screens/command_ids.h"
#include "screens/frame_services.h"
#include "screens/option_menus.h"
#include "screens/run_state.h"
#include "shell/command_table.h"
#include "shell/list_window.h"
#include "shell/main_frame.h"
#include "shell/tavelion_app.h"
#include "rlib/camera_manager.h"
#include "sound/audio_manager.h"

namespace {

// The ids that keep their menu items usable. A new handler needs its id here as well as a Bind:
// with the Bind alone, BindCommands would still gray the item. Ids of the list and recording
// commands are kept in their own tables and joined in by IsCommandBuilt.
constexpr int kBuiltCommands[] = {
    cmd::kListOpen,         cmd::kListClose,          cmd::kAppExit,           cmd::kEditAddWords,
    cmd::kEditAddPictures,  cmd::kToolAddWords,       cmd::kToolAddPictures,   cmd::kStartTest,
    cmd::kStopTest,         cmd::kViewStatusBar,      cmd::kViewEditorToolBar, cmd::kViewScoreBar,
    cmd::kBackgroundBlue,   cmd::kBackgroundSky,      cmd::kBackgroundBlack,   cmd::kBackgroundWhite,
    cmd::kSpeechVolumeLow,  cmd::kSpeechVolumeMedium, cmd::kSpeechVolumeHigh,  cmd::kCheckAccents,
    cmd::kToggleHints,      cmd::kInterfaceVolumeLow, cmd::kInterfaceVolumeMedium, cmd::kInterfaceVolumeHigh,
    cmd::kTestSpeedSlow,    cmd::kTestSpeedMedium,    cmd::kTestSpeedFast,
    cmd::kHelpGettingStarted, cmd::kHelpIndex,        cmd::kScreenHelp,        cmd::kHelpWebSite,
    cmd::kHelpAbout,        cmd::kAppAbout,
};

}  // namespace

bool IsCommandBuilt(int id) {
    return std::find(std::begin(kBuiltCommands), std::end(kBuiltCommands), id) != std::end(kBuiltCommands) ||
           IsListCommandBuilt(id) || IsRecordingCommand(id);
}

// Needs m_pFrame with its menu bar in place, since the graying at the end walks that bar. Handlers
// are bound by toolkit id, so one that serves several items turns the event's id back with
// CommandFromToolkitId before it compares or looks up the command.
void CTavelionApp::BindCommands() {
    Bind(wxEVT_MENU, &CTavelionApp::OnListOpen, this, ToolkitId(cmd::kListOpen));
    Bind(wxEVT_MENU, &CTavelionApp::OnListClose, this, ToolkitId(cmd::kListClose));
    Bind(wxEVT_MENU, &CTavelionApp::OnAppExit, this, ToolkitId(cmd::kAppExit));
    // The menu items and the tools raise the same requests: OnEditAddWords and OnToolAddWords are one
    // handler here, as are OnEditAddPictures and OnToolAddPictures.
    Bind(wxEVT_MENU, &CTavelionApp::OnAddWords, this, ToolkitId(cmd::kEditAddWords));
    Bind(wxEVT_MENU, &CTavelionApp::OnAddWords, this, ToolkitId(cmd::kToolAddWords));
    Bind(wxEVT_MENU, &CTavelionApp::OnAddPictures, this, ToolkitId(cmd::kEditAddPictures));
    Bind(wxEVT_MENU, &CTavelionApp::OnAddPictures, this, ToolkitId(cmd::kToolAddPictures));
    Bind(wxEVT_MENU, &CTavelionApp::OnStartTest, this, ToolkitId(cmd::kStartTest));
    Bind(wxEVT_MENU, &CTavelionApp::OnStopTest, this, ToolkitId(cmd::kStopTest));
    Bind(wxEVT_MENU, &CTavelionApp::OnViewStatusBar, this, ToolkitId(cmd::kViewStatusBar));
    Bind(wxEVT_MENU, &CTavelionApp::OnViewEditorToolBar, this, ToolkitId(cmd::kViewEditorToolBar));
    Bind(wxEVT_MENU, &CTavelionApp::OnViewScoreBar, this, ToolkitId(cmd::kViewScoreBar));
    // The score bar item also has an update handler, because the bar can be hidden by other means
    // than this command and the check mark has to follow.
    Bind(wxEVT_UPDATE_UI, &CTavelionApp::OnUpdateViewScoreBar, this, ToolkitId(cmd::kViewScoreBar));
    // Each row names its handler (CTavelionApp::OnBackgroundBlue and the others); one function serves them.
    for (const BackgroundItem& item : kBackgroundMenu) {
        Bind(wxEVT_MENU, &CTavelionApp::OnBackground, this, ToolkitId(item.command));
    }
    for (const MenuLevel& level : kSpeechVolumeMenu.levels) {
        Bind(wxEVT_MENU, &CTavelionApp::OnSpeechVolume, this, ToolkitId(level.command));
    }
    for (const MenuLevel& level : kInterfaceVolumeMenu.levels) {
        Bind(wxEVT_MENU, &CTavelionApp::OnInterfaceVolume, this, ToolkitId(level.command));
    }
    for (const MenuLevel& level : kTestSpeedMenu.levels) {
        Bind(wxEVT_MENU, &CTavelionApp::OnTestSpeed, this, ToolkitId(level.command));
    }
    Bind(wxEVT_MENU, &CTavelionApp::OnCheckAccents, this, ToolkitId(cmd::kCheckAccents));
    Bind(wxEVT_UPDATE_UI, &CTavelionApp::OnUpdateCheckAccents, this, ToolkitId(cmd::kCheckAccents));
    Bind(wxEVT_MENU, &CTavelionApp::OnToggleHints, this, ToolkitId(cmd::kToggleHints));
    BindHelpCommands();
    BindListCommands();
    BindRecordingCommands();
    // Items without a handler yet are grayed now and stay so whatever the screens enable.
    wxMenuBar* bar = m_pFrame->GetMenuBar();
    // Goes two levels deep: the items of each menu on the bar, and the items of a submenu directly
    // below it. Items nested deeper are not looked at.
    for (size_t menu = 0; menu < bar->GetMenuCount(); ++menu) {
        for (wxMenuItem* item : bar->GetMenu(menu)->GetMenuItems()) {
            const auto gray = [&](wxMenuItem* entry) {
                // Separators and submenu titles carry no command of their own, so they are passed
                // over; a title grayed here would close off the working items beneath it.
                const bool command = !entry->IsSeparator() && !entry->IsSubMenu();
                if (command && !IsCommandBuilt(CommandFromToolkitId(entry->GetId()))) entry->Enable(false);
            };
            gray(item);
            if (item->IsSubMenu()) {
                for (wxMenuItem* sub : item->GetSubMenu()->GetMenuItems()) gray(sub);
            }
        }
    }
}

// Goes back to the screen shown before. The list window, if there is one, first makes its
// selection the current list, so that ValidateCurrentList below checks the list just chosen and
// not the one before it.
void CTavelionApp::OnListOpen(wxCommandEvent&) {
    if (CSelectListDialog* window = m_pFrame ? m_pFrame->GetSelectListDialog() : nullptr) {
        window->SelectCurrentList();
    }
    // Only a request: the screen stays as it is until the next frame reads the record.
    g_RunState.nRequestedScreen = g_RunState.nPreviousScreen;
    g_Globals.ValidateCurrentList();
    if (g_pCameraManager) g_pCameraManager->BackToSavedView(0.01f);
}

void CTavelionApp::OnListClose(wxCommandEvent&) { g_RunState.nRequestedScreen = kMainMenuScreenId; }

void CTavelionApp::OnAppExit(wxCommandEvent&) {
    // Close raises the frame's close event and so takes the same way out as the window's own close
    // button, with the shutdown run in OnFrameClose while the frame still exists.
    if (m_pFrame) m_pFrame->Close();
}

// These four only raise a flag in the run-time record. A second click before the flag is read
// leaves it at 1, so requests do not add up.
void CTavelionApp::OnAddWords(wxCommandEvent&) { g_RunState.bAddWordsRequest = 1; }
void CTavelionApp::OnAddPictures(wxCommandEvent&) { g_RunState.bAddPicturesRequest = 1; }
void CTavelionApp::OnStartTest(wxCommandEvent&) { g_RunState.bStartTestRequest = 1; }
void CTavelionApp::OnStopTest(wxCommandEvent&) { g_RunState.bStopTestRequest = 1; }

void CTavelionApp::OnViewStatusBar(wxCommandEvent&) {
    // The flag is flipped before the menu and the frame are told: the check mark is set from the
    // new value.
    g_RunState.bStatusBarOn = g_RunState.bStatusBarOn == 1 ? 0 : 1;
    CheckMenuCommand(cmd::kViewStatusBar, g_RunState.bStatusBarOn);
    m_pFrame->UpdateStatusBarVisibility();
}

void CTavelionApp::OnViewEditorToolBar(wxCommandEvent&) {
    ToggleBar(g_RunState.bEditorToolBarOn, cmd::kViewEditorToolBar, &CMainFrame::ShowEditorToolBar,
              &CMainFrame::HideEditorToolBar);
}

void CTavelionApp::OnViewScoreBar(wxCommandEvent&) {
    ToggleBar(g_RunState.bScoreBarOn, cmd::kViewScoreBar, &CMainFrame::ShowScoreBar, &CMainFrame::HideScoreBar);
}

// Flips a bar's flag, then brings the menu's check mark and the bar itself into line with it. From
// 1 the flag goes to 0, the item is unchecked and `hide` is called; from 0 it goes to 1 and `show`
// is called. Any value other than 1 counts as off, so it turns the bar on.
void CTavelionApp::ToggleBar(uint8_t& toggle, int command, void (CMainFrame::*show)(),
                             void (CMainFrame::*hide)()) {
    toggle = toggle == 1 ? 0 : 1;
    CheckMenuCommand(command, toggle);
    (m_pFrame->*(toggle == 1 ? show : hide))();
}

void CTavelionApp::OnUpdateViewScoreBar(wxUpdateUIEvent& event) {
    // The toggle follows the bar's visibility whenever the item is updated, so opening the menu on the main
    // menu (where the bar is hidden) clears it.
    g_RunState.bScoreBarOn = m_pFrame->IsBarShown(m_pFrame->GetScoreBar()) ? 1 : 0;
    // Sets the mark through the event, from the flag just refreshed, so the next click on the item
    // toggles from what is really on the screen.
    event.Check(g_RunState.bScoreBarOn == 1);
}

void CTavelionApp::OnBackground(wxCommandEvent& event) { ChooseBackground(CommandFromToolkitId(event.GetId())); }

void CTavelionApp::OnSpeechVolume(wxCommandEvent& event) {
    // The choice comes first: ApplySoundVolumes reads the volumes from the options, and called
    // earlier it would set the old ones again.
    ChooseLevel(kSpeechVolumeMenu, CommandFromToolkitId(event.GetId()));
    // The loaded recording takes the new speech volume at once, as the interface sounds take theirs.
    ApplySoundVolumes();
}

void CTavelionApp::OnInterfaceVolume(wxCommandEvent& event) {
    ChooseLevel(kInterfaceVolumeMenu, CommandFromToolkitId(event.GetId()));
    ApplySoundVolumes();
}

void CTavelionApp::OnTestSpeed(wxCommandEvent& event) {
    ChooseLevel(kTestSpeedMenu, CommandFromToolkitId(event.GetId()));
    g_Globals.ApplyTestSpeed();
}

// Slots 0 to 3 take the interface volume and the recording slot takes the speech volume. Without
// an audio manager nothing is set, but the options keep the chosen values for a later call.
void ApplySoundVolumes() {
    if (!g_pAudioManager) return;
    for (int slot = 0; slot < 4; ++slot) g_pAudioManager->SetVolume(slot, g_OptionsData.fInterfaceVolume);
    g_pAudioManager->SetVolume(CAudioManager::kRecordingSlot, g_OptionsData.fSpeechVolume);
}

void CTavelionApp::OnCheckAccents(wxCommandEvent&) {
    // Here any value other than 0 counts as on, so a 2 in the options would become 0, whereas the
    // bar toggles above would turn a 2 into 1.
    g_OptionsData.bCheckAccents = g_OptionsData.bCheckAccents != 0 ? 0 : 1;
    CheckMenuCommand(cmd::kCheckAccents, g_OptionsData.bCheckAccents);
}

void CTavelionApp::OnToggleHints(wxCommandEvent&) {
    g_OptionsData.bHints = g_OptionsData.bHints != 0 ? 0 : 1;
    CheckMenuCommand(cmd::kToggleHints, g_OptionsData.bHints);
}
