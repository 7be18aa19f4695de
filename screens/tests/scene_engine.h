#pragma once
// The frame driver's per-frame services on the managers a test or benchmark set up itself, as the
// program's engine link runs them. Every manager it calls must exist.
#include "mindmap/mind_map_manager.h"
#include "rlib/camera_manager.h"
#include "rlib/display_device.h"
#include "rlib/input_manager.h"
#include "rlib/timer.h"
#include "screens/engine_services.h"
#include "sound/audio_manager.h"
#include "sound/speech_manager.h"

namespace game_test {

// The per-frame services on the test's managers, as the program's engine link runs them.
class SceneEngine : public CEngineServices {
public:
    void ClearTarget() override {
        g_pDevice->Clear(gfx::clear::Target | gfx::clear::ZBuffer, 0xFF406080, 1.0f, 0);
        g_pDevice->BeginScene();
    }
    void EndScene() override { g_pDevice->EndScene(); }
    void Present() override { g_pDevice->Present(); }
    void TimerFrameUpdate() override { g_pTimer->FrameUpdate(); }
    void TimerStart() override { g_pTimer->Start(); }
    float FrameDelta() const override { return static_cast<float>(g_pTimer->GetFrameDelta()); }
    void InputUpdate() override { g_pInputManager->Update(); }
    void InputClearEvents() override { g_pInputManager->ClearEvents(); }
    void SpeechUpdate() override { g_pSpeechManager->Update(); }
    void SpeechStop() override { g_pSpeechManager->Stop(); }
    void AudioFrameMove() override {
        if (g_pAudioManager) g_pAudioManager->FrameMove(FrameDelta());
    }
    void CameraFrameMove() override { g_pCameraManager->FrameMove(); }
    void CameraResetView() override {
        g_pCameraManager->SetPanLimits(1, 0.0f, 0.0f);
        g_pCameraManager->SetSavedX(0.01f);
        g_pCameraManager->RestoreSavedView();
        g_pCameraManager->MoveTo(0.01f);
    }
    void CameraSetPanLimits(int mode, float low, float high) override {
        g_pCameraManager->SetPanLimits(static_cast<uint8_t>(mode), low, high);
    }
    void MindMapStopPlaying() override { g_pMindMapManager->StopPlaying(); }
};

}  // namespace game_test
