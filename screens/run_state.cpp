/*
 * Builds the program's starting record: state{} zeroes every field, so only those given a
 * particular starting value are assigned afterwards.
 */
#include "screens/run_state.h"

RunState InitialRunState() {
    RunState state{};
    state.nHelpTopic = kHelpMainMenu;
    state.nRequestedScreen = kMainMenuScreenId;
    state.nPreviousScreen = kEditMindmapScreenId;
    state.nCurrentScreen = kMainMenuScreenId;
    state.fRightAnswerDelay = 2.25f;
    state.fWrongAnswerDelay = 2.25f;
    state.bEditorToolBarOn = 1;
    state.bScoreBarOn = 1;
    state.bStatusBarOn = 1;
    return state;
}

RunState g_RunState = InitialRunState();
