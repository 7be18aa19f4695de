#include "screens/frame_driver.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <initializer_list>
#include <string>
#include <utility>

#include "data/globals.h"
#include "data/lesson_data.h"
#include "data/options_data.h"
#include "data/wide_text.h"
#include "mindmap/info_field.h"
#include "mindmap/mind_map_manager.h"
#include "mindmap/object_manager.h"
#include "platform/sys/freed_memory.h"
#include "platform/sys/ms_clock.h"
#include "rlib/camera_manager.h"
#include "rlib/display_device.h"
#include "rlib/input_manager.h"
#include "rlib/timer.h"
#include "screens/command_ids.h"
#include "screens/frame_services.h"
#include "screens/main_menu_screen.h"
#include "screens/run_state.h"
#include "screens/scene_activity.h"
#include "screens/startup_remainder.h"
#include "sound/audio_manager.h"
#include "sound/speech_manager.h"

// Nothing here creates or deletes the screens. PrepareScreen falls back on the main menu for a
// null pointer and SwitchTo uses the result untested, so g_pMainMenuScreen must be set before the
// first switch.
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

// The still-frame decision: the screen whose frame was last drawn, whether a redraw is due anyway, and
// whether the last update may have changed what the next frame shows.
const CScreen* g_pLastDrawnScreen = nullptr;
bool g_bRedrawRequested = true;
bool g_bLastFrameDrawn = false;
long g_nPresentedFrames = 0;
long g_nRedrawnFrames = 0;
bool g_bUpdateChangedPicture = true;
// What the last update left: whether the screen then stood still, the input that arrived since, the
// run-time record as it stood (a command that writes it wants a frame), and the sky drift's pixel that
// the last drawn frame showed.
bool g_bScreenAtRest = false;
bool g_bInputPending = false;
uint32_t g_nInputEventsSeen = 0;

// Input the input manager took since the last update, from the scene view or anything standing in for it.
bool InputArrived() {
    return g_bInputPending || (g_pInputManager && g_pInputManager->GetEventCount() != g_nInputEventsSeen);
}
RunState g_RunStateAfterUpdate{};
int64_t g_nDrawnDriftPixel = -1;
// When the clouds reach their next pixel and when one of the still screen's own timers comes due, by the
// millisecond clock (both move only in updates).
uint32_t g_nDriftDueMs = 0;
bool g_bOwnChangeDue = false;
uint32_t g_nOwnChangeDueMs = 0;

// The input manager's poll of what the scene view fed it since the last frame.
void PollInput() {
    if (!g_pInputManager) return;
    // The options switch cursor tracking in the run-time record; some input rules depend on the screen.
    g_pInputManager->SetCursorTracking(g_RunState.bCursorTracking == 1);
    g_pInputManager->SetCurrentScreen(g_RunState.nCurrentScreen);
    g_pInputManager->Update();
}

bool FrameTimerStopped() { return g_pTimer && g_pTimer->IsStopped(); }

// The loop wakes within a millisecond of the time a timer comes due, and the timer counts in float seconds.
constexpr float kOwnChangeSlack = 0.002f;

int32_t MsFromSeconds(float seconds) {
    return std::clamp(static_cast<int32_t>(std::ceil(static_cast<double>(seconds) * 1000)), 1, 60000);
}

// A still screen's picture changes only with input, a redraw, its own timers coming due and the shared
// services (SceneServicesAtRest).
bool ScreenAtRest() { return g_pCurrentScreen && g_pCurrentScreen->IsStill() && SceneServicesAtRest(); }

bool ScreenShowsSky() { return g_pCurrentScreen && g_pCurrentScreen->GetId() != kMainMenuScreenId; }

struct CameraPose {
    gfx::Matrix view{};
    gfx::Vec3 eye{};
};

CameraPose CurrentCameraPose() {
    CameraPose pose;
    if (g_pCameraManager) {
        pose.view = *g_pCameraManager->GetViewMatrix();
        pose.eye = *g_pCameraManager->GetEye();
    }
    return pose;
}

bool SamePose(const CameraPose& a, const CameraPose& b) {
    return std::memcmp(&a.view, &b.view, sizeof a.view) == 0 && std::memcmp(&a.eye, &b.eye, sizeof a.eye) == 0;
}

bool RunStateChangedSinceUpdate() {
    return std::memcmp(&g_RunState, &g_RunStateAfterUpdate, sizeof g_RunState) != 0;
}

constexpr char16_t kPressStartToBegin[] = u"Press Start to begin";
constexpr char16_t kPressStartToListen[] = u"Press Start to listen to all words";

void SetButtons(std::initializer_list<ButtonFlag> flags, bool on) {
    for (ButtonFlag flag : flags) MainFrame().SetButtonFlag(flag, on);
}

// The buttons of the list editor's selection tools, off on every screen but while something is selected.
constexpr std::initializer_list<ButtonFlag> kSelectionButtons = {kButtonColour, kButtonEnlarge, kButtonDelete,
                                                                 kButtonShrink};

// Runs after the common defaults and reverses some of them: List Open replaces List Close, the
// title loses the list's name, and the bars just shown are hidden.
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

// Frames after a switch that still give freed memory back: what the old screen held goes over the new
// screen's first frames (its objects, the frame buffers of the old view size, images drawn for it).
constexpr int kFramesReturningMemory = 8;
int g_nFramesReturningMemory = 0;

void SwitchTo(ScreenId id) {
    // Every other screen shows what start-up left for after the main menu's first frame.
    FinishStartupRemainder();
    if (g_RunState.nCurrentScreen == kMainMenuScreenId) MainFrame().DestroySelectListDialog();
    g_RunState.nPreviousScreen = g_RunState.nCurrentScreen;
    g_RunState.nCurrentScreen = id;
    RequestSceneRedraw();
    g_pCurrentScreen = PrepareScreen();
    g_pCurrentScreen->Enter(0);
    if (g_pCameraManager) g_pCameraManager->FrameMove();
    ScreenId ignored = id;
    g_pCurrentScreen->Update(&ignored);
    sys::ReturnFreedMemory();
    g_nFramesReturningMemory = kFramesReturningMemory;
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
    // Trims inside the string's own buffer, which leaves its length unchanged; the resize then
    // cuts it to the new end. With title "Words" and no list name the result is " Words -".
    TrimTrailingWhitespace(trimmed.data());
    trimmed.resize(WideLength(trimmed.c_str()));
    return trimmed;
}

CScreen* PrepareScreen() {
    const FrameServices& frame = MainFrame();

    CheckMenuCommand(cmd::kEditAddWords, 0);
    CheckMenuCommand(cmd::kEditAddPictures, 0);
    EnableMenuPopup(kEditMenuPosition, 0);
    EnableMenuCommand(cmd::kListClose, 1);
    EnableMenuCommand(cmd::kListSaveBitmap, 0);
    EnableMenuCommand(cmd::kListSaveWave, 0);
    EnableMenuCommand(cmd::kListPrint, 0);
    EnableMenuCommand(cmd::kListOpen, 0);
    frame.SetWindowTitle(ListWindowTitle().c_str());

    if (g_pSpeechManager) g_pSpeechManager->Stop();
    if (g_pAudioManager) {
        g_pAudioManager->StopRecording();
        g_pAudioManager->StopRecordingPlayback();
    }
    if (g_pMindMapManager) g_pMindMapManager->StopPlaying();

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
    if (g_pTimer) g_pTimer->Start();
    frame.ShowWordPicker(false);
    if (g_pCameraManager) g_pCameraManager->SetPanLimits(1, 0.0f, 0.0f);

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
    if (g_nFramesReturningMemory > 0) {
        --g_nFramesReturningMemory;
        sys::ReturnFreedMemory();
    }
    return true;
}

void RequestSceneRedraw() { g_bRedrawRequested = true; }
bool LastFrameDrawn() { return g_bLastFrameDrawn; }

long PresentedFrames() { return g_nPresentedFrames; }
long RedrawnFrames() { return g_nRedrawnFrames; }
void NoteSceneInput() { g_bInputPending = true; }

int32_t MsUntilNextFrame() {
    if (g_bRedrawRequested || InputArrived() || g_bUpdateChangedPicture || !g_bScreenAtRest ||
        RunStateChangedSinceUpdate())
        return 0;
    // A stopped frame timer (no focus) holds the drift and the screens' timers.
    if (FrameTimerStopped()) return kNoFrameDue;
    const uint32_t now = sys::MsClock();
    int32_t wait = kNoFrameDue;
    if (g_bOwnChangeDue) wait = std::max(sys::ElapsedMs(now, g_nOwnChangeDueMs), 0);
    if (const SkyDrift drift = CurrentSkyDrift(ScreenShowsSky()); drift.shown) {
        const int32_t driftWait =
            drift.pixel != g_nDrawnDriftPixel ? 0 : std::max(sys::ElapsedMs(now, g_nDriftDueMs), 0);
        wait = wait == kNoFrameDue ? driftWait : std::min(wait, driftWait);
    }
    return wait;
}

bool NextFrameFollowsSoon() {
    if (!g_pCurrentScreen) return false;
    if (!g_pCurrentScreen->IsStill()) return true;
    return !FrameTimerStopped() && CurrentSkyDrift(ScreenShowsSky()).shown;
}

namespace {

// Black, depth 1 and stencil 0 under every frame, whatever the last one left.
void DrawCurrentScreen() {
    if (g_pDevice) {
        g_pDevice->Clear(gfx::clear::Target | gfx::clear::ZBuffer | gfx::clear::Stencil, 0x00000000, 1.0f, 0);
        g_pDevice->BeginScene();
    }
    if (g_pCurrentScreen) g_pCurrentScreen->Render();
    if (g_pDevice) g_pDevice->EndScene();
}

void PresentFrame() {
    if (!g_pDevice) return;
    g_pDevice->Present();
    ++g_nPresentedFrames;
}

}  // namespace

void RenderScreen() {
    // The picture the last drawn frame showed stands while no update since may have changed it; the
    // drifting clouds change it once they have moved by a pixel.
    const SkyDrift drift = CurrentSkyDrift(ScreenShowsSky());
    const bool driftMoved = drift.shown && drift.pixel != g_nDrawnDriftPixel;
    const bool same = g_pCurrentScreen && g_pCurrentScreen == g_pLastDrawnScreen && !g_bRedrawRequested &&
                      !g_bUpdateChangedPicture && !driftMoved;
    g_bLastFrameDrawn = !same;
    if (same) return;
    g_bRedrawRequested = false;
    g_pLastDrawnScreen = g_pCurrentScreen;
    g_nDrawnDriftPixel = drift.shown ? drift.pixel : -1;
    DrawCurrentScreen();
}

void RedrawScreen() {
    DrawCurrentScreen();
    if (!g_pDevice) return;
    g_pDevice->Present();
    ++g_nRedrawnFrames;
}

void UpdateScreen() {
    if (g_bLastFrameDrawn) PresentFrame();
    const bool atRestBefore = ScreenAtRest();
    // A still screen's own timer changes what it shows in the update whose frame time reaches it.
    const float ownSecondsBefore = atRestBefore ? g_pCurrentScreen->SecondsToOwnChange() : -1.0f;
    const CScreen* screenBefore = g_pCurrentScreen;
    const uint32_t markBefore = g_pCurrentScreen ? g_pCurrentScreen->ExerciseMark() : 0;
    const bool input = InputArrived() || RunStateChangedSinceUpdate();
    g_bInputPending = false;
    if (g_pInputManager) g_nInputEventsSeen = g_pInputManager->GetEventCount();
    const CameraPose poseBefore = CurrentCameraPose();
    if (g_pTimer) g_pTimer->FrameUpdate();
    PollInput();
    if (g_pSpeechManager) g_pSpeechManager->Update();
    if (g_pAudioManager) g_pAudioManager->FrameMove(FrameDeltaSeconds());
    if (g_pCameraManager) g_pCameraManager->FrameMove();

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

    if (g_pInputManager) g_pInputManager->ClearEvents();
    g_RunState.bMouseReleased = 0;
    g_RunState.bSpareMouseEvent1 = 0;
    g_RunState.bSpareMouseEvent2 = 0;

    // An update that began and ended with the screen still and took no input changed nothing it shows.
    g_bScreenAtRest = ScreenAtRest();
    const bool ownChange = ownSecondsBefore >= 0 && FrameDeltaSeconds() >= ownSecondsBefore - kOwnChangeSlack;
    const bool stepTaken = g_pCurrentScreen == screenBefore && g_pCurrentScreen &&
                           g_pCurrentScreen->ExerciseMark() != markBefore;
    g_bUpdateChangedPicture = !atRestBefore || !g_bScreenAtRest || input || ownChange || stepTaken ||
                              !SamePose(poseBefore, CurrentCameraPose());
    std::memcpy(&g_RunStateAfterUpdate, &g_RunState, sizeof g_RunState);  // padding too: it is compared whole
    const uint32_t now = sys::MsClock();
    if (const SkyDrift drift = CurrentSkyDrift(ScreenShowsSky()); drift.shown)
        g_nDriftDueMs = now + static_cast<uint32_t>(drift.msToNextPixel);
    const float ownSeconds = g_bScreenAtRest ? g_pCurrentScreen->SecondsToOwnChange() : -1.0f;
    g_bOwnChangeDue = ownSeconds >= 0;
    if (g_bOwnChangeDue) g_nOwnChangeDueMs = now + static_cast<uint32_t>(MsFromSeconds(ownSeconds));
}

