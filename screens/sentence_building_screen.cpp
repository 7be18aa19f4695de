/*
 * Runs the sentence test as a state machine that Update steps once per pass while the test is
 * running. SetUpTarget loads a queued word into the board, the waiting state judges the board once
 * it reports itself solved, and the two shown states hold the verdict until a timer runs out. A
 * right answer then goes on to SetUpTarget, while a wrong one refills the board for the same word.
 * The state, the target id and the answer timer are shared by the stepping, the drawing and
 * SecondsToOwnChange, so they have to change together.
 */
#include "screens/sentence_building_screen.h"

#include "mindmap/mind_map_manager.h"
#include "mindmap/object_manager.h"
#include "mindmap/text3d_manager.h"
#include "rlib/camera_manager.h"
#include "rlib/timer.h"
#include "screens/frame_services.h"
#include "screens/run_state.h"
#include "screens/scene_scenery.h"
#include "screens/word_game_steps.h"
#include "sound/speech_manager.h"

namespace {

constexpr char16_t kGameHint[] = u"Drag the words and drop them into the boxes to make the answer.";

}  // namespace

CSentenceBuildingScreen::CSentenceBuildingScreen() {
    m_nId = kSentenceBuildingScreenId;
    SetHintMode();
}

bool CSentenceBuildingScreen::Enter(int) {
    // -1 stands for no asked word. RenderAnswerText tests for it before it looks up a hint text.
    m_nTargetId = -1;
    PrepareSceneForGame(true, false);
    m_ScoreKeeper.Init(kSentenceBuildingScreenId);
    // The board is set up before Reset, because Reset already calls Hide on it.
    m_Board.Init(kSentenceBuildingScreenId);
    Reset();
    EnterSceneScenery(kSentenceBuildingScreenId);
    m_bRunning = 0;
    // Has to follow Reset, which turns the start button on whatever the list holds. This call
    // turns it off again when the list has no words or there is no mind map manager.
    UpdateStartButton();
    ResetCamera();
    if (g_pCameraManager) g_pCameraManager->SetPanLimits(1, 0.0f, 0.0f);
    return true;
}

void CSentenceBuildingScreen::Reset() {
    m_ScoreKeeper.Clear();
    MainFrame().SetButtonFlag(kButtonStartTest, true);
    MainFrame().SetButtonFlag(kButtonStopTest, false);
    ResetTimers();
    m_bRunning = 0;
    HideListWords();
    if (g_pObjectManager) {
        g_pObjectManager->UnhighlightAll();
        g_pObjectManager->ClearAnswerMarks();
    }
    // The target id keeps its old value here. Nothing shows it while the test is stopped, and
    // kGameStart sets it to -1.
    m_nGameState = kGameStopped;
    m_Board.Hide();
    ResetCamera();
    ShowHint(kGameHint);
}

void CSentenceBuildingScreen::UpdateStartButton() {
    const bool words = g_pMindMapManager && g_pMindMapManager->GetListWordCount() != 0;
    MainFrame().SetButtonFlag(kButtonStartTest, words);
    MainFrame().SetButtonFlag(kButtonStopTest, false);
}

void CSentenceBuildingScreen::BuildQueue() {
    if (g_pMindMapManager) g_pMindMapManager->BuildTestQueue(false);
}

// The head of the queue becomes the asked word and its foreign text the board's sentence. A word whose
// text leaves no words once its punctuation is gone could never be answered: it goes to the back of the
// queue and the next is taken; a queue of such words asks nothing.
bool CSentenceBuildingScreen::SetUpTarget() {
    if (!g_pMindMapManager) return false;
    CMindMapManager& map = *g_pMindMapManager;
    // The count is read once, before any word is skipped, so the loop ends although skipped words
    // stay in the queue. With three unanswerable words it makes three tries and returns false
    // instead of going round for ever.
    for (int tries = map.GetTestQueueCount(); tries > 0; --tries) {
        int id = -1;
        if (!map.GetCurrentTestWord(&id) || id < 0) return false;
        m_Board.Setup(ObjectText(id, 0));
        if (m_Board.GetBoxCount() > 0) {
            // Target and state are written only once the board has boxes. A false return leaves
            // both as they were, although the board may already have been set up with a rejected
            // text.
            m_nTargetId = id;
            m_nGameState = kGameWaitingForAnswer;
            return true;
        }
        map.SkipTestWord();
    }
    return false;
}

bool CSentenceBuildingScreen::Update(ScreenId* next) {
    *next = kSentenceBuildingScreenId;
    TakeStartAndStopRequests();
    if (m_bRunning) {
        if (g_pText3DManager) g_pText3DManager->FrameMove();
        StepGame();
    }
    if (g_pMindMapManager) g_pMindMapManager->Update(kSentenceBuildingScreenId);
    UpdateSceneScenery(kSentenceBuildingScreenId);
    UpdateBlink();
    return true;
}

// The blocks are separate ifs, not a chain, so a state set by one is acted on by those below it in
// the same call. A start reaches the waiting block at once, and a fresh verdict gets its first
// slice of time at once. kGameAskAgain is set below its own block and so waits for the next call.
void CSentenceBuildingScreen::StepGame() {
    if (m_nGameState == kGameStart) {
        BuildQueue();
        HideListWords();
        m_nTargetId = -1;
        SetUpTarget();
        m_Board.Show();
        m_Board.SetFreeWordStyle(0);
        m_Board.SetPlacedWordStyle(0);
    }
    if (m_nGameState == kGameAskAgain) {
        m_nGameState = kGameWaitingForAnswer;
        m_Board.SetFreeWordStyle(0);
        m_Board.SetPlacedWordStyle(0);
    }
    if (m_nGameState == kGameWaitingForAnswer) {
        m_Board.Show();
        if (m_Board.TakeSolved()) {
            NoteWordClicked();
            if (g_pSpeechManager) g_pSpeechManager->Pause();
            // The learner cannot move words while the verdict is shown. The wrong-answer block
            // enables the board again after refilling it.
            m_Board.SetEnabled(false);
            if (m_Board.CheckAnswer()) {
                m_ScoreKeeper.AddRight();
                if (g_pMindMapManager) g_pMindMapManager->AnswerTestWord(m_nTargetId, true);
                m_Board.SetPlacedWordStyle(3);
                // A right answer is spoken together with its verdict. After a wrong one the word
                // is spoken only when the verdict time is over.
                if (g_pMindMapManager) g_pMindMapManager->PlayWord(m_nTargetId, false);
                m_nGameState = kGameRightAnswerShown;
            } else {
                if (g_pMindMapManager) g_pMindMapManager->AnswerTestWord(m_nTargetId, false);
                m_ScoreKeeper.AddWrong();
                m_Board.SetPlacedWordStyle(2);
                m_nGameState = kGameWrongAnswerShown;
            }
            m_fAnswerTimer = 0;
        }
    }
    if (m_nGameState == kGameWrongAnswerShown) {
        m_fAnswerTimer += FrameDeltaSeconds();
        // The comparison is strict. With frames of 0.5 s the timer reaches 3.0 on the sixth step,
        // which is not enough, and the seventh step at 3.5 ends the display.
        if (m_fAnswerTimer > kAnswerShownSeconds) {
            if (g_pMindMapManager) g_pMindMapManager->PlayWord(m_nTargetId, false);
            m_nGameState = kGameAskAgain;
            // The same sentence again, with fresh decoys in a new order and empty boxes.
            m_Board.Setup(ObjectText(m_nTargetId, 0));
            m_Board.SetEnabled(true);
            m_Board.SetFreeWordStyle(0);
            m_Board.SetPlacedWordStyle(0);
        }
    }
    if (m_nGameState == kGameRightAnswerShown) {
        m_fAnswerTimer += FrameDeltaSeconds();
        if (m_fAnswerTimer > kAnswerShownSeconds) {
            m_Board.SetFreeWordStyle(0);
            m_Board.SetPlacedWordStyle(0);
            m_Board.Show();
            // Success puts the state back to waiting, which is what ends this block. The timer
            // needs no reset here because the next verdict zeroes it.
            SetUpTarget();
        }
    }
}

float CSentenceBuildingScreen::SecondsToOwnChange() const {
    // The answer length is passed twice because right and wrong verdicts last equally long on this
    // screen.
    return EarlierChange(SecondsToBlink(),
                         SecondsOfAnswerLeft(m_nGameState, m_fAnswerTimer, kAnswerShownSeconds, kAnswerShownSeconds));
}

void CSentenceBuildingScreen::DrawBoard() {
    if (m_bRunning) m_Board.UpdateAndDraw();
}

// A verdict takes precedence over a hint, and side 1 over side 0 when both hint flags are set. A
// hint whose IsHintVisible is false writes nothing and does not fall through to the other side.
void CSentenceBuildingScreen::RenderAnswerText() {
    if (!m_bRunning) return;
    if (m_nGameState == kGameWrongAnswerShown) {
        ShowIncorrectAnswer();
    } else if (m_nGameState == kGameRightAnswerShown) {
        ShowCorrectAnswer();
    } else if (m_nTargetId != -1 && m_bHintSide1) {
        if (IsHintVisible()) MainFrame().SetInfoField(ObjectText(m_nTargetId, 1), kFieldBlack);
    } else if (m_nTargetId != -1 && m_bHintSide0) {
        if (IsHintVisible()) MainFrame().SetInfoField(ObjectText(m_nTargetId, 0), kFieldBlack);
    }
}

bool CSentenceBuildingScreen::Render() {
    RenderSceneScenery(kSentenceBuildingScreenId);
    if (g_pObjectManager) g_pObjectManager->Render();
    DrawBoard();
    RenderAnswerText();
    PostRender();
    m_ScoreKeeper.Show();
    if (m_bRunning && g_pMindMapManager) g_pMindMapManager->DrawTestQueue();
    return true;
}
