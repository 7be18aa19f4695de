#include "screens/engine_link.h"

#include "rlib/display_device.h"
#include "rlib/timer.h"
#include "sound/audio_manager.h"
#include "sound/speech_manager.h"

namespace {

long g_nPresented = 0;

void ClearTarget() {
    if (!g_pDevice) return;
    g_pDevice->Clear(gfx::clear::Target | gfx::clear::ZBuffer | gfx::clear::Stencil, 0x00000000, 1.0f, 0);
    g_pDevice->BeginScene();
}

void EndScene() {
    if (g_pDevice) g_pDevice->EndScene();
}

void Present() {
    if (!g_pDevice) return;
    g_pDevice->Present();
    ++g_nPresented;
}

void SpeechUpdate() {
    if (g_pSpeechManager) g_pSpeechManager->Update();
}

void SpeechStop() {
    if (g_pSpeechManager) g_pSpeechManager->Stop();
}

void AudioFrameMove() {
    if (g_pAudioManager) g_pAudioManager->FrameMove(FrameDeltaSeconds());
}

void AudioStopRecording() {
    if (g_pAudioManager) g_pAudioManager->StopRecording();
}

void AudioStopRecordingPlayback() {
    if (g_pAudioManager) g_pAudioManager->StopRecordingPlayback();
}

}  // namespace

EngineServices ManagerEngineServices() {
    EngineServices services{};
    services.ClearTarget = &ClearTarget;
    services.EndScene = &EndScene;
    services.Present = &Present;
    services.SpeechUpdate = &SpeechUpdate;
    services.SpeechStop = &SpeechStop;
    services.AudioFrameMove = &AudioFrameMove;
    services.AudioStopRecording = &AudioStopRecording;
    services.AudioStopRecordingPlayback = &AudioStopRecordingPlayback;
    return services;
}

long PresentedFrames() { return g_nPresented; }
