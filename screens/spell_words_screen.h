#pragma once
// The spelling game: the English text of a word of the current list stands in the info field and the
// learner types its foreign text, with the keyboard or the on-screen keyboard; Enter judges it.
#include <cstdint>

#include "screens/score_keeper.h"
#include "screens/text_entry_box.h"
#include "screens/writing_game_screen.h"

class CSpellWordsScreen : public CWritingGameScreen {
public:
    // Right and wrong answers are shown this long, whatever the test speed.
    static constexpr float kAnswerShownSeconds = 3.0f;

    CSpellWordsScreen();

    bool Update(ScreenId* next) override;
    bool Render() override;
    bool IsStill() const override { return !IsRunning() || WaitsInState(m_nGameState); }
    float SecondsToOwnChange() const override;
    bool Enter(int unused) override;
    void Reset() override;
    void PauseGame() { m_nGameState = 3; }

    GameState GetGameState() const { return m_nGameState; }
    int GetTargetId() const { return m_nTargetId; }
    CTextEntryBox& GetEntryBox() { return m_EntryBox; }
    const CScoreKeeper& GetScoreKeeper() const { return m_ScoreKeeper; }

private:
    void InitTextEntry();
    void BuildQueue();
    void StepGame();
    void RenderAnswerText();
    void UpdateStartButton();
    void DrawTextEntry();
    void DrawKeyboard();
    void UpdateRevealPause();
    bool NextTarget();
    void Judge();

    CScoreKeeper m_ScoreKeeper;
    CTextEntryBox m_EntryBox;
    TextEntryTemplate m_EntryTemplate{};
    int32_t m_nTargetId = -1;
    float m_fAnswerTimer = 0;
    float m_fRevealLength = 1.0f;
    float m_fRevealTimer = 0;
    uint8_t m_bRevealing = 0;
};
