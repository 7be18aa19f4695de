/*
 * Runs a word game as a state machine stepped once per frame: Update takes a start or stop
 * request, StepGame advances the state, and Render draws what it left. The variant setters only
 * choose which texts stand in the scene, which hint is written and whether the word is spoken. The
 * mind-map manager's test queue decides what is asked; m_nTargetId holds the word sought, -1 for
 * none.
 */
#include "screens/scene_scenery.h"
#include "screens/recognize_list_screen.h"

#include "mindmap/mind_map_manager.h"
#include "mindmap/object_manager.h"
#include "mindmap/text3d_manager.h"
#include "rlib/camera_manager.h"
#include "rlib/input_manager.h"
#include "rlib/timer.h"
#include "screens/frame_services.h"
#include "screens/run_state.h"
#include "screens/scene_lights.h"
#include "screens/word_game_steps.h"
#include "sound/speech_manager.h"

namespace {

constexpr char16_t kGameHint[] = u"Listen to the word being spoken. Click on the answer";

}  // namespace

CRecognizeListScreen::CRecognizeListScreen() {
    m_nId = kRecognizeListScreenId;
    SetReadListMode();
}

// The text flags are only stored here; StepGame applies them when a game starts. Until then texts
// and shapes are hidden, so a change of variant leaves none of the former ones standing.
void CRecognizeListScreen::SetVariant(bool showSide1, bool showSide0, bool hintSide1, bool hintSide0, bool silent) {
    m_bShowSide1 = showSide1 ? 1 : 0;
    m_bShowSide0 = showSide0 ? 1 : 0;
    m_bHintSide1 = hintSide1 ? 1 : 0;
    m_bHintSide0 = hintSide0 ? 1 : 0;
    m_bSilent = silent ? 1 : 0;
    if (g_pMindMapManager) {
        g_pMindMapManager->ShowShapes(false);
        g_pMindMapManager->ShowSide1Text(false);
        g_pMindMapManager->ShowSide0Text(false);
    }
}

// The English texts stand in the scene; the foreign text to look for is written in the info field.
void CRecognizeListScreen::SetReadListMode() { SetVariant(true, false, false, true, true); }
// The foreign word is spoken and its English meaning given as a hint; the foreign texts stand in the scene.
void CRecognizeListScreen::SetLearnPart1Mode() { SetVariant(false, true, true, false, false); }
// The foreign word is spoken, to be found among the foreign texts.
void CRecognizeListScreen::SetRecognizeMode() { SetVariant(false, true, false, false, false); }
// The foreign word is spoken, to be found among the English texts.
void CRecognizeListScreen::SetLearnPart2Mode() { SetVariant(true, false, false, false, false); }

bool CRecognizeListScreen::Enter(int) {
    m_nTargetId = -1;
    PrepareSceneForGame(false, false);
    ResetCamera();
    m_ScoreKeeper.Init(kRecognizeListScreenId);
    ApplyCameraAndLights(kRecognizeListScreenId);
    Reset();
    EnterSceneScenery(kRecognizeListScreenId);
    if (g_pCameraManager) g_pCameraManager->SetPanLimits(1, 0.0f, 0.0f);
    m_bRunning = 0;
    // Must follow Reset, which offers Start unconditionally; this withdraws it again when the list
    // has no words.
    UpdateStartButton();
    return true;
}

// TakeStopRequest also ends here, so this undoes what a running game left behind: speech, answer
// marks, timers and shown texts. The target id is kept, but RenderAnswerText ignores it while
// nothing runs, and the start state clears it.
void CRecognizeListScreen::Reset() {
    m_ScoreKeeper.Clear();
    MainFrame().SetButtonFlag(kButtonStartTest, true);
    MainFrame().SetButtonFlag(kButtonStopTest, false);
    if (g_pSpeechManager) g_pSpeechManager->Stop();
    m_bRunning = 0;
    m_nGameState = kGameStopped;
    if (g_pObjectManager) {
        g_pObjectManager->UnfadeAllWords();
        g_pObjectManager->UnhighlightAll();
        g_pObjectManager->ClearAnswerMarks();
    }
    ResetTimers();
    if (g_pMindMapManager) {
        g_pMindMapManager->ShowShapes(false);
        g_pMindMapManager->ShowSide1Text(false);
        g_pMindMapManager->ShowSide0Text(false);
    }
    ResetCamera();
    ShowHint(kGameHint);
}

void CRecognizeListScreen::UpdateStartButton() {
    const bool words = g_pMindMapManager && g_pMindMapManager->GetListWordCount() != 0;
    MainFrame().SetButtonFlag(kButtonStartTest, words);
    MainFrame().SetButtonFlag(kButtonStopTest, false);
}

void CRecognizeListScreen::BuildQueue() {
    if (g_pMindMapManager) g_pMindMapManager->BuildTestQueueFromList(false);
}

// Callers must have checked the manager and fetched a target. The tries are bounded by the queue
// count taken before the loop: 3 words that cannot be played give three attempts, then false. Each
// skip replaces m_nTargetId, so on success it names the word actually spoken.
bool CRecognizeListScreen::AskTarget() {
    if (m_bSilent != 0) return true;
    CMindMapManager& map = *g_pMindMapManager;
    for (int tries = map.GetTestQueueCount(); tries > 0; --tries) {
        if (map.PlayWord(m_nTargetId, false)) return true;
        map.SkipTestWord();
        map.GetCurrentTestWord(&m_nTargetId);
    }
    return false;
}

// The order of these separate tests matters: a start can reach the click test in the same frame,
// and a click starts its answer timer at once. kGameAskAgain is set below its own test, so it
// waits for the next frame.
void CRecognizeListScreen::StepGame() {
    if (!g_pMindMapManager || !g_pObjectManager) return;
    CMindMapManager& map = *g_pMindMapManager;
    CObjectManager& objects = *g_pObjectManager;

    if (m_nGameState == kGameStart) {
        map.ShowShapes(true);
        map.ShowSide1Text(m_bShowSide1 != 0);
        map.ShowSide0Text(m_bShowSide0 != 0);
        BuildQueue();
        m_nTargetId = -1;
        if (map.GetCurrentTestWord(&m_nTargetId) && AskTarget()) {
            m_nGameState = kGameWaitingForAnswer;
        } else {
            m_bRunning = 0;  // nothing to ask: the loop stops where it is
        }
    }
    if (m_nGameState == kGameAskAgain) {
        if (m_nTargetId == -1) map.GetCurrentTestWord(&m_nTargetId);
        if (AskTarget()) {
            m_nGameState = kGameWaitingForAnswer;
        } else {
            m_bRunning = 0;
        }
    }
    // The button is tested as held, not as newly pressed. Leaving the waiting state at once keeps
    // one long press from scoring again on the very next frame.
    if (m_nGameState == kGameWaitingForAnswer && g_pInputManager && g_pInputManager->IsLeftButtonHeld() &&
        objects.GetHoveredWord(&m_nAnsweredId)) {
        if (g_pSpeechManager) g_pSpeechManager->Pause();
        NoteWordClicked();
        const bool right = ScoreClickedWord(m_nAnsweredId, m_nTargetId, m_ScoreKeeper);
        m_nGameState = right ? kGameRightAnswerShown : kGameWrongAnswerShown;
        m_fAnswerTimer = 0.0f;
    }
    if (m_nGameState == kGameWrongAnswerShown) {
        m_fAnswerTimer += FrameDeltaSeconds();
        // The comparison is strict: with a delay of 1 s and frames of 0.25 s, the sum is 1.0 on
        // the fourth frame and passes on the fifth, counting the frame of the click.
        if (m_fAnswerTimer > g_RunState.fWrongAnswerDelay) {
            m_nGameState = kGameAskAgain;
            ClearAnswerShown();
            MainFrame().SetInfoField(u"", kFieldBlack);
        }
    }
    if (m_nGameState == kGameRightAnswerShown) {
        m_fAnswerTimer += FrameDeltaSeconds();
        if (m_fAnswerTimer > g_RunState.fRightAnswerDelay) {
            MainFrame().SetInfoField(u"", kFieldBlack);
            ClearAnswerShown();
            if (map.GetCurrentTestWord(&m_nTargetId)) {
                if (AskTarget()) {
                    m_nGameState = kGameWaitingForAnswer;
                } else {
                    m_bRunning = 0;
                }
            }
        }
    }
}

bool CRecognizeListScreen::Update(ScreenId* next) {
    *next = kRecognizeListScreenId;
    CMindMapManager* map = g_pMindMapManager;
    // Start is looked at first; a stop request pending in the same frame stays set for a later
    // one. Taking a stop runs Reset, which clears m_bRunning, so StepGame is skipped.
    if (TakeStartRequest(true)) {
        m_nGameState = kGameStart;
    } else {
        TakeStopRequest();
    }
    if (m_bRunning != 0) StepGame();
    if (map) map->Update(kRecognizeListScreenId);
    UpdateSceneScenery(kRecognizeListScreenId);
    UpdateBlink();
    return true;
}

bool CRecognizeListScreen::IsStill() const { return !IsRunning() || WaitsInState(m_nGameState); }

float CRecognizeListScreen::SecondsToOwnChange() const {
    return EarlierChange(SecondsToBlink(), SecondsOfAnswerLeft(m_nGameState, m_fAnswerTimer, g_RunState.fRightAnswerDelay,
                                                               g_RunState.fWrongAnswerDelay));
}

// The verdict outranks a hint, and side 1 outranks side 0. IsHintVisible is asked only when a hint
// is due, because in the off phase it blanks the info field itself.
void CRecognizeListScreen::RenderAnswerText() {
    if (m_bRunning == 0 || m_nTargetId == -1) return;
    if (m_nGameState == kGameWrongAnswerShown) {
        ShowIncorrectAnswer();
    } else if (m_nGameState == kGameRightAnswerShown) {
        ShowCorrectAnswer();
    } else if (m_bHintSide1 != 0) {
        if (IsHintVisible() && g_pObjectManager) g_pObjectManager->ShowSide1TextInInfo(m_nTargetId);
    } else if (m_bHintSide0 != 0) {
        if (IsHintVisible() && g_pObjectManager) g_pObjectManager->ShowSide0TextInInfo(m_nTargetId);
    }
}

bool CRecognizeListScreen::Render() {
    ApplyCameraAndLights(kRecognizeListScreenId);
    RenderSceneScenery(kRecognizeListScreenId);
    if (g_pObjectManager) g_pObjectManager->Render();
    RenderAnswerText();
    ResetTips();
    PostRender();
    m_ScoreKeeper.Show();
    if (m_bRunning != 0 && g_pMindMapManager) g_pMindMapManager->DrawTestQueue();
    return true;
}
