// Through SDL's disk driver, which writes the device's output to a file and reads capture from one.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <thread>

#include "sound/tests/sound_test_fixture.h"

namespace {

class DiskOutputTest : public SoundTest {
protected:
    void SetUp() override {
        SoundTest::SetUp();
        Set("SDL_AUDIODRIVER", "disk");
        Set("SDL_DISKAUDIOFILE", (m_dir.Path() + "/out.raw").c_str());
        Set("SDL_DISKAUDIOFILEIN", (m_dir.Path() + "/in.raw").c_str());
        // The tests hear the real device instead of the headless one.
        g_pAudioManager = nullptr;
        m_audio.reset();
        CSoundManager::UseHeadlessDevices(false);
    }
    void TearDown() override {
        for (auto& [name, value] : m_saved) {
            if (value.empty()) unsetenv(name.c_str()); else setenv(name.c_str(), value.c_str(), 1);
        }
        SoundTest::TearDown();
    }
    void Set(const char* name, const char* value) {
        const char* old = std::getenv(name);
        m_saved.emplace_back(name, old ? old : "");
        setenv(name, value, 1);
    }
    std::vector<std::pair<std::string, std::string>> m_saved;
};

TEST_F(DiskOutputTest, SpeechSlotOutputIsTheDecodedRecordingAtItsGain) {
    g_OptionsData.fSpeechVolume = 0.75f;
    {
        CAudioManager audio;
        ASSERT_TRUE(audio.InitManager());
        g_pAudioManager = &audio;
        CSpeechManager speech;
        ASSERT_TRUE(speech.PlayWord(1, nullptr, 1));
        // The speech clock is not advanced here: a slow machine must not stop the slot before the device
        // has taken the whole word. The rest of the segment buffer is silence, so it may play on.
        const std::string out = m_dir.Path() + "/out.raw";
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        std::error_code ec;
        while (std::filesystem::file_size(out, ec) < 3 * kWordFrames * 4 + 65536 &&
               std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        EXPECT_TRUE(audio.IsPlaying(CAudioManager::kSpeechSlot));
        g_pAudioManager = nullptr;
        audio.ReleaseManager();  // closes the device, which flushes the file
    }
    const std::vector<uint8_t> raw = testing_support::ReadBytes(m_dir.Path() + "/out.raw");
    std::vector<int16_t> out(raw.size() / 2);
    std::memcpy(out.data(), raw.data(), out.size() * 2);
    // Silence until the word starts, then the word.
    size_t first = 0;
    while (first < out.size() && out[first] == 0) ++first;
    first -= first % 2;
    ASSERT_LT(first, out.size());
    const std::vector<int16_t> word = Word(1);
    size_t lead = 0;  // the decoded word may itself begin with zero samples
    while (lead < word.size() && word[lead] == 0 && word[lead + 1] == 0) lead += 2;
    ASSERT_GE(first, lead);
    const std::vector<int16_t> heard(out.begin() + (first - lead), out.end());
    EXPECT_TRUE(MatchesAtGain(heard, word, std::pow(10.0, -875 / 2000.0)));
}

TEST_F(DiskOutputTest, APartOfARecordingEndsAtItsEndFractionOnTheRealDevice) {
    sound_fixture::SetRow(3, "words", 0, 3 * kWordFrames);
    g_LessonData.nSoundCount = 4;
    {
        CAudioManager audio;
        ASSERT_TRUE(audio.InitManager());
        g_pAudioManager = &audio;
        ASSERT_GT(audio.GetOutputLatency(), 0.0f);  // the device hears the mixer's samples late
        CSpeechManager speech;
        ASSERT_TRUE(speech.PlayWordPart(3, nullptr, 0.0f, 1.0f / 3.0f));
        // The speech clock runs as in the program until the device has taken the whole recording's length.
        const std::string out = m_dir.Path() + "/out.raw";
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        std::error_code ec;
        while (std::filesystem::file_size(out, ec) < 4 * kWordFrames * 4 + 65536 &&
               std::chrono::steady_clock::now() < deadline) {
            speech.Update();
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        for (int i = 0; i < 100 && audio.IsPlaying(CAudioManager::kSpeechSlot); ++i) {
            speech.Update();
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        EXPECT_FALSE(audio.IsPlaying(CAudioManager::kSpeechSlot));
        g_pAudioManager = nullptr;
        audio.ReleaseManager();
    }
    const std::vector<uint8_t> raw = testing_support::ReadBytes(m_dir.Path() + "/out.raw");
    std::vector<int16_t> out(raw.size() / 2);
    std::memcpy(out.data(), raw.data(), out.size() * 2);
    size_t first = 0;
    while (first < out.size() && out[first] == 0) ++first;
    first -= first % 2;
    ASSERT_LT(first, out.size());
    const std::vector<int16_t> word = Word(0);
    size_t lead = 0;
    while (lead < word.size() && word[lead] == 0 && word[lead + 1] == 0) lead += 2;
    ASSERT_GE(first, lead);
    const size_t start = first - lead;
    const double gain = std::pow(10.0, CWaveSound::VolumeOfLevel(g_OptionsData.fSpeechVolume) / 2000.0);
    EXPECT_TRUE(MatchesAtGain(std::vector<int16_t>(out.begin() + start, out.end()), word, gain));
    // After the first word nothing more is heard: not the second word, nor the rest of the recording.
    for (size_t i = start + word.size(); i < out.size(); ++i) ASSERT_EQ(out[i], 0) << "sample " << i;
}

TEST_F(DiskOutputTest, CaptureDeliversTheInputInWholeBlocks) {
    std::vector<uint8_t> input(3 * 11024 + 100);
    for (size_t i = 0; i < input.size(); ++i) input[i] = static_cast<uint8_t>(i * 13 + 1);
    testing_support::WriteBytes(m_dir.Path() + "/in.raw", input);
    auto capture = audio::CaptureDevice::Open(11024, 16);
    ASSERT_TRUE(capture);
    capture->Start();
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    std::vector<uint8_t> got;
    std::vector<uint8_t> block(11024 * 16);
    while (got.size() < 3 * 11024 && std::chrono::steady_clock::now() < deadline) {
        const uint32_t n = capture->ReadBlocks(block.data(), 16);
        EXPECT_EQ(n % 11024, 0u);
        got.insert(got.end(), block.begin(), block.begin() + n);
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    capture->Stop();
    ASSERT_GE(got.size(), 3u * 11024);
    EXPECT_EQ(std::vector<uint8_t>(got.begin(), got.begin() + 3 * 11024),
              std::vector<uint8_t>(input.begin(), input.begin() + 3 * 11024));
}

}  // namespace
