// The shutdown sequence, in the program's fixed order, run while the frame and its GL context exist.
#include "data/globals.h"
#include <cstdio>

#include <wx/msgdlg.h>
#include <wx/generic/msgdlgg.h>

#include "data/interface_text.h"
#include "data/learner_files.h"
#include "screens/frame_driver.h"
#include "screens/frame_services.h"
#include "screens/hint_manager.h"
#include "shell/frame_loop.h"
#include "shell/main_frame.h"
#include "shell/scene_view.h"
#include "shell/context_help.h"
#include "shell/tavelion_app.h"
#include "rlib/background_manager.h"
#include "rlib/camera_manager.h"
#include "rlib/font_manager.h"
#include "rlib/display_device.h"
#include "rlib/draw_manager.h"
#include "rlib/light_manager.h"
#include "rlib/mesh_font_manager.h"
#include "mindmap/mind_map_manager.h"
#include "mindmap/object_manager.h"
#include "rlib/picture_manager.h"
#include "mindmap/text3d_manager.h"
#include "rlib/scenery/cloud_manager.h"
#include "rlib/scenery/globe_manager.h"
#include "rlib/scenery/horizon_manager.h"
#include "rlib/scenery/lake_manager.h"
#include "rlib/scenery/skydome_manager.h"
#include "rlib/scenery/terrain_manager.h"
#include "rlib/texture_manager.h"
#include "rlib/input_manager.h"
#include "rlib/timer.h"
#include "sound/audio_manager.h"
#include "sound/speech_manager.h"

void CTavelionApp::Shutdown() {
    if (m_bShutDown) return;
    m_bShutDown = true;
    m_bStarted = false;
    // The help window is a frame of its own: it goes with the program.
    CloseHelpBook();
    CSceneView* view = GetFrameView();
    if (view) view->MakeContextCurrent();

    if (g_Globals.IsLoadingScreenOn()) g_Globals.EndLoadingScreen();
    // What start-up left for later is made first, so that the saves find the scene they always find.
    FinishStartup();
    ReleaseInterfaceResources();
    // Also after a missing or invalid file gave the defaults; never after a start that ended before.
    if (m_bOptionsStepReached) g_Globals.SaveOptions();
    if (m_bScreensCreated) {
        g_Globals.DestroyScreens();
        m_bScreensCreated = false;
    }
    DeleteManagers();

    // The device goes last, while its context is still current: no frame may run on it afterwards.
    SetFrameView(nullptr);
    ReleaseDisplayDevice();
    if (view) view->DestroyContext();
    DisconnectFrameServices();
    ReportFailedSaves();
}

int CTavelionApp::OnRun() {
    const int status = wxApp::OnRun();
    // A loop that ended without the frame's close still saves, and the status says whether it could.
    Shutdown();
    return m_nExitStatus != 0 ? m_nExitStatus : status;
}

void CTavelionApp::ReportFailedSaves() {
    if (g_LearnerFiles.FailedSaves().empty()) return;
    m_nExitStatus = 1;
    std::fprintf(stderr, "tavelion: these files could not be saved:\n%s",
                 CLearnerFiles::Describe(g_LearnerFiles.FailedSaves()).c_str());
}

void CTavelionApp::ShowFailedSaves() {
    if (g_LearnerFiles.FailedSaves().empty() || !m_pFrame) return;
    // The scene has no device any more: the window goes first, the message stands alone.
    m_pFrame->Hide();
    const std::string text = "These files of yours could not be saved:\n\n" +
                             CLearnerFiles::Describe(g_LearnerFiles.FailedSaves());
    wxGenericMessageDialog dialog(nullptr, wxString::FromUTF8(text), "Tavelion", wxOK | wxICON_WARNING);
    dialog.ShowModal();
}

void CTavelionApp::ReleaseInterfaceResources() {
    if (g_pBackgroundManager) g_pBackgroundManager->ReleasePicture(18);
    if (g_pObjectManager) g_pObjectManager->DeleteAll();
    if (g_pPictureManager) {
        for (int slot : {18, 2, 19}) g_pPictureManager->FreePicture(slot);
    }
    if (g_pAudioManager) {
        for (int slot = 0; slot < 4; ++slot) g_pAudioManager->ReleaseSound(slot);
    }
    g_Globals.FreeGallery();
}

void CTavelionApp::DeleteManagers() {
    // Each only if it exists, its pointer cleared, in the fixed deletion order.
    m_engine.Destroy();
}
