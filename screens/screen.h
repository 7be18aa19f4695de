#pragma once
#include <cstdint>

#include "screens/screen_types.h"

class ScreenCanvas;

constexpr int kTipFlagCount = 21;

// The tip-progress flags the screens record as the learner takes his first steps.
enum TipFlag : int {
    kTipStartPressed = 0,
    kTipStopPressed,
    kTipWordClicked,
    kTipListenStarted,
    kTipRecordingPlayed,
    kTipWaveformClicked,
    kTipRecording,
    kTipTextSelected,
    kTipShapeSelected,
    kTipOtherSelected,
    kTipRecorded,  // a recording was made once; the pronunciation tips move on to Listen after it
};

// One of the eight screens of the scene view; exactly one is current. The frame driver calls Update and
// Render every frame and Enter when the screen becomes current.
class CScreen {
public:
    CScreen() = default;
    virtual ~CScreen() = default;
    CScreen(const CScreen&) = delete;
    CScreen& operator=(const CScreen&) = delete;

    // Stores into *next the id of the screen that should be current after this frame.
    virtual bool Update(ScreenId* next) = 0;
    virtual bool Render() = 0;
    virtual bool Enter(int unused) = 0;
    virtual void Reset() {}
    // Whether the screen shows a still picture: nothing it draws changes from frame to frame without
    // input, a redraw asked for (see RequestSceneRedraw) or one of its own timers coming due
    // (SecondsToOwnChange). The driver then draws nothing and sleeps; a screen with anything moving says
    // false, as every screen does by default.
    virtual bool IsStill() const { return false; }
    // While still: the seconds of frame time until one of its timers changes what it shows (an answer shown
    // for its delay, the hint's blink, a cursor's blink), or a negative value when no timer runs.
    virtual float SecondsToOwnChange() const { return -1.0f; }
    // A value that changes with the step the screen's exercise has reached (running, the answer loop's
    // state): a step taken on what the last drawn frame did (a word dropped in the draw) changes the picture.
    virtual uint32_t ExerciseMark() const { return m_bRunning; }
    virtual void SelectVariant1() {}
    virtual void SelectVariant2() {}
    virtual void SelectVariant3() {}
    virtual void SelectVariant4() {}

    ScreenId GetId() const { return m_nId; }

    void ResetCamera();
    void ShowCorrectAnswer();
    void ShowIncorrectAnswer();
    void ShowHint(const char16_t* text);
    void ResetTimers();
    void UpdateBlink();
    bool IsHintVisible();
    // The seconds until UpdateBlink next turns the hint's phase while the hint still blinks, else negative.
    float SecondsToBlink() const;
    // The earlier of two such times, a negative one standing for none.
    static float EarlierChange(float a, float b) { return a < 0 ? b : b < 0 ? a : (a < b ? a : b); }
    void PostRender() {}
    void PostRender2() {}
    void PostRender3() {}

    // Texts over the scene in the colours of this screen's settings row.
    void DrawSettingsText(float x, float y, const char16_t* text, float xScale, float yScale);
    void DrawGreenText(float x, float y, const char16_t* text);
    void DrawCentredText(int slot, float y, const char16_t* text);
    void DrawCentredShadowText(float y, const char16_t* text, float scale);
    void DrawCentredShadowTextPlain(float y, const char16_t* text, float scale);
    // The canvas the texts and hints go to; the program's managers unless a test gives its own.
    void SetCanvas(ScreenCanvas* canvas) { m_pCanvas = canvas; }

    // Tip sequencers: each draws the one instruction hint that fits what the learner has done so far.
    // The forms without arguments read the shift key, the left-button release and the capture device.
    void UpdateSentenceTips();
    void UpdatePronunciationTips();
    void UpdatePronunciationTips(bool captureAvailable);
    void UpdateEditorTips();
    void UpdateEditorTips(bool shiftHeld, bool leftReleased);
    int GetTipStep() const { return m_nTipStep; }

    void NoteStartPressed() { m_bTips[kTipStartPressed] = 1; }
    void NoteStopPressed() { m_bTips[kTipStopPressed] = 1; }
    void NoteWordClicked() { m_bTips[kTipWordClicked] = 1; }
    void NoteListenStarted() { m_bTips[kTipListenStarted] = 1; }
    void NoteRecordingPlayed() { m_bTips[kTipRecordingPlayed] = 1; }
    void NoteWaveformClicked() { m_bTips[kTipWaveformClicked] = 1; }
    void SetRecordingFlag(bool on) {
        m_bTips[kTipRecording] = on ? 1 : 0;
        if (on) m_bTips[kTipRecorded] = 1;
    }
    void NoteTextSelected(bool on) { m_bTips[kTipTextSelected] = on ? 1 : 0; }
    void NoteShapeSelected(bool on) { m_bTips[kTipShapeSelected] = on ? 1 : 0; }
    void NoteOtherSelected(bool on) { m_bTips[kTipOtherSelected] = on ? 1 : 0; }
    bool GetTipFlag(TipFlag flag) const { return m_bTips[flag] != 0; }
    void ClearTipFlags();
    void ResetTips();

    // Blink state, read by the game screens and their tests.
    float GetRunningTime() const { return m_fRunningTime; }
    bool GetBlinkPhase() const { return m_bBlinkPhase != 0; }
    bool IsRunning() const { return m_bRunning != 0; }
    void SetRunning(bool running) { m_bRunning = running ? 1 : 0; }

protected:
    // The answer loop's states that wait (for the answer, or for a shown answer's delay to pass); start
    // and ask-again move on in the update that finds them.
    static bool WaitsInState(GameState state) { return state != kGameStart && state != kGameAskAgain; }
    // While an answer is shown, the seconds of its delay still to run; else negative.
    static float SecondsOfAnswerLeft(GameState state, float timer, float rightDelay, float wrongDelay);
    static uint32_t MarkOf(uint8_t running, int32_t state) {
        return (static_cast<uint32_t>(state) << 8) | running;
    }

    // The toolbar's Start and Stop in the games. TakeStartRequest is false when Start was not pressed;
    // otherwise it takes the request, stops the mind map's playing when asked, swaps the buttons, notes
    // the press for the tips and sets the game running. TakeStopRequest is false when Stop was not
    // pressed; otherwise it takes the request, stops the game and the mind map's playing, notes the
    // press and resets the screen.
    bool TakeStartRequest(bool stopPlaying);
    bool TakeStopRequest();

    ScreenId m_nId = 0;
    float m_fBlinkAccumulator = 0.0f;
    float m_fRunningTime = 0.0f;
    uint8_t m_bSilent = 0;
    uint8_t m_bRunning = 0;
    uint8_t m_bBlinkPhase = 1;
    uint8_t m_bTips[kTipFlagCount] = {};
    int32_t m_nTipStep = 0;
    ScreenCanvas* m_pCanvas = nullptr;

private:
    ScreenCanvas& Canvas() const;
    uint32_t RowColour(int column) const;
};

// A screen whose own behaviour is not built yet: it draws nothing and always stays itself.
class CPendingScreen : public CScreen {
public:
    explicit CPendingScreen(ScreenId id) { m_nId = id; }
    bool Update(ScreenId* next) override;
    bool Render() override { return true; }
    bool Enter(int) override { return true; }
};
