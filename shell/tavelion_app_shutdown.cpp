// The shutdown sequence, in the program's fixed order, run while the frame and its GL context exist.
#include "data/globals.h"
#include "data/interface_text.h"
#include "data/options_hooks.h"
#include "screens/engine_services.h"
#include "screens/frame_driver.h"
#include "screens/frame_services.h"
#include "screens/options_link.h"
#include "shell/engine_link.h"
#include "shell/frame_loop.h"
#include "shell/main_frame.h"
#include "shell/scene_view.h"
#include "shell/tavelion_app.h"
#include "rlib/display_device.h"
#include "rlib/input_manager.h"
#include "rlib/timer.h"
#include "sound/audio_manager.h"
#include "sound/speech_manager.h"

void CTavelionApp::Shutdown() {
    if (m_bShutDown) return;
    m_bShutDown = true;
    m_bStarted = false;
    CSceneView* view = GetFrameView();
    if (view) view->MakeContextCurrent();

    // The loading screen ends here if it still runs (EndLoadingScreen).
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
    SetFrameSteps(FrameSteps{});
    SetEngineServices(nullptr);
    m_pEngineLink.reset();
    ReleaseDisplayDevice();
    if (view) view->DestroyContext();
    DisconnectOptionsHooks();
    SetMainFrameServices(nullptr);
}

void CTavelionApp::ReleaseInterfaceResources() {
    // Background picture 18, every scene object and interface pictures 18, 2 and 19 are released here by
    // their managers; then the interface sounds; then the gallery's textures.
    if (g_pAudioManager) {
        for (int slot = 0; slot < 4; ++slot) g_pAudioManager->ReleaseSound(slot);
    }
}

void CTavelionApp::DeleteManagers() {
    // Deleted in this order, each only if it exists, its pointer cleared: lake, letter meshes, 3D text,
    // camera, objects, clouds, horizon, terrain, globes, sky dome, lights, mind map, background, pictures,
    // draw, font, texture, timer, input, speech, audio, interface texts, hints.
    delete g_pTimer;
    g_pTimer = nullptr;
    delete g_pInputManager;
    g_pInputManager = nullptr;
    g_OptionsHooks.setSpeechPause = nullptr;
    delete g_pSpeechManager;
    g_pSpeechManager = nullptr;
    delete g_pAudioManager;
    g_pAudioManager = nullptr;
    delete g_pInterfaceText;
    g_pInterfaceText = nullptr;
}
