/*
 * Runs the screen on which the words of the current list are played in turn or one by one at a
 * click. Enter sets up the mind map, scenery, camera and buttons; after that Update turns the
 * start and stop requests left in the shared run state into calls on the mind-map manager, and
 * Render draws the scenery and then the objects. The managers may be null, and their steps are
 * then skipped.
 */
#include "screens/scene_scenery.h"
#include "screens/listen_screen.h"

#include "mindmap/mind_map_manager.h"
#include "mindmap/object_manager.h"
#include "mindmap/text3d_manager.h"
#include "screens/frame_services.h"
#include "screens/run_state.h"
#include "screens/scene_lights.h"

namespace {

constexpr char16_t kListenHint[] = u"Press start to hear all words spoken in turn. Click on any word to hear it.";

}  // namespace

bool CListenScreen::Enter(int) {
    if (g_pMindMapManager) {
        CMindMapManager& map = *g_pMindMapManager;
        map.SetEditMode(false);
        map.ShowShapes(true);
        map.EnableClickToPlay(true);
        map.EnablePlayAll(true);
        map.ShowSide1Text(true);
        map.ShowSide0Text(true);
    }
    if (g_pObjectManager) {
        g_pObjectManager->UnhighlightAll();
        g_pObjectManager->ClearAnswerMarks();
    }
    if (g_pText3DManager) g_pText3DManager->EnableKeyboard(false);
    g_RunState.nHelpTopic = kHelpListen;
    EnterSceneScenery(kListenScreenId);
    ResetCamera();
    MainFrame().SetButtonFlag(kButtonStartTest, true);
    MainFrame().SetButtonFlag(kButtonStopTest, false);
    // Has the last word on the Start button: with an empty list or no mind-map manager it goes off
    // again.
    UpdateStartButton();
    ShowHint(kListenHint);
    return true;
}

void CListenScreen::UpdateStartButton() {
    const bool words = g_pMindMapManager && g_pMindMapManager->GetListWordCount() != 0;
    MainFrame().SetButtonFlag(kButtonStartTest, words);
    MainFrame().SetButtonFlag(kButtonStopTest, false);
}

bool CListenScreen::Update(ScreenId* next) {
    *next = kListenScreenId;
    CMindMapManager* map = g_pMindMapManager;
    if (g_RunState.bStartTestRequest != 0) {
        // Cleared as it is taken, so one request starts one run and not a new one in every frame.
        g_RunState.bStartTestRequest = 0;
        MainFrame().SetButtonFlag(kButtonStartTest, false);
        MainFrame().SetButtonFlag(kButtonStopTest, true);
        NoteListenStarted();
        if (map) {
            // Single words cannot be clicked during the run; the stop branch allows it again.
            map->EnableClickToPlay(false);
            map->PlayAllInTurn();
        }
    }
    // Handled after the start request, so when both are pending in one frame the run is started
    // and stopped at once.
    if (g_RunState.bStopTestRequest != 0) {
        ShowHint(kListenHint);
        g_RunState.bStopTestRequest = 0;
        MainFrame().SetButtonFlag(kButtonStartTest, true);
        MainFrame().SetButtonFlag(kButtonStopTest, false);
        NoteStopPressed();
        if (map) {
            map->StopPlaying();
            map->EnableClickToPlay(true);
        }
    }
    // Runs after both requests, so the map is updated with a start or stop from this same frame.
    if (map && map->Update(kListenScreenId)) NoteWordClicked();
    UpdateSceneScenery(kListenScreenId);
    return true;
}

bool CListenScreen::Render() {
    ApplyCameraAndLights(kListenScreenId);
    RenderSceneScenery(kListenScreenId);
    if (g_pObjectManager) g_pObjectManager->Render();
    PostRender();
    PostRender2();
    return true;
}
