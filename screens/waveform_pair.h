#pragma once
// The two waveforms of the pronunciation screen: the native recording of the word and, below it on the
// same time scale, the learner's take. The pair owns both (the object manager never sees them), lays them
// out, and turns the mouse into selections and playing.
#include <cstdint>

#include "data/record_types.h"
#include "mindmap/waveform_object.h"
#include "screens/screen_types.h"

class CWaveformCache;

class CWaveformPair {
public:
    static constexpr int kNative = 0;
    static constexpr int kRecorded = 1;

    CWaveformPair() = default;
    ~CWaveformPair() { DeleteWaveforms(); }
    CWaveformPair(const CWaveformPair&) = delete;
    CWaveformPair& operator=(const CWaveformPair&) = delete;

    void Create();
    void Reset(ScreenId screen);
    void DeleteWaveforms();
    void Enable() { m_bEnabled = true; }
    void Disable() { m_bEnabled = false; }
    bool IsEnabled() const { return m_bEnabled; }

    bool LoadNativeWord(int sound) { return LoadWaveform(kNative, sound); }
    // The waveform decoded from the sound's range; false (and nothing drawn) when it cannot be decoded.
    // The magnitudes come from `cache` when one is given (decoded there now only when it lacks them).
    bool LoadWaveform(int i, int sound, CWaveformCache* cache = nullptr);
    void PlayNative();
    void PlayRecording();
    // Once a frame while a word is shown: the bars rebuilt (the recorded ones at `recordedWidth`), then
    // selecting by dragging and playing by clicking.
    void HandleInput(float recordedWidth);
    bool WasNativeClicked() const { return m_bNativeClicked; }
    bool WasRecordingClicked() const { return m_bRecordingClicked; }

    CWaveformData* GetWaveformData(int i);
    CWaveformObject* GetWaveform(int i) const { return i == 0 || i == 1 ? m_pWaveform[i] : nullptr; }
    void ResetWaveform(int i);
    void ResetRecording() { ResetWaveform(kRecorded); }
    // Where the take is drawn while it is recorded and after: below the native waveform at the camera.
    void LayoutRecording();
    void SetRecordingSource();
    // The native waveform's bar step, handed to the take's waveform when a recording starts.
    float GetStep() const;
    void MatchRecordingScale();

    void SetWaveformPosition(int i, float x, float y, float z);
    void SetWaveformFollowCamera(int i, bool on, float offset);
    void SetWaveformAmplitude(int i, float amplitude);
    void Render(float cameraX);
    void RenderWaveforms();

private:
    // The leading fields of a list row, which is all a scene object keeps its place in.
    struct PairRow {
        Float3 position{};
        Float3 alternatePosition{};
        Float3 scale{1, 1, 1};
        uint8_t bUsed = 1;
        ArgbColour colour[2] = {0xFFFFFFFF, 0xFFFFFFFF};
    };

    CWaveformObject* m_pWaveform[2] = {nullptr, nullptr};
    ScreenId m_nScreenId = 0;
    bool m_bNativeClicked = false;
    bool m_bRecordingClicked = false;
    bool m_bEnabled = false;
    PairRow m_Rows[2];
};
