#pragma once
#include "screens/engine_services.h"

// The per-frame services on the managers the program has. Each method is the one place its manager is
// called from the frame driver; a manager that is not part of the program yet leaves its step empty.
class CEngineLink : public CEngineServices {
public:
    CEngineLink() = default;

    void ClearTarget() override;
    void EndScene() override;
    void Present() override;
    void TimerFrameUpdate() override;
    void TimerStart() override;
    void TimerStop() override;
    float FrameDelta() const override;
    void InputUpdate() override;
    void InputClearEvents() override;
    void CameraFrameMove() override;
    void CameraResetView() override;
    void CameraSetPanLimits(int mode, float low, float high) override;
    void SpeechUpdate() override;
    void SpeechStop() override;
    void AudioFrameMove() override;
    void AudioStopRecordingPlayback() override;
    void MindMapStopPlaying() override;
    long PresentedFrames() const { return m_nPresented; }

private:
    long m_nPresented = 0;
};
