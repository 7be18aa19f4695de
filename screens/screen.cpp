/*
 * Holds what the screens share: camera reset, verdict and hint texts, the blink clock of the hint,
 * and the taking of start and stop requests. Commands set the requests in g_RunState; a screen's
 * update takes them here, which switches m_bRunning, and the blink clock advances only while that
 * is set.
 */
#include "screens/screen.h"

#include <cstring>

#include "data/interface_text.h"
#include "data/options_data.h"
#include "mindmap/mind_map_manager.h"
#include "rlib/camera_manager.h"
#include "rlib/timer.h"
#include "screens/frame_services.h"
#include "screens/run_state.h"

namespace {

// Interface label 21 or 22, or its English default while the interface text table does not exist.
const char16_t* AnswerLabel(int label, const char16_t* fallback) {
    return g_pInterfaceText ? g_pInterfaceText->GetLabel(label) : fallback;
}

constexpr float kBlinkHalfPeriod = 0.5f;
// Compared with m_fRunningTime, which grows in steps of 0.5: after six phase turns it is 3.0, not
// yet past the limit, and the seventh makes it 3.5 and ends the blinking.
constexpr float kBlinkDuration = 3.0f;

}  // namespace

// Edge panning off without limits, and back to the saved view at x fraction 0.01.
void CScreen::ResetCamera() {
    if (!g_pCameraManager) return;
    g_pCameraManager->SetPanLimits(1, 0.0f, 0.0f);
    g_pCameraManager->BackToSavedView(0.01f);
}

void CScreen::ShowCorrectAnswer() {
    MainFrame().SetInfoField(AnswerLabel(kLabelCorrectAnswer, u"Correct Answer"), kFieldGreen);
}

void CScreen::ShowIncorrectAnswer() {
    MainFrame().SetInfoField(AnswerLabel(kLabelIncorrectAnswer, u"Incorrect Answer"), kFieldRed);
}

void CScreen::ShowHint(const char16_t* text) {
    if (g_OptionsData.bHints != 0) MainFrame().SetStatusText(text);
}

void CScreen::ResetTimers() {
    m_fBlinkAccumulator = 0.0f;
    m_fRunningTime = 0.0f;
    m_bBlinkPhase = 1;
}

void CScreen::UpdateBlink() {
    if (m_bRunning == 0) return;
    m_fBlinkAccumulator += FrameDeltaSeconds();
    if (m_fBlinkAccumulator > kBlinkHalfPeriod) {
        // The surplus is dropped, so even a long frame turns the phase only once.
        m_fBlinkAccumulator = 0.0f;
        m_bBlinkPhase = m_bBlinkPhase != 0 ? 0 : 1;
        m_fRunningTime += kBlinkHalfPeriod;
    }
}

// Gives -1 when no verdict is shown and 0 when the delay is used up; a delay of 2 s with the timer
// at 0.5 leaves 1.5.
float CScreen::SecondsOfAnswerLeft(GameState state, float timer, float rightDelay, float wrongDelay) {
    const float delay = state == kGameRightAnswerShown ? rightDelay : state == kGameWrongAnswerShown ? wrongDelay : -1;
    if (delay < 0) return -1.0f;
    return delay > timer ? delay - timer : 0.0f;
}

float CScreen::SecondsToBlink() const {
    // Past the blinking span the phase still turns, but the hint shows whatever it is.
    if (m_bRunning == 0 || m_fRunningTime > kBlinkDuration) return -1.0f;
    return kBlinkHalfPeriod > m_fBlinkAccumulator ? kBlinkHalfPeriod - m_fBlinkAccumulator : 0.0f;
}

// Not a plain query: in the off phase it blanks the info field, and once blinking is over it
// forces the phase on. Callers write the hint only on true.
bool CScreen::IsHintVisible() {
    if (m_bRunning == 0 || m_fRunningTime > kBlinkDuration) {
        m_bBlinkPhase = 1;
        return true;
    }
    if (m_bBlinkPhase == 0) MainFrame().SetInfoField(u"", kFieldBlack);
    return m_bBlinkPhase != 0;
}

void CScreen::ClearTipFlags() { std::memset(m_bTips, 0, sizeof(m_bTips)); }

void CScreen::ResetTips() {
    if (m_bTips[kTipWordClicked] != 0 && m_bTips[kTipStopPressed] != 0) m_bTips[kTipWordClicked] = 0;
    ClearTipFlags();
}

bool CPendingScreen::Update(ScreenId* next) {
    *next = m_nId;
    return true;
}

bool CScreen::TakeStartRequest(bool stopPlaying) {
    if (g_RunState.bStartTestRequest == 0) return false;
    // Cleared at once so that one press starts one game; the caller sets its own game state when
    // this returns true.
    g_RunState.bStartTestRequest = 0;
    if (stopPlaying && g_pMindMapManager) g_pMindMapManager->StopPlaying();
    MainFrame().SetButtonFlag(kButtonStartTest, false);
    MainFrame().SetButtonFlag(kButtonStopTest, true);
    NoteStartPressed();
    m_bRunning = 1;
    return true;
}

bool CScreen::TakeStopRequest() {
    if (g_RunState.bStopTestRequest == 0) return false;
    g_RunState.bStopTestRequest = 0;
    m_bRunning = 0;
    if (g_pMindMapManager) g_pMindMapManager->StopPlaying();
    NoteStopPressed();
    // Virtual, so the screen's own Reset runs, after m_bRunning is cleared and playing has
    // stopped.
    Reset();
    return true;
}
