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
struct SceneEngine {
    static void ClearTarget() {
        g_pDevice->Clear(gfx::clear::Target | gfx::clear::ZBuffer, 0xFF406080, 1.0f, 0);
        g_pDevice->BeginScene();
    }
    static void EndScene() { g_pDevice->EndScene(); }
    static void Present() { g_pDevice->Present(); }
    static void TimerFrameUpdate() { g_pTimer->FrameUpdate(); }
    static void TimerStart() { g_pTimer->Start(); }
    static void TimerStop() { g_pTimer->Stop(); }
    static float FrameDelta() { return static_cast<float>(g_pTimer->GetFrameDelta()); }
    static void InputUpdate() { g_pInputManager->Update(); }
    static void InputClearEvents() { g_pInputManager->ClearEvents(); }
    static void SpeechUpdate() { g_pSpeechManager->Update(); }
    static void SpeechStop() { g_pSpeechManager->Stop(); }
    static void AudioFrameMove() {
        if (g_pAudioManager) g_pAudioManager->FrameMove(FrameDelta());
    }
    static void AudioStopRecording() {}
    static void AudioStopRecordingPlayback() {}
    static void CameraFrameMove() { g_pCameraManager->FrameMove(); }
    static void CameraResetView() {
        g_pCameraManager->SetPanLimits(1, 0.0f, 0.0f);
        g_pCameraManager->BackToSavedView(0.01f);
    }
    static void CameraSetPanLimits(int mode, float low, float high) {
        g_pCameraManager->SetPanLimits(static_cast<uint8_t>(mode), low, high);
    }
    static void MindMapStopPlaying() { g_pMindMapManager->StopPlaying(); }

    // The whole table, to hand over with ConnectEngineServices.
    static EngineServices Table() {
        EngineServices s{};
        s.ClearTarget = &ClearTarget;
        s.EndScene = &EndScene;
        s.Present = &Present;
        s.TimerFrameUpdate = &TimerFrameUpdate;
        s.TimerStart = &TimerStart;
        s.TimerStop = &TimerStop;
        s.FrameDelta = &FrameDelta;
        s.InputUpdate = &InputUpdate;
        s.InputClearEvents = &InputClearEvents;
        s.SpeechUpdate = &SpeechUpdate;
        s.SpeechStop = &SpeechStop;
        s.AudioFrameMove = &AudioFrameMove;
        s.AudioStopRecording = &AudioStopRecording;
        s.AudioStopRecordingPlayback = &AudioStopRecordingPlayback;
        s.CameraFrameMove = &CameraFrameMove;
        s.CameraResetView = &CameraResetView;
        s.CameraSetPanLimits = &CameraSetPanLimits;
        s.MindMapStopPlaying = &MindMapStopPlaying;
        return s;
    }
};

}  // namespace game_test
