#include "screens/frame_driver.h"

#include <initializer_list>
#include <string>

#include "data/globals.h"
#include "data/lesson_data.h"
#include "data/options_data.h"
#include "data/wide_text.h"
#include "mindmap/info_field.h"
#include "mindmap/object_manager.h"
#include "rlib/display_device.h"
#include "screens/command_ids.h"
#include "screens/engine_services.h"
#include "screens/frame_services.h"
#include "screens/main_menu_screen.h"
#include "screens/run_state.h"

CScreen* g_pCurrentScreen = nullptr;
CMainMenuScreen* g_pMainMenuScreen = nullptr;
CScreen* g_pEditMindmapScreen = nullptr;
CScreen* g_pListenScreen = nullptr;
CScreen* g_pRecognizeListScreen = nullptr;
CScreen* g_pFallingWordsScreen = nullptr;
CScreen* g_pSpellWordsScreen = nullptr;
CScreen* g_pSentenceBuildingScreen = nullptr;
CScreen* g_pPronunciationScreen = nullptr;

namespace {

// The still-frame decision: the screen whose frame was last drawn, and whether a redraw is due anyway.
const CScreen* g_pLastDrawnScreen = nullptr;
bool g_bRedrawRequested = true;
bool g_bLastFrameDrawn = false;

constexpr char16_t kPressStartToBegin[] = u"Press Start to begin";
constexpr char16_t kPressStartToListen[] = u"Press Start to listen to all words";

void SetButtons(std::initializer_list<ButtonFlag> flags, bool on) {
    for (ButtonFlag flag : flags) MainFrame().SetButtonFlag(flag, on);
}

// The buttons of the list editor's selection tools, off on every screen but while something is selected.
constexpr std::initializer_list<ButtonFlag> kSelectionButtons = {kButtonColour, kButtonEnlarge, kButtonDelete,
                                                                 kButtonShrink};

void PrepareMainMenu() {
    EnableMenuCommand(cmd::kListClose, 0);
    EnableMenuCommand(cmd::kListOpen, 1);
    SetButtons({kButtonAddPictures, kButtonAddWords}, false);
    SetButtons(kSelectionButtons, false);
    MainFrame().SetWindowTitle(g_Globals.GetWindowTitle());
    MainFrame().HideSelectScreenBar();
    MainFrame().HideEditorToolBar();
    MainFrame().HideScoreBar();
}

void PrepareListEditor() {
    EnableMenuPopup(kEditMenuPosition, 1);
    SetButtons({kButtonStartTest, kButtonStopTest}, false);
    SetButtons({kButtonAddPictures, kButtonAddWords}, true);
    SetButtons(kSelectionButtons, false);
    MainFrame().SetStatusText(u"Edit list");
    EnableMenuCommand(cmd::kListSaveBitmap, 1);
    EnableMenuCommand(cmd::kListPrint, 1);
    EnableMenuCommand(cmd::kListSaveWave, 1);
    MainFrame().SetInfoField(u"", kFieldBlack);
}

void PrepareListen() {
    SetButtons({kButtonPlaySelectedWord, kButtonCommand32837}, true);
    SetButtons({kButtonStartTest, kButtonStopTest}, false);
    MainFrame().SetInfoField(kPressStartToListen, kFieldBlack);
}

void SwitchTo(ScreenId id) {
    if (g_RunState.nCurrentScreen == kMainMenuScreenId) MainFrame().DestroySelectListDialog();
    g_RunState.nPreviousScreen = g_RunState.nCurrentScreen;
    g_RunState.nCurrentScreen = id;
    RequestSceneRedraw();
    g_pCurrentScreen = PrepareScreen();
    g_pCurrentScreen->Enter(0);
    Engine().CameraFrameMove();
    ScreenId ignored = id;
    g_pCurrentScreen->Update(&ignored);
}

}  // namespace

CScreen* ScreenForId(ScreenId id) {
    switch (id) {
        case kMainMenuScreenId: return g_pMainMenuScreen;
        case kEditMindmapScreenId: return g_pEditMindmapScreen;
        case kListenScreenId: return g_pListenScreen;
        case kRecognizeListScreenId: return g_pRecognizeListScreen;
        case kFallingWordsScreenId: return g_pFallingWordsScreen;
        case kSpellWordsScreenId: return g_pSpellWordsScreen;
        case kSentenceBuildingScreenId: return g_pSentenceBuildingScreen;
        case kPronunciationScreenId: return g_pPronunciationScreen;
        default: return nullptr;
    }
}

std::u16string ListWindowTitle() {
    // The list index comes from the options file unchecked; a name is read only from inside the directory.
    const int current = g_OptionsData.nCurrentList;
    const char16_t* name = current >= 0 && current < kMaxLists ? g_LessonData.directory.szNames[current] : u"";
    std::u16string title = u" ";
    title += g_Globals.GetWindowTitle();
    title += u" - ";
    title += std::u16string(name, WideLength(name));
    std::u16string trimmed = title;
    TrimTrailingWhitespace(trimmed.data());
    trimmed.resize(WideLength(trimmed.c_str()));
    return trimmed;
}

CScreen* PrepareScreen() {
    const FrameServices& frame = MainFrame();
    const EngineServices& engine = Engine();

    CheckMenuCommand(cmd::kEditAddWords, 0);
    CheckMenuCommand(cmd::kEditAddPictures, 0);
    EnableMenuPopup(kEditMenuPosition, 0);
    EnableMenuCommand(cmd::kListClose, 1);
    EnableMenuCommand(cmd::kListSaveBitmap, 0);
    EnableMenuCommand(cmd::kListSaveWave, 0);
    EnableMenuCommand(cmd::kListPrint, 0);
    EnableMenuCommand(cmd::kListOpen, 0);
    frame.SetWindowTitle(ListWindowTitle().c_str());

    engine.SpeechStop();
    engine.AudioStopRecording();
    engine.AudioStopRecordingPlayback();
    engine.MindMapStopPlaying();

    g_Globals.SetCursorKind(0);
    frame.ApplyCursor(g_Globals.GetCursorKind());

    SetButtons({kButtonStartTest}, true);
    SetButtons({kButtonStopTest, kButtonAddPictures, kButtonAddWords}, false);
    SetButtons(kSelectionButtons, false);
    SetButtons({kButtonCommand32837, kButtonPlaySelectedWord, kButtonPlayRecording}, false);
    SetButtons({kButtonRecord, kButtonNextWord, kButtonPreviousWord, kButtonListenWord}, true);

    frame.ShowSelectScreenBar();
    frame.ShowEditorToolBar();
    frame.ShowScoreBar();
    frame.HideRecordingBar();

    frame.SetInfoField(kPressStartToBegin, kFieldBlack);
    // The last screen's prompt is not this one's; a screen that has one shows it below or on entry.
    frame.SetStatusText(kIdleStatusText);
    frame.SetScoreField1(u"", kFieldGreen);
    frame.SetScoreField2(u"", kFieldRed);
    g_RunState.bStartTestRequest = 0;
    g_RunState.bStopTestRequest = 0;

    g_Globals.BuildListScene();
    if (g_pObjectManager) g_pObjectManager->SetAlternatePositions(false);
    engine.TimerStart();
    frame.ShowWordPicker(false);
    engine.CameraSetPanLimits(1, 0.0f, 0.0f);

    switch (g_RunState.nCurrentScreen) {
        case kMainMenuScreenId: PrepareMainMenu(); break;
        case kEditMindmapScreenId: PrepareListEditor(); break;
        case kListenScreenId: PrepareListen(); break;
        case kRecognizeListScreenId: frame.ShowSelectScreenBar(); break;
        case kPronunciationScreenId:
            frame.ShowRecordingBar();
            frame.SetInfoField(u"", kFieldBlack);
            break;
        default: break;
    }
    CScreen* screen = ScreenForId(g_RunState.nCurrentScreen);
    return screen ? screen : g_pMainMenuScreen;
}

bool RunFrame() {
    if (!CanDrawFrame()) return false;
    // The loading screen presents its own frames over whatever the screens showed last.
    if (g_Globals.StepLoadingScreen()) {
        RequestSceneRedraw();
        return true;
    }
    RenderScreen();
    UpdateScreen();
    return true;
}

void RequestSceneRedraw() { g_bRedrawRequested = true; }
bool LastFrameDrawn() { return g_bLastFrameDrawn; }

namespace {

void DrawCurrentScreen() {
    Engine().ClearTarget();
    if (g_pCurrentScreen) g_pCurrentScreen->Render();
    Engine().EndScene();
}

}  // namespace

void RenderScreen() {
    const bool same = g_pCurrentScreen && g_pCurrentScreen->IsStill() && g_pCurrentScreen == g_pLastDrawnScreen &&
                      !g_bRedrawRequested;
    g_bLastFrameDrawn = !same;
    if (same) return;
    g_bRedrawRequested = false;
    g_pLastDrawnScreen = g_pCurrentScreen;
    DrawCurrentScreen();
}

void RedrawScreen() {
    DrawCurrentScreen();
    Engine().Present();
}

void UpdateScreen() {
    const EngineServices& engine = Engine();
    if (g_bLastFrameDrawn) engine.Present();
    engine.TimerFrameUpdate();
    engine.InputUpdate();
    engine.SpeechUpdate();
    engine.AudioFrameMove();
    engine.CameraFrameMove();

    if (g_pCurrentScreen) {
        ScreenId next = g_RunState.nCurrentScreen;
        g_pCurrentScreen->Update(&next);
        if (next != g_RunState.nCurrentScreen) {
            g_RunState.nRequestedScreen = next;
            SwitchTo(next);
        } else if (g_RunState.nRequestedScreen != g_RunState.nCurrentScreen ||
                   g_RunState.nRequestedVariant != g_RunState.nCurrentVariant) {
            g_RunState.nCurrentVariant = g_RunState.nRequestedVariant;
            SwitchTo(g_RunState.nRequestedScreen);
        }
    }

    engine.InputClearEvents();
    g_RunState.bMouseReleased = 0;
    g_RunState.bSpareMouseEvent1 = 0;
    g_RunState.bSpareMouseEvent2 = 0;
}

