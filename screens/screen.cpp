#include "screens/screen.h"

#include <cstring>

#include "data/options_data.h"
#include "screens/engine_services.h"
#include "screens/frame_services.h"

namespace {

// The English defaults of interface labels 21 and 22; the interface text table takes their place once it
// is part of the program.
constexpr char16_t kCorrectAnswer[] = u"Correct Answer";
constexpr char16_t kIncorrectAnswer[] = u"Incorrect Answer";

constexpr float kBlinkHalfPeriod = 0.5f;
constexpr float kBlinkDuration = 3.0f;

}  // namespace

void CScreen::ResetCamera() { Engine().CameraResetView(); }

void CScreen::ShowCorrectAnswer() { MainFrame().SetInfoField(kCorrectAnswer, kFieldGreen); }

void CScreen::ShowIncorrectAnswer() { MainFrame().SetInfoField(kIncorrectAnswer, kFieldRed); }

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
    m_fBlinkAccumulator += Engine().FrameDelta();
    if (m_fBlinkAccumulator > kBlinkHalfPeriod) {
        m_fBlinkAccumulator = 0.0f;
        m_bBlinkPhase = m_bBlinkPhase != 0 ? 0 : 1;
        m_fRunningTime += kBlinkHalfPeriod;
    }
}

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
