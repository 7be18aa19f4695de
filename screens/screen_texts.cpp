// The screens' text helpers and their tip sequencers: what a screen draws over its scene besides objects.
#include "data/screen_settings.h"
#include "rlib/input_manager.h"
#include "screens/hint_manager.h"
#include "screens/screen.h"
#include "screens/screen_canvas.h"
#include "sound/audio_manager.h"

namespace {

constexpr uint32_t kOpaqueGreen = 0xFF00FF00;
constexpr int kLastEditorTipStep = 5;
constexpr int kDragTipStep = 1;

}  // namespace

// Looked up on every use, so SetCanvas takes effect at the next drawing call, and passing null
// returns to the device canvas.
ScreenCanvas& CScreen::Canvas() const { return m_pCanvas ? *m_pCanvas : DeviceCanvas(); }

// An id outside the settings rows gives colour 0 instead of reading past the table.
uint32_t CScreen::RowColour(int column) const {
    if (m_nId < 0 || m_nId >= kScreenSettingRows) return 0;
    return g_ScreenSettings.colours[m_nId][column];
}

void CScreen::DrawSettingsText(float x, float y, const char16_t* text, float xScale, float yScale) {
    ScreenCanvas& canvas = Canvas();
    canvas.SetScale(0, xScale, yScale);
    canvas.SetTextColour(RowColour(0));
    canvas.DrawText(0, x, y, text, nullptr);
    // The scale belongs to the font slot and outlasts this call, so it is put back for whoever
    // draws next in slot 0.
    canvas.SetScale(0, 1.0f, 1.0f);
}

void CScreen::DrawGreenText(float x, float y, const char16_t* text) {
    ScreenCanvas& canvas = Canvas();
    canvas.SetScale(0, 1.0f, 1.0f);
    canvas.SetTextColour(kOpaqueGreen);
    canvas.DrawText(0, x, y, text, nullptr);
}

void CScreen::DrawCentredText(int slot, float y, const char16_t* text) {
    ScreenCanvas& canvas = Canvas();
    float width = 0, height = 0;
    // Measures at whatever scale the slot has now; this method does not set one.
    canvas.MeasureText(slot, text, &width, &height);
    canvas.SetTextColour(RowColour(1));
    // Equal margins on both sides: a width of 0.4 starts the text at 0.3.
    canvas.DrawText(slot, (1.0f - width) / 2.0f, y, text, nullptr);
}

void CScreen::DrawCentredShadowText(float y, const char16_t* text, float scale) {
    Canvas().SetTextColour(RowColour(0));
    // The plain form sets no text colour, so the one set just before stays in force.
    DrawCentredShadowTextPlain(y, text, scale);
}

// Draws in the text colour already set on the canvas; callers choose it first. Scale and shadow
// are both put back at the end.
void CScreen::DrawCentredShadowTextPlain(float y, const char16_t* text, float scale) {
    ScreenCanvas& canvas = Canvas();
    canvas.SetScale(0, scale, scale);
    // The measuring pass goes without the shadow; only the drawing pass casts one.
    canvas.SetShadow(false);
    float width = 0, height = 0;
    // Measured after the scale is set, so the centring fits the enlarged text.
    canvas.MeasureText(0, text, &width, &height);
    canvas.SetShadow(true);
    canvas.DrawText(0, (1.0f - width) / 2.0f, y, text, nullptr);
    canvas.SetShadow(false);
    canvas.SetScale(0, 1.0f, 1.0f);
}

void CScreen::UpdateSentenceTips() {
    if (!g_pHintManager) return;
    if (m_bRunning != 0 && m_bTips[kTipWordClicked] == 0) g_pHintManager->ShowSentenceHint(m_nId);
}

void CScreen::UpdatePronunciationTips() {
    // Without an audio manager capture counts as unavailable, which leaves out the record and
    // listen hints.
    UpdatePronunciationTips(g_pAudioManager && g_pAudioManager->IsCaptureAvailable());
}

// The first matching case wins, so the order is the lesson's order. With Start pressed, the
// waveform clicked and no capture device, no case matches and no hint appears. With a device, the
// record hint comes next, then the listen hint once a recording was made.
void CScreen::UpdatePronunciationTips(bool captureAvailable) {
    if (!g_pHintManager) return;
    CHintManager& hints = *g_pHintManager;
    if (m_bTips[kTipRecording] != 0 && m_bRunning != 0)
        hints.ShowStopHint(m_nId);
    else if (m_bTips[kTipStartPressed] == 0 && m_bRunning == 0)
        hints.ShowPronounceStartHint(m_nId);
    else if (m_bTips[kTipWaveformClicked] == 0)
        hints.ShowWaveformHint(m_nId);
    else if (captureAvailable && m_bTips[kTipRecorded] == 0)
        hints.ShowRecordHint(m_nId);
    else if (captureAvailable && m_bTips[kTipRecordingPlayed] == 0)
        hints.ShowListenHint(m_nId);
}

void CScreen::UpdateEditorTips() {
    // A missing input manager reads as no shift and no release, so the current step's hint stays.
    const bool shift = g_pInputManager && g_pInputManager->IsShiftHeld();
    const bool released = g_pInputManager && g_pInputManager->HasLeftButtonUp();
    UpdateEditorTips(shift, released);
}

void CScreen::UpdateEditorTips(bool shiftHeld, bool leftReleased) {
    if (!g_pHintManager) return;
    CHintManager& hints = *g_pHintManager;
    // Holding shift replaces the step's hint for the moment; returning here leaves m_nTipStep
    // alone.
    if (shiftHeld) {
        hints.ShowDragShapesHint(m_nId);
        return;
    }
    // Any kind of selection counts as having dragged.
    const bool dragged =
        m_bTips[kTipTextSelected] != 0 || m_bTips[kTipShapeSelected] != 0 || m_bTips[kTipOtherSelected] != 0;
    switch (m_nTipStep) {
        case 0: hints.ShowSelectWordHint(m_nId); break;
        case kDragTipStep:
            if (m_bTips[kTipOtherSelected] != 0)
                hints.ShowDragPictureHint(m_nId);
            else
                hints.ShowDragTextHint(m_nId);
            break;
        case 2: hints.ShowTestListHint(m_nId); break;
        case 3: hints.ShowTextButtonHint(m_nId); break;
        case 4: hints.ShowAddShapesHint(m_nId); break;
        default: hints.ShowDeleteHint(m_nId); break;
    }
    // Each left release moves on one step. At step 1 a release with nothing selected stays at 1,
    // while one with a text selected goes to 2.
    if (!leftReleased) return;
    // The drag hints stay until the learner has dragged something once.
    if (m_nTipStep == kDragTipStep && !dragged) return;
    // After step 5, the delete hint, the round starts again at 0.
    m_nTipStep = m_nTipStep >= kLastEditorTipStep ? 0 : m_nTipStep + 1;
}
