#pragma once
// The sentence game: the English text of a word or phrase of the current list stands in the info field
// and the learner drags the words of its foreign text, mixed with decoys, into the answer boxes.
#include <cstdint>

#include "screens/score_keeper.h"
#include "screens/sentence_builder.h"
#include "screens/writing_game_screen.h"

class CSentenceBuildingScreen : public CWritingGameScreen {
public:
    // Right and wrong boards are shown this long, whatever the test speed.
    static constexpr float kAnswerShownSeconds = 3.0f;

    CSentenceBuildingScreen();

    bool Update(ScreenId* next) override;
    bool Render() override;
    bool IsStill() const override { return !IsRunning() || WaitsInState(m_nGameState); }
    float SecondsToOwnChange() const override;
    bool Enter(int unused) override;
    void Reset() override;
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
    bool SetUpTarget();

    CScoreKeeper m_ScoreKeeper;
    int32_t m_nTargetId = -1;
    float m_fAnswerTimer = 0;
    CSentenceBuilder m_Board;
};
