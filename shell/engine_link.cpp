#include "shell/engine_link.h"

#include <GL/gl.h>

#include "shell/scene_view.h"
#include "sound/audio_manager.h"
#include "sound/speech_manager.h"

// The display device takes over clearing and presenting (through its off-screen frame buffer) once it is
// part of the program; until then the view's context is cleared and swapped directly. The frame timer,
// input manager, camera and mind-map manager add their overrides here, and the sound slots the stop of a
// running voice recording.

void CEngineLink::ClearTarget() {
    const wxSize size = m_pView->ClientSize();
    glViewport(0, 0, size.x, size.y);
    glDepthMask(GL_TRUE);
    glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
    glClearDepth(1.0);
    glClearStencil(0);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
}

void CEngineLink::Present() {
    m_pView->Present();
    ++m_nPresented;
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
