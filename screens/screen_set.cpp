// Creating and destroying the eight screens, members of the global state object that live with the screens.
#include "data/globals.h"
#include "screens/edit_mindmap_screen.h"
#include "screens/falling_words_screen.h"
#include "screens/frame_driver.h"
#include "screens/listen_screen.h"
#include "screens/main_menu_screen.h"
#include "screens/pronunciation_screen.h"
#include "screens/recognize_list_screen.h"
#include "screens/sentence_building_screen.h"
#include "screens/spell_words_screen.h"

namespace {

template <typename T>
void DeleteScreen(T*& screen) {
    delete screen;
    screen = nullptr;
}

}  // namespace

void CGlobals::CreateScreens(bool sceneLater) {
    g_pMainMenuScreen = new CMainMenuScreen(sceneLater);
    g_pEditMindmapScreen = new CEditMindmapScreen();
    g_pListenScreen = new CListenScreen();
    g_pRecognizeListScreen = new CRecognizeListScreen();
    g_pFallingWordsScreen = new CFallingWordsScreen();
    g_pSpellWordsScreen = new CSpellWordsScreen();
    g_pSentenceBuildingScreen = new CSentenceBuildingScreen();
    g_pPronunciationScreen = new CPronunciationScreen();
    g_pCurrentScreen = g_pMainMenuScreen;
    RequestSceneRedraw();
    g_pCurrentScreen->Enter(0);
}

void CGlobals::DestroyScreens() {
    // No screen is current any more; nothing may reach a deleted one.
    g_pCurrentScreen = nullptr;
    DeleteScreen(g_pMainMenuScreen);
    DeleteScreen(g_pEditMindmapScreen);
    DeleteScreen(g_pListenScreen);
    DeleteScreen(g_pRecognizeListScreen);
    DeleteScreen(g_pFallingWordsScreen);
    DeleteScreen(g_pSpellWordsScreen);
    DeleteScreen(g_pSentenceBuildingScreen);
    DeleteScreen(g_pPronunciationScreen);
}
