#pragma once
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "data/engine_assembly.h"
#include "data/globals.h"
#include "data/options_data.h"
#include "sound/audio_manager.h"
#include "sound/engine_assembly_sound.h"
#include "sound/speech_manager.h"
#include "sound/tests/ogg_fixture.h"
#include "tests/support/file_bytes.h"
#include "tests/support/temp_install_dir.h"

// An installation folder with ogg/words.ogg holding three 0.2 s tones, rows 0..2 naming them, and a
// headless audio manager whose output the tests pull by hand, made by the engine's assembly as the program
// makes it (the speech manager too, for the tests that start it).
class SoundTest : public ::testing::Test {
protected:
    // Counted in frames: a stereo word is 8820 samples or 17640 bytes.
    static constexpr int kWordFrames = 4410;

    void SetUp() override {
        std::memset(&g_LessonData, 0, sizeof(g_LessonData));
        g_Globals.SetOggFolder("");
        g_Globals.InitPaths();
        std::vector<int16_t> pcm;
        for (double hz : {440.0, 660.0, 880.0}) {
            const std::vector<int16_t> tone = sound_fixture::Tone(kWordFrames, hz);
            pcm.insert(pcm.end(), tone.begin(), tone.end());
        }
        ASSERT_TRUE(sound_fixture::WriteOgg("ogg/words.ogg", pcm));
        m_decoded = sound_fixture::DecodeAll("ogg/words.ogg");
        ASSERT_GE(m_decoded.size(), pcm.size());
        for (int i = 0; i < 3; ++i) sound_fixture::SetRow(i, "words", i * kWordFrames, (i + 1) * kWordFrames);
        g_LessonData.nSoundCount = 3;
        g_OptionsData.fSpeechVolume = 1.0f;
        g_OptionsData.fInterfaceVolume = 0.5f;
        g_OptionsData.fSpeechVolume0 = 0.5f;
        CSoundManager::UseHeadlessDevices(true);
        AddSoundManagers(m_managers, SpeechClock());
        StartAudio();
    }

    void TearDown() override {
        m_managers.Destroy();
        m_audio = nullptr;
        m_speech = nullptr;
        CSoundManager::UseHeadlessDevices(false);
    }

    // The clock the speech manager is made with; the steady one unless a test gives its own.
    virtual CSpeechManager::ClockFunction SpeechClock() const { return nullptr; }

    // The sound device made and started as at start-up; again after StopAudio.
    void StartAudio() {
        m_managers.Create(kAudio);
        ASSERT_TRUE(m_managers.Init(kAudio));
        m_audio = g_pAudioManager;
    }
    void StopAudio() {
        m_managers.Destroy(kAudio);
        m_audio = nullptr;
    }
    // The speech manager beside it, on SpeechClock.
    void StartSpeech() {
        m_managers.Create(kSpeech);
        ASSERT_TRUE(m_managers.Init(kSpeech));
        m_speech = g_pSpeechManager;
    }

    std::vector<int16_t> Render(int frames) {
        std::vector<int16_t> out(static_cast<size_t>(frames) * 2);
        m_audio->GetSoundManager()->GetDevice()->Render(out.data(), frames);
        return out;
    }

    std::vector<int16_t> Word(int i) const {
        return sound_fixture::Slice(m_decoded, i * kWordFrames, (i + 1) * kWordFrames);
    }

    static inline const EngineSelection kAudio = EngineSelection::Only({EngineManager::Audio});
    static inline const EngineSelection kSpeech = EngineSelection::Only({EngineManager::Speech});

    testing_support::TempInstallDir m_dir;
    std::vector<int16_t> m_decoded;
    CEngineAssembly m_managers;
    CAudioManager* m_audio = nullptr;
    CSpeechManager* m_speech = nullptr;
};

// The decoded samples scaled by a volume's gain as the mixer rounds them (one step of slack for rounding).
inline ::testing::AssertionResult MatchesAtGain(const std::vector<int16_t>& got, const std::vector<int16_t>& want,
                                                double gain) {
    // Extra samples in got are allowed and not compared.
    if (got.size() < want.size()) return ::testing::AssertionFailure() << "only " << got.size() << " samples";
    for (size_t i = 0; i < want.size(); ++i) {
        const double expected = std::round(want[i] * gain);
        if (std::fabs(got[i] - expected) > 1.0) {
            return ::testing::AssertionFailure() << "sample " << i << ": " << got[i] << " instead of " << expected;
        }
    }
    return ::testing::AssertionSuccess();
}
