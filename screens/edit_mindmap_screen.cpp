#include "screens/edit_mindmap_screen.h"

#include "data/globals.h"
#include "data/list_record.h"
#include "rlib/camera_manager.h"
#include "rlib/input_manager.h"
#include "screens/command_ids.h"
#include "screens/engine_services.h"
#include "screens/frame_services.h"
#include "screens/list_word_rows.h"
#include "screens/run_state.h"

CEditMindmapScreen::CEditMindmapScreen() { m_nId = kEditMindmapScreenId; }

bool CEditMindmapScreen::Enter(int) {
    g_RunState.bAddWordsRequest = 0;
    g_RunState.bAddPicturesRequest = 0;
    g_RunState.nHelpTopic = kHelpListEditor;
    ResetCamera();
    m_bStripShown = 0;
    m_nSelectedObject = -1;
    m_nSettleFrames = kSettleFrames;
    g_RunState.bWordPicked = 0;
    // An empty list opens with the word picker.
    if (g_ListRecords[g_Globals.GetCurrentListSlot()].nWordCount == 0) {
        CheckMenuCommand(cmd::kEditAddWords, 1);
        MainFrame().ShowWordPicker(true);
    }
    return true;
}

bool CEditMindmapScreen::Update(ScreenId* next) {
    *next = kEditMindmapScreenId;
    if (m_nSettleFrames > 0) {
        --m_nSettleFrames;
        return false;
    }
    CFrameServices& frame = MainFrame();
    if (g_RunState.bAddPicturesRequest) {
        g_RunState.bAddPicturesRequest = 0;
        CheckMenuCommand(cmd::kEditAddWords, 0);
        CheckMenuCommand(cmd::kEditAddPictures, 0);
        if (m_bStripShown) {
            m_bStripShown = 0;
        } else {
            CheckMenuCommand(cmd::kEditAddPictures, 1);
            m_nSelectedObject = -1;
            m_bStripShown = 1;
        }
    } else if (g_RunState.bAddWordsRequest) {
        g_RunState.bAddWordsRequest = 0;
        CheckMenuCommand(cmd::kEditAddWords, 0);
        CheckMenuCommand(cmd::kEditAddPictures, 0);
        if (frame.IsWordPickerVisible()) {
            frame.ShowWordPicker(false);
        } else {
            frame.ShowWordPicker(true);
            CheckMenuCommand(cmd::kEditAddWords, 1);
            m_nSelectedObject = -1;
            m_bStripShown = 0;
        }
    }
    PostUpdate();
    DropPickedWord();
    if (g_RunState.bWordPicked) {
        g_Globals.SetCursorKind(6);
        frame.ApplyCursor(6);
    }
    return true;
}

void CEditMindmapScreen::DropPickedWord() {
    CFrameServices& frame = MainFrame();
    if (!g_RunState.bWordPicked) {
        if (frame.IsWordPickerVisible() && frame.GetWordPickerSelection() >= 0) g_RunState.bWordPicked = 1;
        return;
    }
    if (!g_pInputManager || !g_pInputManager->WasLeftButtonPressed()) return;
    g_RunState.bWordPicked = 0;
    g_Globals.SetCursorKind(0);
    frame.ApplyCursor(0);
    if (frame.IsCursorOverWordPicker()) {
        frame.SetWordPickerSelection(-1);
        return;
    }
    const int row = frame.GetWordPickerSelection();
    frame.SetWordPickerSelection(-1);
    if (row < 0) return;
    const int slot = g_Globals.GetCurrentListSlot();
    const int added = AddWordToCurrentList(g_Globals.GetSortedWordIndex(row));
    if (added < 0) return;  // a full list takes no more words
    m_nLastDroppedRow = added;
    ListWordRow& word = g_ListRecords[slot].words[added];
    float x = 0.0f, y = 0.0f;
    if (g_pCameraManager) {
        float fx = 0.5f, fy = 0.5f;
        g_pInputManager->GetMousePos(&fx, &fy);
        g_pCameraManager->CursorToWorld(fx, fy, &x, &y);
    }
    word.position = {x, y, kDropDistance};
    // The scene is built again from the rows, so the new word appears in it.
    g_Globals.InvalidateBuiltList();
    Engine().BuildListScene();
}

bool CEditMindmapScreen::Render() {
    MainFrame().ApplyCursor(g_Globals.GetCursorKind());
    return true;
}
