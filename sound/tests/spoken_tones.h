#pragma once
// Recordings a test can hear being spoken: `count` tones of 0.1 s (300 Hz, 400 Hz, ...) in ogg/words.ogg as
// the lesson's sound rows 0 to count - 1, the headless audio device, and a speech manager on the test's
// clock with no pause between words, voice 1 and no alternating voices. Start in SetUp after the
// installation folder is made (it writes the file there); Stop in TearDown.
#include <gtest/gtest.h>

#include <vector>

#include "data/engine_assembly.h"
#include "data/globals.h"
#include "data/lesson_data.h"
#include "data/options_data.h"
#include "sound/audio_manager.h"
#include "sound/engine_assembly_sound.h"
#include "sound/speech_manager.h"
#include "sound/tests/ogg_fixture.h"

namespace sound_fixture {

class SpokenTones {
public:
    static constexpr int kToneFrames = 2205;  // 0.1 s

    // Fails the test (fatally) when the file cannot be written or the audio cannot start.
    void Start(int count, CSpeechManager::ClockFunction clock) {
        std::vector<int16_t> pcm;
        for (int i = 0; i < count; ++i) {
            const std::vector<int16_t> tone = Tone(kToneFrames, 300.0 + 100 * i);
            pcm.insert(pcm.end(), tone.begin(), tone.end());
        }
        g_Globals.SetOggFolder("");
        g_Globals.InitPaths();
        ASSERT_TRUE(WriteOgg("ogg/words.ogg", pcm));
        for (int i = 0; i < count; ++i) SetRow(i, "words", i * kToneFrames, (i + 1) * kToneFrames);
        g_LessonData.nSoundCount = count;
        g_OptionsData.bAlternateVoices = 0;
        g_OptionsData.bVoice = 1;  // recording 0
        CSoundManager::UseHeadlessDevices(true);
        AddSoundManagers(m_managers, clock);
        m_managers.Create();
        ASSERT_TRUE(m_managers.Init());
        g_pSpeechManager->SetPause(1.0f);  // no pause between words
    }

    void Stop() {
        m_managers.Destroy();
        CSoundManager::UseHeadlessDevices(false);
    }

    CSpeechManager& Speech() const { return *g_pSpeechManager; }

private:
    CEngineAssembly m_managers;  // the sound folder's managers, as the program makes them
};

}  // namespace sound_fixture
