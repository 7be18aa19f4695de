// SDL's devices through its disk driver, which writes the output to a file (starting it afresh at each
// open) and reads capture from one: while nothing plays or records, no SDL audio thread runs.
#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <thread>
#include <vector>

#include "platform/audio/audio_device.h"
#include "platform/audio/capture_device.h"
#include "tests/support/audio_threads.h"
#include "tests/support/file_bytes.h"
#include "tests/support/scoped_env.h"
#include "tests/support/temp_install_dir.h"

namespace audio {
namespace {

using namespace std::chrono_literals;

using testing_support::SdlAudioThreads;
using testing_support::WaitFor;

// SDL names a device's thread from inside it, and a closed device's thread leaves a moment after: counts
// are waited for.
bool Threads(char direction, int n) {
    return WaitFor([direction, n] { return SdlAudioThreads(direction) == n; }, 2s);
}

class DeviceRestTest : public ::testing::Test {
protected:
    void SetUp() override {
        ForgetMissingAudioDevices();
        m_env.Set("SDL_AUDIODRIVER", "disk");
        m_env.Set("SDL_DISKAUDIOFILE", m_dir.Path() + "/out.raw");
        m_env.Set("SDL_DISKAUDIOFILEIN", m_dir.Path() + "/in.raw");
    }
    void TearDown() override { ForgetMissingAudioDevices(); }
    testing_support::TempInstallDir m_dir;
    testing_support::ScopedEnv m_env;
};

// A sound with no zero sample, so the driver's silence cannot pass for any part of it.
std::vector<int16_t> Ramp(int frames) {
    std::vector<int16_t> s(static_cast<size_t>(frames) * 2);
    for (size_t i = 0; i < s.size(); ++i) s[i] = static_cast<int16_t>(1000 + (i * 37) % 20000);
    return s;
}

TEST_F(DeviceRestTest, TheOutputClosesWhenSilentAndTheNextSoundReopensItWhole) {
    std::unique_ptr<AudioDevice> device = AudioDevice::OpenPlayback();
    ASSERT_NE(device, nullptr);
    ASSERT_FALSE(device->IsHeadless());
    device->SetRestSeconds(0.1f);
    EXPECT_TRUE(Threads('P', 1));
    // Nothing plays: the output closes, and SDL's thread with it.
    ASSERT_TRUE(WaitFor([&] { return !device->IsOutputOpen(); })) << "the silent output stayed open";
    EXPECT_TRUE(Threads('P', 0));

    // Half a second, longer than the rest time: the output stays open until it has played.
    const std::vector<int16_t> sound = Ramp(11025);
    std::unique_ptr<SoundBuffer> buffer = device->CreateBuffer(static_cast<uint32_t>(sound.size() * 2));
    ASSERT_NE(buffer, nullptr);
    ASSERT_TRUE(buffer->Write(0, reinterpret_cast<const uint8_t*>(sound.data()), buffer->GetSize()));
    ASSERT_TRUE(buffer->Play());
    EXPECT_TRUE(device->IsOutputOpen()) << "opened before the play call returned";
    bool closedWhilePlaying = false;
    ASSERT_TRUE(WaitFor([&] {
        closedWhilePlaying = closedWhilePlaying || !device->IsOutputOpen();
        return !buffer->IsPlaying();
    }));
    EXPECT_FALSE(closedWhilePlaying);
    ASSERT_TRUE(WaitFor([&] { return !device->IsOutputOpen(); }));
    buffer.reset();
    device.reset();

    // The driver's file starts afresh at the reopen: after at most the silence SDL's thread writes before
    // it is unpaused, the whole sound from its first sample, unchanged, then silence.
    const std::vector<uint8_t> raw = testing_support::ReadBytes(m_dir.Path() + "/out.raw");
    size_t start = 0;
    while (start < raw.size() && raw[start] == 0) ++start;
    start -= start % 4;
    ASSERT_GE(raw.size(), start + sound.size() * 2);
    std::vector<int16_t> heard(sound.size());
    std::memcpy(heard.data(), raw.data() + start, sound.size() * 2);
    EXPECT_EQ(heard, sound);
    for (size_t i = start + sound.size() * 2; i < raw.size(); ++i) ASSERT_EQ(raw[i], 0) << "byte " << i;
}

TEST_F(DeviceRestTest, TheCaptureDeviceIsOpenOnlyBetweenStartAndStop) {
    std::vector<uint8_t> input(4 * 4096);
    for (size_t i = 0; i < input.size(); ++i) input[i] = static_cast<uint8_t>(i * 7 + 3);
    testing_support::WriteBytes(m_dir.Path() + "/in.raw", input);
    std::unique_ptr<CaptureDevice> capture = CaptureDevice::Open(4096, 8);
    ASSERT_NE(capture, nullptr);
    EXPECT_TRUE(Threads('C', 0)) << "a capture device that records nothing is closed";
    for (int take = 0; take < 2; ++take) {
        ASSERT_TRUE(capture->Start());
        EXPECT_TRUE(Threads('C', 1));
        std::vector<uint8_t> got(8 * 4096);
        uint32_t n = 0;
        ASSERT_TRUE(WaitFor([&] {
            n += capture->ReadBlocks(got.data() + n, 8 - n / 4096);
            return n >= 2 * 4096;
        }));
        capture->Stop();
        EXPECT_TRUE(Threads('C', 0));
        // Each take hears its input from its start.
        EXPECT_EQ(std::vector<uint8_t>(got.begin(), got.begin() + 2 * 4096),
                  std::vector<uint8_t>(input.begin(), input.begin() + 2 * 4096));
    }
}

}  // namespace
}  // namespace audio
