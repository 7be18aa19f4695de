// Applying the options record to the menus, the run-time record and the speech manager: members of the
// global state object that live here because they reach the screens' record and the menus.
#include "data/globals.h"
#include "data/options_data.h"
#include "data/random.h"
#include "platform/sys/ms_clock.h"
#include "screens/command_ids.h"
#include "screens/frame_services.h"
#include "screens/option_menus.h"
#include "screens/run_state.h"
#include "sound/speech_manager.h"

void CGlobals::ApplyOptions() {
    g_RunState = InitialRunState();
    g_RunState.bTextEntryIdle = 1;
    g_RunState.bCursorTracking = 1;
    SeedRandom(sys::MsClock());

    const OptionsData& o = g_OptionsData;
    CheckMenuCommand(cmd::kToggleHints, o.bHints != 0 ? 1 : 0);
    CheckBackgrounds();
    CheckMenuCommand(cmd::kEditAddWords, 0);
    CheckMenuCommand(cmd::kEditAddPictures, 0);

    SnapToLevel(kSpeechVolumeMenu);
    SnapToLevel(kInterfaceVolumeMenu);
    SnapToLevel(kTestSpeedMenu);
    ApplyTestSpeed();

    CheckMenuCommand(cmd::kViewStatusBar, g_RunState.bStatusBarOn);
    CheckMenuCommand(cmd::kViewEditorToolBar, g_RunState.bEditorToolBarOn);
    CheckMenuCommand(cmd::kViewScoreBar, g_RunState.bScoreBarOn);
    CheckMenuCommand(cmd::kCheckAccents, o.bCheckAccents != 0 ? 1 : 0);

    EnableMenuCommand(cmd::kListClose, 0);
    EnableMenuPopup(kEditMenuPosition, 0);
}

void CGlobals::ApplyTestSpeed() {
    const float delay = (1.0f - g_OptionsData.fTestSpeed) * 2.5f + 1.0f;
    g_RunState.fRightAnswerDelay = delay;
    g_RunState.fWrongAnswerDelay = delay;
    if (g_pSpeechManager) g_pSpeechManager->SetPause(g_OptionsData.fTestSpeed);
}
