/*
 * Checks the mixer and its buffers sample by sample, calling Render directly in place of a sound
 * device. In a Ramp buffer the left sample is the frame number plus one, and a position is the
 * frame number times 4 bytes, so expected values can be worked out by hand. Each Render moves the
 * playing buffers on, so the expectations in a test depend on the calls before them.
 */
#include "platform/audio/mixer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "platform/audio/volume.h"

namespace {

// A buffer whose frame i holds (i + 1, -(i + 1)), so every output sample names the frame it came from.
class MixerTest : public ::testing::Test {
protected:
    std::unique_ptr<audio::SoundBuffer> Ramp(int frames) {
        auto b = m_mixer.CreateBuffer(static_cast<uint32_t>(frames) * 4);
        auto* s = reinterpret_cast<int16_t*>(b->Data());
        for (int i = 0; i < frames; ++i) {
            s[2 * i] = static_cast<int16_t>(i + 1);
            s[2 * i + 1] = static_cast<int16_t>(-(i + 1));
        }
        return b;
    }
    std::vector<int16_t> Render(int frames) {
        std::vector<int16_t> out(static_cast<size_t>(frames) * 2);
        m_mixer.Render(out.data(), frames);
        return out;
    }
    // The tests' buffers are locals and so are destroyed before this member, which their
    // destructors call to unregister.
    audio::Mixer m_mixer;
};

TEST_F(MixerTest, StopKeepsThePositionAndPlayContinues) {
    auto b = Ramp(100);
    ASSERT_TRUE(b->Play());
    EXPECT_EQ(Render(10)[0], 1);
    b->Stop();
    // 10 frames of 4 bytes have been played.
    EXPECT_EQ(b->GetPosition(), 40u);
    EXPECT_EQ(Render(5), std::vector<int16_t>(10, 0));
    b->Play();
    b->Play();  // a second play of a playing buffer goes on where it is
    const std::vector<int16_t> out = Render(2);
    EXPECT_EQ(out[0], 11);
    EXPECT_EQ(out[1], -11);
    EXPECT_EQ(out[2], 12);
}

TEST_F(MixerTest, OneShotEndsAndRewindsWhileLoopWraps) {
    auto once = Ramp(3);
    once->Play();
    const std::vector<int16_t> out = Render(5);
    EXPECT_EQ(out, (std::vector<int16_t>{1, -1, 2, -2, 3, -3, 0, 0, 0, 0}));
    EXPECT_FALSE(once->IsPlaying());
    EXPECT_EQ(once->GetPosition(), 0u);

    // The finished one-shot is still registered but adds nothing, so the loop is heard alone.
    auto loop = Ramp(3);
    loop->Play(true);
    const std::vector<int16_t> looped = Render(5);
    EXPECT_EQ(looped[6], 1);  // frame 3 of the output is the buffer's first frame again
    EXPECT_EQ(looped[8], 2);
    EXPECT_TRUE(loop->IsPlaying());
}

TEST_F(MixerTest, PositionsAreWholeFrames) {
    auto b = Ramp(10);
    // The buffer is 40 bytes long: 38 rounds down to 36, the last frame, 40 is the end and is
    // accepted, and 41 lies beyond it.
    struct Case {
        uint32_t asked, kept;
        bool ok;
    } cases[] = {{0, 0, true}, {6, 4, true}, {9, 8, true}, {38, 36, true}, {40, 40, true}, {41, 40, false}};
    for (const Case& c : cases) {
        EXPECT_EQ(b->SetPosition(c.asked), c.ok) << c.asked;
        if (c.ok) {
            EXPECT_EQ(b->GetPosition(), c.kept) << c.asked;
        }
    }
    b->SetPosition(6);
    b->Play();
    EXPECT_EQ(Render(1)[0], 2);  // left channel of frame 1, never a swapped pair
}

TEST_F(MixerTest, VolumeIsAGainOfHundredthsOfADecibel) {
    struct Case {
        int32_t volume;
        double gain;
    } cases[] = {{0, 1.0}, {-875, 0.3652}, {-1750, 0.1334}, {-2000, 0.1}, {-3500, 0.01778}, {-10000, 0.0}};
    for (const Case& c : cases) EXPECT_NEAR(audio::GainOfVolume(c.volume), c.gain, 1e-4) << c.volume;

    auto b = m_mixer.CreateBuffer(4);
    auto* s = reinterpret_cast<int16_t*>(b->Data());
    s[0] = 20000;
    s[1] = -20000;
    EXPECT_TRUE(b->SetVolume(-2000));
    EXPECT_FALSE(b->SetVolume(1));
    EXPECT_FALSE(b->SetVolume(-10001));
    EXPECT_EQ(b->GetVolume(), -2000);
    b->Play();
    const std::vector<int16_t> out = Render(1);
    // The gain is 10^(-2000 / 2000) = 0.1, so 20000 becomes 2000.
    EXPECT_EQ(out[0], 2000);
    EXPECT_EQ(out[1], -2000);
}

TEST_F(MixerTest, BuffersAreSummedWithClipping) {
    auto a = m_mixer.CreateBuffer(4), b = m_mixer.CreateBuffer(4);
    for (auto* buffer : {a.get(), b.get()}) {
        auto* s = reinterpret_cast<int16_t*>(buffer->Data());
        s[0] = 30000;
        s[1] = -30000;
        buffer->Play();
    }
    // 30000 + 30000 = 60000 is limited to 32767, and -60000 to -32768.
    EXPECT_EQ(Render(1), (std::vector<int16_t>{32767, -32768}));
}

TEST_F(MixerTest, DuplicatesShareDataWithTheirOwnState) {
    auto a = Ramp(10);
    a->SetVolume(-2000);
    auto b = a->Duplicate();
    ASSERT_TRUE(b);
    EXPECT_EQ(b->Data(), a->Data());
    EXPECT_EQ(b->GetVolume(), -2000);
    b->SetVolume(0);
    // This buffer is not played, so its position must stay at 20 while the mixer advances the
    // duplicate.
    a->SetPosition(20);
    b->Play();
    EXPECT_EQ(Render(1)[0], 1);  // the duplicate starts at its own position with its own volume
    EXPECT_EQ(a->GetPosition(), 20u);
    a.reset();  // the shared data outlives the original
    // Byte 36 is frame 9, whose left sample is 10; the duplicate is still playing from before.
    b->SetPosition(4 * 9);
    EXPECT_EQ(Render(1)[0], 10);
}

TEST_F(MixerTest, NotificationsReportPassedOffsets) {
    auto b = Ramp(100);
    // These bytes lie in frames 0, 50 and 99, the last being the buffer's final frame.
    const uint32_t offsets[] = {0, 200, 396};
    ASSERT_TRUE(b->SetNotifications(offsets, 3));
    const uint32_t outside[] = {400};
    EXPECT_FALSE(b->SetNotifications(outside, 1));
    b->Play();
    // Plays frames 0 to 49, stopping just short of byte 200.
    Render(50);
    EXPECT_EQ(b->TakeNotifications(), 0b001u);
    Render(20);
    EXPECT_EQ(b->TakeNotifications(), 0b010u);
    EXPECT_EQ(b->TakeNotifications(), 0u);
    // Frames 70 to 99 pass byte 396, then the one-shot ends with ten frames of the request left
    // silent.
    Render(40);
    EXPECT_EQ(b->TakeNotifications(), 0b100u);
}

TEST_F(MixerTest, TableOfBuffersIsBounded) {
    std::vector<std::unique_ptr<audio::SoundBuffer>> all;
    for (int i = 0; i < audio::Mixer::kMaxBuffers; ++i) all.push_back(m_mixer.CreateBuffer(4));
    EXPECT_EQ(m_mixer.CreateBuffer(4), nullptr);
    // Destroying a buffer frees its slot in the table.
    all.pop_back();
    EXPECT_NE(m_mixer.CreateBuffer(4), nullptr);
    // The buffer made just above died with its statement, so a slot is free again and only the
    // size causes this refusal.
    EXPECT_EQ(m_mixer.CreateBuffer(3), nullptr);  // less than one frame
}

}  // namespace
