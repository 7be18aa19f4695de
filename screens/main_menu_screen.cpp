#include "screens/main_menu_screen.h"

#include <ctime>

#include "data/globals.h"
#include "mindmap/mind_map_manager.h"
#include "mindmap/object_manager.h"
#include "mindmap/text3d_manager.h"
#include "rlib/background_manager.h"
#include "rlib/camera_manager.h"
#include "rlib/light_manager.h"
#include "rlib/mesh_font_manager.h"
#include "rlib/scenery/cloud_manager.h"
#include "screens/frame_services.h"
#include "screens/run_state.h"
#include "screens/scene_scenery.h"
#include "screens/score_block.h"

CMainMenuScreen::CMainMenuScreen(bool sceneLater) {
    m_nId = kMainMenuScreenId;
    g_Globals.LoadLessonAndLists();
    CheckScoreFile(g_Globals.GetScorePath());
    // The on-screen keyboard is laid out once from the lesson loaded at start; the letter meshes follow.
    if (g_pText3DManager) g_pText3DManager->InitKeyboard();
    if (!sceneLater) BuildLettersAndScene();
    m_ButtonPanel.Init(kMainMenuScreenId);
    g_RunState.nHelpTopic = kHelpMainMenu;
    ResetCamera();
    m_EditBox3.Deactivate();
    if (g_pCloudManager) g_pCloudManager->SetRawMode(0);
    ResetSceneState();
}

void CMainMenuScreen::BuildLettersAndScene() {
    if (g_pMeshFontManager) g_pMeshFontManager->BuildGlyphs();
    g_Globals.BuildListScene();
    ResetSceneState();
}

CMainMenuScreen::~CMainMenuScreen() {
    SaveUserScore();
    g_Globals.SaveLessonAndLists();
}

bool CMainMenuScreen::Enter(int) {
    m_ButtonPanel.Init(kMainMenuScreenId);
    g_RunState.nHelpTopic = kHelpMainMenu;
    ResetCamera();
    if (g_pCloudManager) g_pCloudManager->SetRawMode(0);
    ResetSceneState();
    MainFrame().CreateSelectListDialog();
    return true;
}

void CMainMenuScreen::ResetSceneState() {
    // Edit mode off, every word unfaded with both texts shown, shapes shown, highlights and answer marks
    // cleared: a game leaves its texts hidden and its marks set. The modes go through the mind-map
    // manager, which also lets go of a selection.
    if (!g_pObjectManager) return;
    if (g_pMindMapManager) {
        g_pMindMapManager->SetEditMode(false);
        g_pMindMapManager->ShowShapes(true);
        g_pMindMapManager->ShowSide1Text(true);
        g_pMindMapManager->ShowSide0Text(true);
    } else {
        g_pObjectManager->SetEditMode(false);
        g_pObjectManager->SetDrawShapes(true);
        g_pObjectManager->ShowAllSide1Text(true);
        g_pObjectManager->ShowAllSide0Text(true);
    }
    g_pObjectManager->UnfadeAllWords();
    g_pObjectManager->UnhighlightAll();
    g_pObjectManager->ClearAnswerMarks();
}

bool CMainMenuScreen::Render() {
    // The list's objects are never drawn on this screen.
    if (g_pCameraManager) g_pCameraManager->ApplyTransforms();
    if (g_pLightManager) {
        g_pLightManager->PlaceAtCamera(kMainMenuScreenId);
        g_pLightManager->Apply();
    }
    if (g_pBackgroundManager) g_pBackgroundManager->DrawPicture(kMainMenuBackground);
    PostRender();
    RenderHook();
    m_ButtonPanel.Render();
    return true;
}

bool CMainMenuScreen::Update(ScreenId* next) {
    *next = kMainMenuScreenId;
    m_ButtonPanel.Update();
    if (g_pText3DManager) g_pText3DManager->FrameMove();
    // The clouds, the sky dome and the globes keep moving behind the menu, which draws none of them.
    UpdateMenuScenery();
    return true;
}

bool CMainMenuScreen::SaveUserScore() {
    return SaveScoreBlock(g_Globals.GetScorePath(), static_cast<int64_t>(std::time(nullptr)));
}

bool CMainMenuScreen::LoadUserScore(const char16_t* userName) {
    g_Globals.SetUserName(userName);
    if (!g_Globals.HasSaveFolder()) return false;
    return LoadScoreBlock(g_Globals.GetScorePath());
}
