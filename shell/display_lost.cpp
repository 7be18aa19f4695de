// The learner's work when the display goes away under the program.
#include "data/globals.h"
#include "screens/frame_driver.h"
#include "screens/main_menu_screen.h"
#include "shell/tavelion_app.h"

void CTavelionApp::SaveLearnersWork() {
    if (m_bShutDown) return;
    m_bShutDown = true;
    m_bStarted = false;
    if (m_bOptionsStepReached) g_Globals.SaveOptions();
    // What the main menu screen saves when the shutdown deletes it.
    if (m_bScreensCreated && g_pMainMenuScreen) {
        g_pMainMenuScreen->SaveUserScore();
        g_Globals.SaveLessonAndLists();
    }
}
