/*
 * Fills the hook table through which the options code reaches the run-time record and the menus.
 * Menu hooks turn an item into its command number with CommandOf and pass the call on to the frame
 * services; the other hooks read or write g_RunState directly. The hooks hold no state of their
 * own, so connecting twice gives the same result as connecting once.
 */
#include "screens/options_link.h"

#include "data/options_hooks.h"
#include "screens/command_ids.h"
#include "screens/frame_services.h"
#include "screens/run_state.h"

namespace {

// The switch has no default, so 0 comes back just for a value that matches none of the cases. A
// new menu item needs a case here, or its ticks and graying go to command 0.
int CommandOf(OptionsMenuItem item) {
    switch (item) {
        case OptionsMenuItem::Hints: return cmd::kToggleHints;
        case OptionsMenuItem::BackgroundSky: return cmd::kBackgroundSky;
        case OptionsMenuItem::BackgroundBlue: return cmd::kBackgroundBlue;
        case OptionsMenuItem::BackgroundWhite: return cmd::kBackgroundWhite;
        case OptionsMenuItem::BackgroundBlack: return cmd::kBackgroundBlack;
        case OptionsMenuItem::AddWords: return cmd::kEditAddWords;
        case OptionsMenuItem::AddPictures: return cmd::kEditAddPictures;
        case OptionsMenuItem::SpeechVolumeLow: return cmd::kSpeechVolumeLow;
        case OptionsMenuItem::SpeechVolumeMedium: return cmd::kSpeechVolumeMedium;
        case OptionsMenuItem::SpeechVolumeHigh: return cmd::kSpeechVolumeHigh;
        case OptionsMenuItem::InterfaceVolumeLow: return cmd::kInterfaceVolumeLow;
        case OptionsMenuItem::InterfaceVolumeMedium: return cmd::kInterfaceVolumeMedium;
        case OptionsMenuItem::InterfaceVolumeHigh: return cmd::kInterfaceVolumeHigh;
        case OptionsMenuItem::TestSpeedSlow: return cmd::kTestSpeedSlow;
        case OptionsMenuItem::TestSpeedMedium: return cmd::kTestSpeedMedium;
        case OptionsMenuItem::TestSpeedFast: return cmd::kTestSpeedFast;
        case OptionsMenuItem::StatusBar: return cmd::kViewStatusBar;
        case OptionsMenuItem::ListEditorToolbar: return cmd::kViewEditorToolBar;
        case OptionsMenuItem::ScoreBar: return cmd::kViewScoreBar;
        case OptionsMenuItem::CheckAccents: return cmd::kCheckAccents;
        case OptionsMenuItem::ListClose: return cmd::kListClose;
    }
    return 0;
}

uint8_t ToggleOf(BarToggle bar) {
    switch (bar) {
        case BarToggle::StatusBar: return g_RunState.bStatusBarOn;
        case BarToggle::ListEditorToolbar: return g_RunState.bEditorToolBarOn;
        case BarToggle::ScoreBar: return g_RunState.bScoreBarOn;
    }
    // A bar without a case counts as switched on.
    return 1;
}

}  // namespace

void ConnectOptionsHooks() {
    g_OptionsHooks.initRunState = [] {
        // The whole record is replaced first; the two flags must follow, since the assignment
        // would overwrite them.
        g_RunState = InitialRunState();
        g_RunState.bTextEntryIdle = 1;
        g_RunState.bCursorTracking = 1;
    };
    // Exactly 1 means on; another nonzero value in the record reads as off.
    g_OptionsHooks.barToggle = [](BarToggle bar) { return ToggleOf(bar) == 1; };
    g_OptionsHooks.setAnswerDelays = [](float afterRight, float afterWrong) {
        g_RunState.fRightAnswerDelay = afterRight;
        g_RunState.fWrongAnswerDelay = afterWrong;
    };
    g_OptionsHooks.checkMenuItem = [](OptionsMenuItem item, bool checked) {
        CheckMenuCommand(CommandOf(item), checked ? 1 : 0);
    };
    g_OptionsHooks.enableMenuItem = [](OptionsMenuItem item, bool enabled) {
        EnableMenuCommand(CommandOf(item), enabled ? 1 : 0);
    };
    // The popup number is passed on as it is, without going through CommandOf.
    g_OptionsHooks.enableMenuPopup = [](int popup, bool enabled) { EnableMenuPopup(popup, enabled ? 1 : 0); };
}

void DisconnectOptionsHooks() {
    // Each hook set by ConnectOptionsHooks is cleared here, so a hook added there needs a line
    // here too.
    g_OptionsHooks.initRunState = nullptr;
    g_OptionsHooks.barToggle = nullptr;
    g_OptionsHooks.setAnswerDelays = nullptr;
    g_OptionsHooks.checkMenuItem = nullptr;
    g_OptionsHooks.enableMenuItem = nullptr;
    g_OptionsHooks.enableMenuPopup = nullptr;
}
