#include "screens/writing_game_screen.h"

#include "mindmap/mind_map_manager.h"
#include "screens/frame_services.h"
#include "screens/run_state.h"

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

void CWritingGameScreen::TakeStartAndStopRequests() {
    if (g_RunState.bStartTestRequest) {
        g_RunState.bStartTestRequest = 0;
        if (g_pMindMapManager) g_pMindMapManager->StopPlaying();
        MainFrame().SetButtonFlag(kButtonStartTest, false);
        MainFrame().SetButtonFlag(kButtonStopTest, true);
        NoteStartPressed();
        m_bRunning = 1;
        m_nGameState = kGameStart;
    } else if (g_RunState.bStopTestRequest) {
        g_RunState.bStopTestRequest = 0;
        m_bRunning = 0;
        if (g_pMindMapManager) g_pMindMapManager->StopPlaying();
        NoteStopPressed();
        Reset();
    }
}
