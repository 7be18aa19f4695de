#include "shell/engine_link.h"

#include "screens/run_state.h"

#include "rlib/camera_manager.h"
#include "rlib/display_device.h"
#include "rlib/input_manager.h"
#include "rlib/timer.h"
#include "sound/audio_manager.h"
#include "sound/speech_manager.h"

// The mind-map manager adds its overrides here as it joins the program, and the sound slots the stop of a
// running voice recording.

void CEngineLink::ClearTarget() {
    if (!g_pDevice) return;
    g_pDevice->Clear(gfx::clear::Target | gfx::clear::ZBuffer | gfx::clear::Stencil, 0x00000000, 1.0f, 0);
    g_pDevice->BeginScene();
}

void CEngineLink::EndScene() {
    if (g_pDevice) g_pDevice->EndScene();
}

void CEngineLink::Present() {
    if (!g_pDevice) return;
    g_pDevice->Present();
    ++m_nPresented;
}

void CEngineLink::TimerFrameUpdate() {
    if (g_pTimer) g_pTimer->FrameUpdate();
}

void CEngineLink::TimerStart() {
    if (g_pTimer) g_pTimer->Start();
}

void CEngineLink::TimerStop() {
    if (g_pTimer) g_pTimer->Stop();
}

float CEngineLink::FrameDelta() const { return g_pTimer ? static_cast<float>(g_pTimer->GetFrameDelta()) : 0.0f; }

void CEngineLink::InputUpdate() {
    if (!g_pInputManager) return;
    // The input manager follows the cursor while the run-time record says so (set once the options are
    // applied, and by the text boxes); without it no click in the view would know where it landed.
    g_pInputManager->SetCursorTracking(g_RunState.bCursorTracking != 0);
    g_pInputManager->Update();
}

void CEngineLink::InputClearEvents() {
    if (g_pInputManager) g_pInputManager->ClearEvents();
}

void CEngineLink::SpeechUpdate() {
    if (g_pSpeechManager) g_pSpeechManager->Update();
}

void CEngineLink::SpeechStop() {
    if (g_pSpeechManager) g_pSpeechManager->Stop();
}

void CEngineLink::AudioFrameMove() {
    if (g_pAudioManager) g_pAudioManager->FrameMove(FrameDelta());
}

void CEngineLink::AudioStopRecordingPlayback() {
    if (g_pAudioManager) g_pAudioManager->StopRecordingPlayback();
}

void CEngineLink::CameraFrameMove() {
    if (g_pCameraManager) g_pCameraManager->FrameMove();
}

void CEngineLink::CameraResetView() {
    if (!g_pCameraManager) return;
    g_pCameraManager->SetPanLimits(1, 0.0f, 0.0f);
    g_pCameraManager->SetSavedX(0.01f);
    g_pCameraManager->RestoreSavedView();
    g_pCameraManager->MoveTo(0.01f);
}

void CEngineLink::CameraSetPanLimits(int mode, float low, float high) {
    if (g_pCameraManager) g_pCameraManager->SetPanLimits(static_cast<uint8_t>(mode), low, high);
}
