#pragma once
// Screen 10: the learner compares his pronunciation of a word with the native one. It steps through the
// words of the current list, shows each word's text in the info field, draws and plays its native
// recording as a waveform, records his voice for up to 5 seconds into a second waveform below it and
// plays that back. The six buttons of the Recording and Playback bar call its commands.
#include <cstdint>

#include "screens/screen.h"
#include "screens/waveform_pair.h"
#include "sound/waveform_cache.h"

class CMindMapManager;

class CPronunciationScreen : public CScreen {
public:
    static constexpr float kRecordingLimitSeconds = 5.0f;
    // Decoding time a frame may give the waveforms of the words Next and Previous step to, while a word is
    // shown; and the time each frame may give the waveform of a word about to be shown that is not decoded
    // yet (the first word, or a neighbour whose decode had not finished), for at most a few frames before
    // the word shows and the rest is decoded at once: no frame stalls on a long recording.
    static constexpr int64_t kNeighbourDecodeMicroseconds = 300;
    static constexpr int64_t kFirstWordDecodeMicroseconds = 1000;
    static constexpr int kLoadWordFrames = 3;
    // Word states.
    static constexpr int kTakeFirstWord = 0;
    static constexpr int kLoadWord = 4;

    CPronunciationScreen();

    bool Update(ScreenId* next) override;
    bool Render() override;
    bool Enter(int unused) override;
    void Reset() override;
    // Still while a word stands shown with its neighbours' waveforms decoded and nothing is recorded.
    bool IsStill() const override;
    uint32_t ExerciseMark() const override { return MarkOf(m_bRunning, m_nState); }
    // The select-screen bar's Pronunciation entry.
    void SelectVariant1() override { SetDefaultMode(); }
    void SetDefaultMode();
    void SetStateThree() { m_nState = 3; }

    // The Recording and Playback bar.
    void PlayNativeWord();
    void NextWord();
    void PreviousWord();
    void StartRecording();
    void StopRecording();
    void PlayRecording();

    int GetWord() const { return m_nWord; }
    int GetShownSound() const { return m_nShownSound; }  // the recording of the word shown
    int GetState() const { return m_nState; }
    bool IsRecording() const { return m_bRecording; }
    float GetRecordedRatio() const { return m_fRecordedRatio; }
    float GetNativeSeconds() const { return m_fNativeSeconds; }
    CWaveformPair& GetPair() { return m_Pair; }
    const CWaveformCache& GetWaveformCache() const { return m_WaveformCache; }

private:
    void UpdateToolbar();
    void UpdateRecordButton(bool on);
    void StepWord();
    void LoadWord(int word);
    // The recording a word is shown and spoken with takes a turn of the voice options (they may alternate
    // voices); the decodes ahead of it ask for the one the next word will get, without taking the turn.
    int WordSound(int word) const;
    int NextWordSound(int word) const;
    // Decodes towards the waveforms of the word shown and of its neighbours in the word cycle.
    void PrefetchNeighbours();
    void PrepareWordDisplay();
    void UpdateRecording();
    void RenderWaveforms();
    void ShowWordText();
    void HideTextsAndShapes();

    int32_t m_nWord = -1;
    int m_nShownSound = -1;
    int32_t m_nState = 1;
    int m_nLoadFrames = 0;  // frames the word about to be shown has waited for its waveform
    // Whether the neighbours' waveforms are decoded, and the updates spent on them for the word shown: a
    // decode that never settles must not keep the frames running.
    bool m_bNeighboursDecoded = false;
    int m_nPrefetchUpdates = 0;
    static constexpr int kPrefetchPatienceUpdates = 120;
    bool m_bHintSide1 = false;
    bool m_bHintSide0 = true;
    bool m_bRecording = false;
    float m_fRecordedRatio = 0.0f;
    float m_fCameraX = 0.0f;
    float m_fNativeSeconds = 0.0f;
    CWaveformPair m_Pair;
    // The mind-map manager's word cycle as built in state 0, and the manager that holds it.
    const int32_t* m_pWordCycle = nullptr;
    const CMindMapManager* m_pWordCycleOwner = nullptr;
    // Kept from one visit of the screen to the next: coming back to a word shows it at once.
    CWaveformCache m_WaveformCache;
};

// The pronunciation screen among the eight, for the commands of its bar; null while the screens do not
// exist (or a test stands another screen in its place).
CPronunciationScreen* PronunciationScreen();
