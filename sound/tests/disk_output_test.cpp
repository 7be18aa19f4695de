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
        StopAudio();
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

// The disk driver's file, and a speech clock that runs with what the driver has written (16-bit stereo at
// 22050 Hz): on a busy machine the driver's thread falls behind the wall clock, and a speech clock on the
// wall clock would stop the slot before the device had taken the part's end.
std::string g_deviceFile;
uint32_t DeviceClockMs() {
    std::error_code ec;
    const uintmax_t bytes = std::filesystem::file_size(g_deviceFile, ec);
    return ec ? 0 : static_cast<uint32_t>(bytes / 4 * 1000 / 22050);
}

TEST_F(DiskOutputTest, APartOfARecordingEndsAtItsEndFractionOnTheRealDevice) {
    sound_fixture::SetRow(3, "words", 0, 3 * kWordFrames);
    g_LessonData.nSoundCount = 4;
    {
        CAudioManager audio;
        ASSERT_TRUE(audio.InitManager());
        g_pAudioManager = &audio;
        ASSERT_GT(audio.GetOutputLatency(), 0.0f);  // the device hears the mixer's samples late
        const std::string out = m_dir.Path() + "/out.raw";
        g_deviceFile = out;
        CSpeechManager speech(&DeviceClockMs);
        ASSERT_TRUE(speech.PlayWordPart(3, nullptr, 0.0f, 1.0f / 3.0f));
        // The speech clock runs until the device has taken the whole recording's length.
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

// The capture device of the disk driver reads SDL_DISKAUDIOFILEIN in real time.
class DiskRecordingTest : public DiskOutputTest {
protected:
    void SetUp() override {
        DiskOutputTest::SetUp();
        g_Globals.SetDocumentsFolder(m_dir.Path().c_str());
    }
    void TearDown() override {
        g_Globals.SetDocumentsFolder("");
        DiskOutputTest::TearDown();
    }
};

// A tone that never touches zero, so the driver's leading silence cannot be mistaken for it.
std::vector<int16_t> OffsetTone(int frames) {
    std::vector<int16_t> out(static_cast<size_t>(frames) * 2);
    for (int i = 0; i < frames; ++i) {
        const double phase = 6.283185307 * 440.0 * i / 22050.0;
        out[2 * i] = static_cast<int16_t>(std::lround(9000 * std::sin(phase) + 12000));
        out[2 * i + 1] = static_cast<int16_t>(std::lround(-5000 * std::cos(phase) - 9000));
    }
    return out;
}

std::vector<int16_t> Samples(const std::vector<uint8_t>& bytes, size_t from) {
    std::vector<int16_t> out((bytes.size() - from) / 2);
    std::memcpy(out.data(), bytes.data() + from, out.size() * 2);
    return out;
}

// Index of the first sample frame that is not silence (leading silence of the driver), or size().
size_t FirstSound(const std::vector<int16_t>& s) {
    size_t i = 0;
    while (i + 1 < s.size() && s[i] == 0 && s[i + 1] == 0) i += 2;
    return i;
}

TEST_F(DiskRecordingTest, ATakeFromTheCaptureDeviceHoldsItsInputAndPlaysBack) {
    const std::vector<int16_t> tone = OffsetTone(22050);
    testing_support::WriteBytes(m_dir.Path() + "/in.raw", tone.data(), tone.size() * 2);
    std::vector<int16_t> recorded;
    {
        CAudioManager audio;
        ASSERT_TRUE(audio.InitManager());
        ASSERT_TRUE(audio.IsCaptureAvailable());
        g_pAudioManager = &audio;
        static CWaveformData waveform;
        ASSERT_TRUE(audio.StartRecording(&waveform));
        // Frames as the program runs them, until half a second of sound has come in.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        auto last = std::chrono::steady_clock::now();
        while (waveform.nCount < 1225 / 2 && std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(std::chrono::milliseconds(15));
            const auto now = std::chrono::steady_clock::now();
            audio.FrameMove(std::chrono::duration<float>(now - last).count());
            last = now;
        }
        ASSERT_TRUE(audio.StopRecording());
        EXPECT_GT(audio.GetRecordedTime(), 0.4f);

        const std::vector<uint8_t> file = testing_support::ReadBytes(m_dir.Path() + "/tmp.wav");
        ASSERT_GT(file.size(), 56u);
        EXPECT_EQ((file.size() - 56) % 11024, 0u);
        // Every 36th value: 154 for a block taken alone, 307 for two taken in one frame.
        const double blocks = static_cast<double>(file.size() - 56) / 11024;
        EXPECT_NEAR(waveform.nCount, blocks * 5512 / 36, blocks);
        recorded = Samples(file, 56);
        const size_t lead = FirstSound(recorded);
        ASSERT_LT(lead + 11025, recorded.size()) << "the take holds no sound";
        const size_t n = std::min(recorded.size() - lead, tone.size());
        EXPECT_EQ(std::vector<int16_t>(recorded.begin() + lead, recorded.begin() + lead + n),
                  std::vector<int16_t>(tone.begin(), tone.begin() + n));

        ASSERT_TRUE(audio.LoadRecording());
        ASSERT_TRUE(audio.PlayRecordingPart(0.0f, 1.0f));
        EXPECT_TRUE(audio.IsPlaying(CAudioManager::kRecordingSlot));
        const std::string out = m_dir.Path() + "/out.raw";
        std::error_code ec;
        const uintmax_t wanted = std::filesystem::file_size(out, ec) + recorded.size() * 2 + 65536;
        while (std::filesystem::file_size(out, ec) < wanted && std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        g_pAudioManager = nullptr;
        audio.ReleaseManager();
    }
    // At the full speech volume the device plays the take as it was recorded.
    const std::vector<int16_t> heard = Samples(testing_support::ReadBytes(m_dir.Path() + "/out.raw"), 0);
    const size_t start = FirstSound(heard);
    const size_t lead = FirstSound(recorded);
    ASSERT_LT(start, heard.size());
    EXPECT_TRUE(MatchesAtGain(std::vector<int16_t>(heard.begin() + start, heard.end()),
                              std::vector<int16_t>(recorded.begin() + lead, recorded.end()), 1.0));
}

TEST_F(DiskRecordingTest, WithoutACaptureDeviceNothingRecords) {
    setenv("SDL_DISKAUDIOFILEIN", (m_dir.Path() + "/no-such-input.raw").c_str(), 1);
    CAudioManager audio;
    ASSERT_TRUE(audio.InitManager());  // the program still plays
    EXPECT_FALSE(audio.IsCaptureAvailable());
    CWaveformData waveform{};
    EXPECT_FALSE(audio.StartRecording(&waveform));
    EXPECT_FALSE(audio.IsRecording());
    EXPECT_FALSE(testing_support::Exists(m_dir.Path() + "/tmp.wav"));
}

}  // namespace
