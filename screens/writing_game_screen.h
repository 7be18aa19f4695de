#pragma once
// What the two writing games (Spell words and Sentence Building) share: the hint side the info field
// shows for the asked word, and a scene with the list's words and shapes hidden while they are played.
#include <cstdint>

#include "screens/screen.h"
#include "screens/screen_types.h"

class CWritingGameScreen : public CScreen {
public:
    void SelectVariant1() override { SetHintMode(); }
    void SelectVariant2() override { SetNoHintMode(); }

    // The English (side 1) text of the asked word is the hint.
    void SetHintMode();
    // No hint at all.
    void SetNoHintMode();

    bool HintsSide1() const { return m_bHintSide1 != 0; }
    bool HintsSide0() const { return m_bHintSide0 != 0; }

    uint32_t ExerciseMark() const override { return MarkOf(m_bRunning, m_nGameState); }

protected:
    // The game asks for the words' texts, so the scene must not show them (nor the shapes).
    static void HideListWords();
    // Start and Stop as the toolbar asked for them this frame: Start runs the game from its start state,
    // Stop ends it and resets the screen.
    void TakeStartAndStopRequests();

    GameState m_nGameState = kGameStopped;

    uint8_t m_bHintSide1 = 1;
    uint8_t m_bHintSide0 = 0;
};
