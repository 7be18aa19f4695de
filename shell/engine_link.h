#pragma once
#include "screens/engine_services.h"

class CSceneView;

// The per-frame services on the managers the program has. Each method is the one place its manager is
// called from the frame driver; a manager that is not part of the program yet leaves its step empty.
class CEngineLink : public CEngineServices {
public:
    explicit CEngineLink(CSceneView* view) : m_pView(view) {}

    void ClearTarget() override;
    void Present() override;
    void SpeechUpdate() override;
    void SpeechStop() override;
    void AudioFrameMove() override;
    void AudioStopRecordingPlayback() override;
    long PresentedFrames() const { return m_nPresented; }

private:
    CSceneView* m_pView;
    long m_nPresented = 0;
};
