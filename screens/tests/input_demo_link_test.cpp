#include "screens/input_demo_link.h"

#include <gtest/gtest.h>

#include "sound/audio_manager.h"
#include "sound/speech_manager.h"
#include "sound/tests/spoken_tones.h"
#include "tests/support/temp_install_dir.h"

namespace {

uint32_t g_nNowMs = 1000;
uint32_t Now() { return g_nNowMs; }

// The demo's stop pauses the word being spoken, where the program's sound managers are.
TEST(SoundDemoServicesTest, TheDemosStopPausesTheSpokenWord) {
    testing_support::TempInstallDir dir;
    sound_fixture::SpokenTones tones;
    tones.Start(2, &Now);
    ASSERT_TRUE(tones.Speech().PlayWord(1, nullptr, 1));
    ASSERT_TRUE(g_pAudioManager->IsPlaying(CAudioManager::kSpeechSlot));
    SoundDemoServices().OnDemoStopped();
    EXPECT_FALSE(g_pAudioManager->IsPlaying(CAudioManager::kSpeechSlot));
    tones.Stop();
}

}  // namespace
