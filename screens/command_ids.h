#pragma once

// Command ids of menu 128 and the toolbars. The screens gray and check menu items by these ids; the shell
// builds the menus and bars from them.
namespace cmd {
constexpr int kListOpen = 32772;
constexpr int kListClose = 32773;
// Separate from kToolAddWords and kToolAddPictures: the list editor sets its check marks on these
// two ids, while the toolbar flags lead to the other two.
constexpr int kEditAddWords = 32775;
constexpr int kEditAddPictures = 32776;
constexpr int kToggleHints = 32779;  // no menu item sends it
constexpr int kBackgroundBlue = 32780;
constexpr int kBackgroundSky = 32781;
constexpr int kBackgroundBlack = 32782;
constexpr int kBackgroundWhite = 32783;
constexpr int kSpeechVolumeLow = 32784;
constexpr int kSpeechVolumeMedium = 32785;
constexpr int kSpeechVolumeHigh = 32786;
constexpr int kInterfaceVolumeLow = 32787;
constexpr int kInterfaceVolumeMedium = 32788;
constexpr int kInterfaceVolumeHigh = 32789;
constexpr int kTestSpeedSlow = 32790;
constexpr int kTestSpeedMedium = 32791;
constexpr int kTestSpeedFast = 32792;
constexpr int kHelpAbout = 32795;
constexpr int kOpenAList = 32797;
constexpr int kIncreaseTextSize = 32801;
constexpr int kDecreaseTextSize = 32802;
constexpr int kToolAddWords = 32803;
constexpr int kToolAddPictures = 32804;
constexpr int kStartTest = 32805;
constexpr int kStopTest = 32806;
constexpr int kScreenHelp = 32809;
constexpr int kDeleteSelected = 32810;
constexpr int kEnlargeSelected = 32824;
constexpr int kShrinkSelected = 32826;
constexpr int kColourSelected = 32827;
constexpr int kEnglishTextColour = 32829;
constexpr int kForeignTextColour = 32830;
constexpr int kHelpWebSite = 32831;
constexpr int kPlaySelectedWord = 32834;
constexpr int kCommand32837 = 32837;
constexpr int kRequestListen = 32839;
constexpr int kRequestRecognize = 32844;
constexpr int kViewStatusBar = 32845;
constexpr int kCheckAccents = 32849;
constexpr int kScoreRightMark = 32850;
constexpr int kScoreWrongMark = 32852;
constexpr int kViewScoreBar = 32854;
constexpr int kPlayRecording = 32855;
constexpr int kRecord = 32856;
constexpr int kNextWord = 32857;
constexpr int kPreviousWord = 32858;
constexpr int kListenWord = 32859;
constexpr int kStopRecording = 32861;
constexpr int kHelpGettingStarted = 32862;
constexpr int kHelpIndex = 32863;
constexpr int kListSaveBitmap = 32865;
constexpr int kListPrint = 32866;
constexpr int kListSaveWave = 32868;
constexpr int kViewEditorToolBar = 59392;
constexpr int kAppAbout = 57664;
constexpr int kAppExit = 57665;
}  // namespace cmd

// Top-level menu positions.
constexpr int kEditMenuPosition = 1;

// The sixteen toolbar button enable flags, numbered as the frame stores them.
enum ButtonFlag : int {
    // Starts at 1, so 0 is no flag and the table index is one less than the flag: kButtonDelete is
    // 6, and entry 5 is kDeleteSelected.
    kButtonAddWords = 1,
    kButtonStartTest = 2,
    kButtonStopTest = 3,
    kButtonAddPictures = 4,
    kButtonEnlarge = 5,
    kButtonDelete = 6,
    kButtonShrink = 7,
    kButtonColour = 8,
    kButtonPlaySelectedWord = 9,
    kButtonCommand32837 = 10,
    kButtonPlayRecording = 11,
    kButtonRecord = 12,
    kButtonStopRecording = 13,
    kButtonNextWord = 14,
    kButtonPreviousWord = 15,
    kButtonListenWord = 16,
};
// Must equal the last flag. If the count grows without a new table entry, the table still compiles
// and ends in a 0; an entry too many does not compile.
constexpr int kButtonFlagCount = 16;

// The update handler of each button flag (index flag - 1): every one enables its button from its flag,
// so one loop over the flags (CMainFrame::UpdateToolBar) serves them all.
constexpr const char* kButtonUpdateHandlers[kButtonFlagCount] = {
    "CTavelionApp::OnUpdateToolAddWords",    "CTavelionApp::OnUpdateStartTest",
    "CTavelionApp::OnUpdateStopTest",        "CTavelionApp::OnUpdateToolAddPictures",
    "CTavelionApp::OnUpdateEnlargeSelected", "CTavelionApp::OnUpdateDeleteSelected",
    "CTavelionApp::OnUpdateShrinkSelected",  "CTavelionApp::OnUpdateColourSelected",
    "CTavelionApp::OnUpdatePlaySelectedWord", "CTavelionApp::OnUpdateCommand32837",
    "CTavelionApp::OnUpdatePlayRecording",   "CTavelionApp::OnUpdateRecord",
    "CTavelionApp::OnUpdateStopRecording",   "CTavelionApp::OnUpdateNextWord",
    "CTavelionApp::OnUpdatePreviousWord",    "CTavelionApp::OnUpdateListenWord",
};

// The command of each button flag (index flag - 1).
constexpr int kButtonCommands[kButtonFlagCount] = {
    cmd::kToolAddWords,    cmd::kStartTest,       cmd::kStopTest,       cmd::kToolAddPictures,
    cmd::kEnlargeSelected, cmd::kDeleteSelected,  cmd::kShrinkSelected, cmd::kColourSelected,
    cmd::kPlaySelectedWord, cmd::kCommand32837,   cmd::kPlayRecording,  cmd::kRecord,
    cmd::kStopRecording,   cmd::kNextWord,        cmd::kPreviousWord,   cmd::kListenWord,
};
