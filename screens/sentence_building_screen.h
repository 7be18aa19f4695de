#pragma once
// The sentence game: the English text of a word or phrase of the current list stands in the info field
// and the learner drags the words of its foreign text, mixed with decoys, into the answer boxes.
#include <cstdint>

#include "screens/score_keeper.h"
#include "screens/screen.h"
#include "screens/sentence_builder.h"

class CSentenceBuildingScreen : public CScreen {
public:
    // Right and wrong boards are shown this long, whatever the test speed.
    static constexpr float kAnswerShownSeconds = 3.0f;

    CSentenceBuildingScreen();

    bool Update(ScreenId* next) override;
    bool Render() override;
    bool Enter(int unused) override;
    void Reset() override;
    void SelectVariant1() override { SetHintMode(); }
    void SelectVariant2() override { SetNoHintMode(); }

    void SetHintMode();
    void SetNoHintMode();
    void PauseGame() { m_nGameState = 3; }

    GameState GetGameState() const { return m_nGameState; }
    int GetTargetId() const { return m_nTargetId; }
    CSentenceBuilder& GetBoard() { return m_Board; }
    const CScoreKeeper& GetScoreKeeper() const { return m_ScoreKeeper; }

private:
    void BuildQueue();
    void StepGame();
    void DrawBoard();
    void RenderAnswerText();
    void UpdateStartButton();
    void HideListWords();
    bool SetUpTarget();

    CScoreKeeper m_ScoreKeeper;
    int32_t m_nTargetId = -1;
    GameState m_nGameState = kGameStopped;
    uint8_t m_bHintSide1 = 1;
    uint8_t m_bHintSide0 = 0;
    float m_fAnswerTimer = 0;
    CSentenceBuilder m_Board;
};
