// The audio manager on SDL's disk driver: between sounds no playback device is open, and the capture
// device is open only while a recording runs, so a program sitting still has no audio thread waking.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <thread>

#include "platform/audio/audio_device.h"
#include "sound/tests/sound_test_fixture.h"
#include "tests/support/audio_threads.h"
#include "tests/support/scoped_env.h"

namespace {

using namespace std::chrono_literals;
using testing_support::SdlAudioThreads;
using testing_support::WaitFor;

class SilentDevicesTest : public SoundTest {
protected:
    void SetUp() override {
        SoundTest::SetUp();
        m_env.Set("SDL_AUDIODRIVER", "disk");
        m_env.Set("SDL_DISKAUDIOFILE", m_dir.Path() + "/out.raw");
        m_env.Set("SDL_DISKAUDIOFILEIN", m_dir.Path() + "/in.raw");
        g_Globals.SetDocumentsFolder(m_dir.Path().c_str());
        StopAudio();
        CSoundManager::UseHeadlessDevices(false);
        audio::ForgetMissingAudioDevices();
    }
    void TearDown() override {
        g_Globals.SetDocumentsFolder("");
        audio::ForgetMissingAudioDevices();
        SoundTest::TearDown();
    }
    testing_support::ScopedEnv m_env;
};

// Index of the first sample frame that is not silence, or the size.
size_t FirstSound(const std::vector<int16_t>& s) {
    size_t i = 0;
    while (i + 1 < s.size() && s[i] == 0 && s[i + 1] == 0) i += 2;
    return i;
}

// SDL names a device's thread from inside it, and a closed device's thread leaves a moment after: counts
// are waited for.
bool Threads(char direction, int n) {
    return WaitFor([direction, n] { return SdlAudioThreads(direction) == n; }, 2s);
}

TEST_F(SilentDevicesTest, AWordAfterSilenceIsHeardWholeAndTheOutputClosesAgain) {
    {
        CAudioManager audio;
        ASSERT_TRUE(audio.InitManager());
        g_pAudioManager = &audio;
        audio::AudioDevice* device = audio.GetSoundManager()->GetDevice();
        ASSERT_FALSE(device->IsHeadless());
        device->SetRestSeconds(0.1f);
        ASSERT_TRUE(Threads('P', 0)) << "the output stays open while nothing plays";

        CSpeechManager speech;
        ASSERT_TRUE(speech.PlayWord(1, nullptr, 1));
        EXPECT_TRUE(Threads('P', 1));
        // Once the device has taken the word (a busy machine's driver lags the wall clock), the slot is
        // stopped as the speech clock would, and the output rests.
        const std::string out = m_dir.Path() + "/out.raw";
        std::error_code ec;
        ASSERT_TRUE(WaitFor([&] { return std::filesystem::file_size(out, ec) >= kWordFrames * 4 + 65536; }, 20s));
        audio.StopSound(CAudioManager::kSpeechSlot);
        EXPECT_TRUE(Threads('P', 0));
        g_pAudioManager = nullptr;
        audio.ReleaseManager();
    }
    // The driver's file starts afresh with the reopened output (after at most the silence SDL's thread
    // writes before it is unpaused): the word whole from its first sample.
    const std::vector<uint8_t> raw = testing_support::ReadBytes(m_dir.Path() + "/out.raw");
    std::vector<int16_t> heard(raw.size() / 2);
    std::memcpy(heard.data(), raw.data(), heard.size() * 2);
    const std::vector<int16_t> word = Word(1);
    const size_t start = FirstSound(heard) - FirstSound(word);
    ASSERT_LT(start, heard.size());
    EXPECT_TRUE(MatchesAtGain(std::vector<int16_t>(heard.begin() + static_cast<std::ptrdiff_t>(start), heard.end()),
                              word, 1.0));
}

TEST_F(SilentDevicesTest, TheCaptureDeviceIsOpenOnlyWhileRecording) {
    std::vector<int16_t> input(22050 * 2);
    for (size_t i = 0; i < input.size(); ++i) input[i] = static_cast<int16_t>(std::lround(8000 * std::sin(i * 0.05)));
    testing_support::WriteBytes(m_dir.Path() + "/in.raw", input.data(), input.size() * 2);
    CAudioManager audio;
    ASSERT_TRUE(audio.InitManager());
    ASSERT_TRUE(audio.IsCaptureAvailable());
    EXPECT_TRUE(Threads('C', 0)) << "capture runs although nothing records";
    static CWaveformData waveform;
    for (int take = 0; take < 2; ++take) {
        ASSERT_TRUE(audio.StartRecording(&waveform));
        EXPECT_TRUE(Threads('C', 1));
        ASSERT_TRUE(WaitFor([&] {
            audio.FrameMove(0.005f);
            return waveform.nCount > 0;
        })) << "take " << take << " heard nothing";
        ASSERT_TRUE(audio.StopRecording());
        EXPECT_TRUE(Threads('C', 0));
    }
}

}  // namespace
