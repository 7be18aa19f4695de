/*
 * Tallies right and wrong answers in memory and shows the totals on request. Init has to run
 * first, because it switches the sound on and picks up the score option. Each answer then raises
 * its count, plays its sound and ends in WrapCounts, while the frame changes only when Show is
 * called.
 */
#include "screens/score_keeper.h"

#include <string>

#include "data/options_data.h"
#include "data/screen_settings.h"
#include "data/wide_text.h"
#include "screens/frame_services.h"
#include "sound/audio_manager.h"

namespace {

std::u16string CountText(int count) { return Utf8ToWide(std::to_string(count)); }

}  // namespace

void CScoreKeeper::Init(int screenId) {
    m_nScreenId = screenId;
    // The id indexes the settings rows; one outside them keeps the sounds every screen has.
    if (screenId >= 0 && screenId < kScreenSettingRows) {
        m_nRightSound = g_ScreenSettings.soundSlots[screenId][kRightAnswerSound];
        m_nWrongSound = g_ScreenSettings.soundSlots[screenId][kWrongAnswerSound];
    }
    m_bSoundOn = 1;
    m_nRightCount = 0;
    m_nWrongCount = 0;
    // The option is copied here, so a later change to it shows only after the next Init.
    m_bShowScore = g_OptionsData.bShowScores;
}

void CScoreKeeper::Clear() {
    m_nRightCount = 0;
    m_nWrongCount = 0;
}

void CScoreKeeper::AddRight() {
    ++m_nRightCount;
    if (m_bSoundOn != 0 && g_pAudioManager) g_pAudioManager->PlaySound(m_nRightSound);
    WrapCounts();
}

void CScoreKeeper::AddWrong() {
    ++m_nWrongCount;
    if (m_bSoundOn != 0 && g_pAudioManager) g_pAudioManager->PlaySound(m_nWrongSound);
    WrapCounts();
}

void CScoreKeeper::WrapCounts() {
    // Either count reaching 999 clears both: 998 right and 5 wrong become 0 and 0 on the next
    // right answer.
    if (m_nRightCount == kWrapCount || m_nWrongCount == kWrapCount) Clear();
}

void CScoreKeeper::Show() const {
    if (m_bShowScore == 0) return;
    MainFrame().SetScoreField1(CountText(m_nRightCount).c_str(), kFieldGreen);
    MainFrame().SetScoreField2(CountText(m_nWrongCount).c_str(), kFieldRed);
}
