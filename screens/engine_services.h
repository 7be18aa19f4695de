#pragma once

// The per-frame services of the engine and sound folders as the frame driver calls them, in its fixed order.
// The shell implements them on the managers that exist; until one is present its step does nothing.
class CEngineServices {
public:
    virtual ~CEngineServices() = default;

    // Drawing: clear colour, depth and stencil and begin the scene; end it; present the finished frame.
    virtual void ClearTarget() {}
    virtual void EndScene() {}
    virtual void Present() {}

    // Frame timer.
    virtual void TimerFrameUpdate() {}
    virtual void TimerStart() {}
    virtual void TimerStop() {}
    virtual float FrameDelta() const { return 0.0f; }

    // Input manager: per-frame poll, and forgetting this frame's events.
    virtual void InputUpdate() {}
    virtual void InputClearEvents() {}

    // Speech queue and sound slots.
    virtual void SpeechUpdate() {}
    virtual void SpeechStop() {}
    virtual void AudioFrameMove() {}
    virtual void AudioStopRecording() {}
    virtual void AudioStopRecordingPlayback() {}

    // Camera.
    virtual void CameraFrameMove() {}
    // Edge panning off without limits, saved x fraction 0.01, back to the saved view at x fraction 0.01.
    virtual void CameraResetView() {}
    virtual void CameraSetPanLimits(int /*mode*/, float /*low*/, float /*high*/) {}

    // The current list's scene.
    virtual void MindMapStopPlaying() {}
};

CEngineServices& Engine();
void SetEngineServices(CEngineServices* engine);
