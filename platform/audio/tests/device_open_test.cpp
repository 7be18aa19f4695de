// Opening SDL's devices where there are none: each direction is asked once.
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "platform/audio/audio_device.h"
#include "platform/audio/capture_device.h"

namespace audio {
namespace {

class DeviceOpenTest : public ::testing::Test {
protected:
    void SetUp() override { ForgetMissingAudioDevices(); }
    void TearDown() override {
        ForgetMissingAudioDevices();
        if (previous_) setenv("SDL_AUDIODRIVER", previous_->c_str(), 1);
        else unsetenv("SDL_AUDIODRIVER");
    }
    void UseDriver(const char* name) {
        if (const char* value = std::getenv("SDL_AUDIODRIVER")) previous_ = std::string(value);
        setenv("SDL_AUDIODRIVER", name, 1);
    }
    std::optional<std::string> previous_;
};

TEST_F(DeviceOpenTest, WithoutAnyAudioDriverOnlyTheFirstOpenAsks) {
    UseDriver("no-such-driver");
    const int before = SdlOpenAttempts();
    EXPECT_EQ(AudioDevice::OpenPlayback(), nullptr);
    EXPECT_EQ(AudioDevice::OpenPlayback(), nullptr) << "the same request again";
    EXPECT_EQ(CaptureDevice::Open(4096, 4), nullptr) << "no driver records nothing either";
    EXPECT_EQ(SdlOpenAttempts(), before + 1);
}

TEST_F(DeviceOpenTest, DevicesThatOpenAreOpenedEachTimeTheyAreAskedFor) {
    UseDriver("dummy");  // SDL's driver that plays into nothing and records silence
    const int before = SdlOpenAttempts();
    for (int i = 0; i < 2; ++i) {
        auto playback = AudioDevice::OpenPlayback();
        ASSERT_NE(playback, nullptr);
        EXPECT_FALSE(playback->IsHeadless());
        EXPECT_NE(CaptureDevice::Open(4096, 4), nullptr);
    }
    EXPECT_EQ(SdlOpenAttempts(), before + 4);
}

// The machine without a sound card: the sound library's driver starts, but it has no device to open.
TEST_F(DeviceOpenTest, ADriverWithoutADeviceIsAskedOncePerDirection) {
    UseDriver("alsa");
    const int before = SdlOpenAttempts();
    auto playback = AudioDevice::OpenPlayback();
    if (playback) GTEST_SKIP() << "this machine has a sound device";
    EXPECT_EQ(AudioDevice::OpenPlayback(), nullptr);
    EXPECT_EQ(SdlOpenAttempts(), before + 1);
    EXPECT_EQ(CaptureDevice::Open(4096, 4), nullptr);
    EXPECT_EQ(CaptureDevice::Open(4096, 4), nullptr);
    EXPECT_EQ(SdlOpenAttempts(), before + 2);
}

}  // namespace
}  // namespace audio
