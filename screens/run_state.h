#pragma once
#include <cstdint>

#include "screens/screen_types.h"

// The run-time record through which menus, bars and dialogs reach the frame driver and the screens. Commands
// only write it; the frame driver and the current screen read it in the next frame.
struct RunState {
    uint8_t bTextEntryIdle;
    uint8_t bCursorTracking;
    HelpTopic nHelpTopic;
    GameVariant nCurrentVariant;
    GameVariant nRequestedVariant;
    ScreenId nRequestedScreen;
    ScreenId nPreviousScreen;
    ScreenId nCurrentScreen;
    uint8_t bDemoStopRequest;
    uint8_t bSpareMouseEvent1;
    uint8_t bSpareMouseEvent2;
    uint8_t bMouseReleased;
    uint8_t bAddWordsRequest;
    uint8_t bAddPicturesRequest;
    float fRightAnswerDelay;
    float fWrongAnswerDelay;
    uint8_t bEditorToolBarOn;
    uint8_t bScoreBarOn;
    uint8_t bStatusBarOn;
    uint8_t bStartTestRequest;  // one-shot: taken by the current screen's update
    uint8_t bStopTestRequest;   // one-shot
    uint8_t bWordPicked;
};

// The record as the program starts: main menu current, the list editor as the screen Open returns to.
RunState InitialRunState();

extern RunState g_RunState;
