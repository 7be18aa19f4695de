#pragma once
#include <cstdint>

#include "screens/score_keeper.h"
#include "screens/screen.h"

// Screen 6: the four word games on the current list. One word at a time is asked (spoken, or written as
// a hint in the info field); the learner holds the left button over the word object that matches. Each
// answer is counted, judged in the info field and fed to the shared test queue, which asks a missed word
// again at once and moves a known one back.
class CRecognizeListScreen : public CScreen {
public:
    CRecognizeListScreen();

    bool Update(ScreenId* next) override;
    bool Render() override;
    bool IsStill() const override;
    uint32_t ExerciseMark() const override { return MarkOf(m_bRunning, m_nGameState); }
    float SecondsToOwnChange() const override;
    bool Enter(int unused) override;
    void Reset() override;
    void SelectVariant1() override { SetReadListMode(); }
    void SelectVariant2() override { SetLearnPart1Mode(); }
    void SelectVariant3() override { SetRecognizeMode(); }
    void SelectVariant4() override { SetLearnPart2Mode(); }

    void SetReadListMode();
    void SetLearnPart1Mode();
    void SetRecognizeMode();
    void SetLearnPart2Mode();
    void PauseGame() { m_nGameState = 3; }

    void BuildQueue();
    void StepGame();
    void RenderAnswerText();
    void UpdateStartButton();

    const CScoreKeeper& GetScoreKeeper() const { return m_ScoreKeeper; }
    GameState GetGameState() const { return m_nGameState; }
    int GetTargetId() const { return m_nTargetId; }
    bool IsSilent() const { return m_bSilent != 0; }

private:
    void SetVariant(bool showSide1, bool showSide0, bool hintSide1, bool hintSide0, bool silent);
    // Speaks the target unless the variant is silent; a target whose recording cannot be spoken is passed
    // over for the next word of the queue. False when no word of the queue can be asked.
    bool AskTarget();

    CScoreKeeper m_ScoreKeeper;
    int32_t m_nTargetId = -1;
    int32_t m_nAnsweredId = -1;
    GameState m_nGameState = kGameStopped;
    uint8_t m_bShowSide1 = 0;
    uint8_t m_bShowSide0 = 0;
    uint8_t m_bHintSide1 = 0;
    uint8_t m_bHintSide0 = 0;
    float m_fAnswerTimer = 0.0f;
};
