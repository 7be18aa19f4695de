/*
 * Sets the hint flags, hides the list's shapes and both text sides, and turns a start request into
 * the game's start state.
 */
#include "screens/writing_game_screen.h"

#include "mindmap/mind_map_manager.h"

void CWritingGameScreen::HideListWords() {
    if (!g_pMindMapManager) return;
    g_pMindMapManager->ShowShapes(false);
    g_pMindMapManager->ShowSide1Text(false);
    g_pMindMapManager->ShowSide0Text(false);
}

void CWritingGameScreen::SetHintMode() {
    m_bHintSide1 = 1;
    m_bHintSide0 = 0;
    m_bSilent = 0;
    HideListWords();
}

void CWritingGameScreen::SetNoHintMode() {
    m_bHintSide1 = 0;
    m_bHintSide0 = 0;
    m_bSilent = 0;
    HideListWords();
}

// Start goes first: when it is taken, the stop request isn't looked at in that call.
void CWritingGameScreen::TakeStartAndStopRequests() {
    if (TakeStartRequest(true)) {
        m_nGameState = kGameStart;
    } else {
        TakeStopRequest();
    }
}
