/*
 * Runs the typing test as a state machine stepped by Update. NextTarget reads the queue's current
 * word, the entry box collects the text, and Judge compares it with side 0 of the word, records
 * the result and picks one of the two verdict states. Each verdict stays for kAnswerShownSeconds,
 * after which a right answer leads to NextTarget and a wrong one back to the same word. The state,
 * target id and answer timer link the stepping to RenderAnswerText and SecondsToOwnChange.
 */
#include "screens/spell_words_screen.h"

#include <algorithm>

#include "mindmap/mind_map_manager.h"
#include "mindmap/object_manager.h"
#include "mindmap/text3d_manager.h"
#include "rlib/camera_manager.h"
#include "rlib/display_device.h"
#include "rlib/light_manager.h"
#include "rlib/timer.h"
#include "screens/frame_services.h"
#include "screens/run_state.h"
#include "screens/scene_scenery.h"
#include "sound/speech_manager.h"

namespace {

constexpr char16_t kGameHint[] = u"Type in the translation of the word or phrase on the top of the screen";

}  // namespace

CSpellWordsScreen::CSpellWordsScreen() {
    m_nId = kSpellWordsScreenId;
    SetHintMode();
}

// Starts from a default template on each call, so no setting is carried over from an earlier visit
// to the screen. The box is left active, and Reset deactivates it later in Enter.
void CSpellWordsScreen::InitTextEntry() {
    m_EntryTemplate = TextEntryTemplate{};
    m_EntryTemplate.nLength = 0;
    m_EntryTemplate.nMaxLength = kEntryMaxLength;
    m_EntryBox.Init(kSpellWordsScreenId, m_EntryTemplate);
    m_EntryBox.SetIndent(true);
    m_EntryBox.DisableCancel();
    m_EntryBox.Activate();
}

bool CSpellWordsScreen::Enter(int) {
    m_nTargetId = -1;
    if (g_pMindMapManager) {
        g_pMindMapManager->SetEditMode(false);
        g_pMindMapManager->EnableClickToPlay(false);
        g_pMindMapManager->EnablePlayAll(true);
    }
    if (g_pText3DManager) g_pText3DManager->EnableKeyboard(true);
    ResetCamera();
    if (g_pLightManager) g_pLightManager->PlaceAtCamera(kSpellWordsScreenId);
    if (g_pCameraManager) g_pCameraManager->SetPanLimits(1, 0.0f, 0.0f);
    // Has to come before Reset. In the other order the box would be left active although no test
    // is running.
    InitTextEntry();
    m_ScoreKeeper.Init(kSpellWordsScreenId);
    Reset();
    EnterSceneScenery(kSpellWordsScreenId);
    m_bRevealing = 0;
    m_bRunning = 0;
    // Corrects the start button after Reset, which turns it on even for an empty list.
    UpdateStartButton();
    return true;
}

void CSpellWordsScreen::Reset() {
    MainFrame().SetButtonFlag(kButtonStartTest, true);
    MainFrame().SetButtonFlag(kButtonStopTest, false);
    m_bRunning = 0;
    m_ScoreKeeper.Clear();
    HideListWords();
    if (g_pObjectManager) {
        g_pObjectManager->UnhighlightAll();
        g_pObjectManager->ClearAnswerMarks();
    }
    m_nGameState = kGameStopped;
    ResetTimers();
    m_EntryBox.Deactivate();
    ShowHint(kGameHint);
}

void CSpellWordsScreen::UpdateStartButton() {
    const bool words = g_pMindMapManager && g_pMindMapManager->GetListWordCount() != 0;
    MainFrame().SetButtonFlag(kButtonStartTest, words);
    MainFrame().SetButtonFlag(kButtonStopTest, false);
}

void CSpellWordsScreen::BuildQueue() {
    if (g_pMindMapManager) g_pMindMapManager->BuildTestQueueFromList(false);
    // Empties the box as well, so that text typed in an earlier test is not taken as an answer to
    // the first word.
    m_EntryBox.Reset();
}

// Writes the target and the state only when there is a usable word. On failure both keep their
// values, so callers must not take the call itself as proof that a word is being asked.
bool CSpellWordsScreen::NextTarget() {
    int id = -1;
    if (!g_pMindMapManager || !g_pMindMapManager->GetCurrentTestWord(&id) || id < 0) return false;
    m_nTargetId = id;
    m_nGameState = kGameWaitingForAnswer;
    return true;
}

bool CSpellWordsScreen::Update(ScreenId* next) {
    *next = kSpellWordsScreenId;
    TakeStartAndStopRequests();
    // Keys are handled before StepGame, so an entry they complete can be judged in the same pass.
    if (!m_bRevealing) m_EntryBox.HandleKeys();
    if (m_bRunning) {
        if (!m_bRevealing && g_pText3DManager) g_pText3DManager->FrameMove();
        UpdateRevealPause();
        if (!m_bRevealing) StepGame();
    }
    if (g_pMindMapManager) g_pMindMapManager->Update(kSpellWordsScreenId);
    UpdateSceneScenery(kSpellWordsScreenId);
    UpdateBlink();
    return true;
}

void CSpellWordsScreen::Judge() {
    if (g_pSpeechManager) g_pSpeechManager->Pause();
    // Freezes the judged text while its verdict is shown. Both verdict blocks in StepGame turn the
    // keys on again when their time is over, and a new exit from those states would have to do the
    // same.
    m_EntryBox.SetKeysEnabled(false);
    const char16_t* answer = ObjectText(m_nTargetId, 0);
    NoteWordClicked();
    if (m_EntryBox.MatchesAnswer(answer)) {
        m_ScoreKeeper.AddRight();
        if (g_pMindMapManager) g_pMindMapManager->AnswerTestWord(m_nTargetId, true);
        m_EntryBox.SetTextColour(3);
        // Spoken at once for a right answer. For a wrong one StepGame waits until the verdict has
        // been shown.
        if (g_pMindMapManager) g_pMindMapManager->PlayWord(m_nTargetId, false);
        m_nGameState = kGameRightAnswerShown;
    } else {
        m_ScoreKeeper.AddWrong();
        if (g_pMindMapManager) g_pMindMapManager->AnswerTestWord(m_nTargetId, false);
        m_EntryBox.SetTextColour(2);
        m_nGameState = kGameWrongAnswerShown;
    }
    // Both outcomes share this timer. The verdict blocks stand below the call to Judge in
    // StepGame, so the first frame's time is added in the same call.
    m_fAnswerTimer = 0;
}

// Each block tests the state afresh, so one call can pass through several: a start goes on to
// waiting, and a finished entry goes on to its verdict. The order of the blocks therefore matters.
void CSpellWordsScreen::StepGame() {
    if (m_nGameState == kGameStart) {
        m_fRevealLength = 1.0f;
        m_bRevealing = 0;
        BuildQueue();
        HideListWords();
        m_nTargetId = -1;
        NextTarget();  // nothing is spoken: the English text is the question
        m_EntryBox.Activate();
        m_EntryBox.SetTextColour(0);
    }
    if (m_nGameState == kGameAskAgain) {
        m_bRevealing = 0;
        m_nGameState = kGameWaitingForAnswer;
        m_EntryBox.SetTextColour(0);
    }
    if (m_nGameState == kGameWaitingForAnswer) {
        m_EntryBox.Activate();
        int32_t endCode = 0;
        // The end code is not looked at: Esc leaves an empty text, judged like any other.
        if (m_EntryBox.TakeResult(&endCode)) Judge();
    }
    if (m_nGameState == kGameWrongAnswerShown) {
        m_bRevealing = 0;
        m_fAnswerTimer += FrameDeltaSeconds();
        // Strictly greater: with frames of 0.75 s the fourth step gives exactly 3.0 and keeps the
        // verdict, and the fifth at 3.75 ends it.
        if (m_fAnswerTimer > kAnswerShownSeconds) {
            if (g_pMindMapManager) g_pMindMapManager->PlayWord(m_nTargetId, false);
            // Takes effect on the next call, since the block for this state stands above. The
            // target id is not touched, so the same word is asked again.
            m_nGameState = kGameAskAgain;
            // The wrong text stays in the box for the learner to correct.
            m_EntryBox.SetKeysEnabled(true);
            m_EntryBox.SetTextColour(0);
        }
    }
    if (m_nGameState == kGameRightAnswerShown) {
        m_bRevealing = 0;
        m_fAnswerTimer += FrameDeltaSeconds();
        if (m_fAnswerTimer > kAnswerShownSeconds) {
            m_EntryBox.SetTextColour(0);
            // The box is emptied only after a right answer, since the next word needs a blank one.
            m_EntryBox.Reset();
            m_EntryBox.SetKeysEnabled(true);
            m_EntryBox.Activate();
            m_bRevealing = 0;
            m_fRevealLength = 1.0f;
            NextTarget();
        }
    }
}

// The cursor blink counts here too, because the entry box changes its picture even when no verdict
// is running out.
float CSpellWordsScreen::SecondsToOwnChange() const {
    float seconds = EarlierChange(SecondsToBlink(), SecondsOfAnswerLeft(m_nGameState, m_fAnswerTimer,
                                                                        kAnswerShownSeconds, kAnswerShownSeconds));
    if (m_bRevealing) seconds = EarlierChange(seconds, std::max(m_fRevealLength - m_fRevealTimer, 0.0f));
    else seconds = EarlierChange(seconds, m_EntryBox.SecondsToCursorBlink());
    return seconds;
}

void CSpellWordsScreen::UpdateRevealPause() {
    if (!m_bRevealing) return;
    m_fRevealTimer += FrameDeltaSeconds();
    if (m_fRevealTimer > m_fRevealLength) m_bRevealing = 0;
}

void CSpellWordsScreen::DrawTextEntry() {
    if (m_bRunning && !m_bRevealing) m_EntryBox.Render();
}

void CSpellWordsScreen::DrawKeyboard() {
    if (m_bRunning && !m_bRevealing && g_pText3DManager) {
        // The defaults go first and the text manager's own states on top of them, so the keyboard
        // does not depend on states left by what was drawn before it.
        SetDefaultRenderStates();
        g_pText3DManager->SetRenderStates();
        g_pText3DManager->DrawKeyboard();
    }
}

void CSpellWordsScreen::RenderAnswerText() {
    // Covers the case of no target once for all branches below, so each may look up the text of
    // m_nTargetId.
    if (!m_bRunning || m_nGameState == kGameStart || m_nTargetId == -1) return;
    if (m_nGameState == kGameWrongAnswerShown) {
        ShowIncorrectAnswer();
    } else if (m_nGameState == kGameRightAnswerShown) {
        ShowCorrectAnswer();
    } else if (m_bRevealing) {
        MainFrame().SetInfoField(ObjectText(m_nTargetId, 0), kFieldBlack);
    } else if (m_bHintSide1) {
        if (IsHintVisible()) MainFrame().SetInfoField(ObjectText(m_nTargetId, 1), kFieldBlack);
    } else if (m_bHintSide0) {
        if (IsHintVisible()) MainFrame().SetInfoField(ObjectText(m_nTargetId, 0), kFieldBlack);
    }
}

bool CSpellWordsScreen::Render() {
    RenderSceneScenery(kSpellWordsScreenId);
    if (g_pObjectManager) g_pObjectManager->Render();
    DrawTextEntry();
    RenderAnswerText();
    DrawKeyboard();
    PostRender();
    if (m_bRunning && g_pMindMapManager) g_pMindMapManager->DrawTestQueue();
    m_ScoreKeeper.Show();
    return true;
}
