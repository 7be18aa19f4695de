#pragma once
#include <functional>

#include "data/record_types.h"

// How the options reach the run-time state of other parts of the program. The options code runs before
// and beside those parts, so each part registers what it offers when it comes to life (and clears it when
// it goes); an unset hook is skipped.
//
//   main frame    checkMenuItem, enableMenuItem, enableMenuPopup: the menu items of OptionsMenuItem and
//                 the popups by position (kEditMenuPopup)
//   screens       initRunState: RunState as at start-up (screen 1 current and requested, previous screen
//                 3, variants 0, the three bar toggles, the text-entry-idle and cursor-tracking flags on,
//                 the mouse-released flag and the two spare input events off);
//                 barToggle: a bar toggle of RunState (unset: on, as initRunState leaves it);
//                 setAnswerDelays: RunState's delays after a right and after a wrong answer, in seconds
//   speech        setSpeechPause: CSpeechManager::SetPause, registered while the speech manager exists
//   input         setAutoRepeatInterval: the key auto-repeat interval in milliseconds
//   controls      setScrollThumbColour: the sprite colour of the scrolling list's scroll-bar thumb

enum class OptionsMenuItem {
    Hints,
    BackgroundSky,
    BackgroundBlue,
    BackgroundWhite,
    BackgroundBlack,
    AddWords,
    AddPictures,
    SpeechVolumeLow,
    SpeechVolumeMedium,
    SpeechVolumeHigh,
    InterfaceVolumeLow,
    InterfaceVolumeMedium,
    InterfaceVolumeHigh,
    TestSpeedSlow,
    TestSpeedMedium,
    TestSpeedFast,
    StatusBar,
    ListEditorToolbar,
    ScoreBar,
    CheckAccents,
    ListClose,
};

enum class BarToggle { StatusBar, ListEditorToolbar, ScoreBar };

constexpr int kEditMenuPopup = 1;  // the Edit menu, by its position in the menu bar

struct OptionsHooks {
    std::function<void()> initRunState;
    std::function<void(OptionsMenuItem, bool checked)> checkMenuItem;
    std::function<void(OptionsMenuItem, bool enabled)> enableMenuItem;
    std::function<void(int popup, bool enabled)> enableMenuPopup;
    std::function<bool(BarToggle)> barToggle;
    std::function<void(float afterRight, float afterWrong)> setAnswerDelays;
    std::function<void(float pause)> setSpeechPause;
    std::function<void(int milliseconds)> setAutoRepeatInterval;
    std::function<void(ArgbColour)> setScrollThumbColour;
};

extern OptionsHooks g_OptionsHooks;
