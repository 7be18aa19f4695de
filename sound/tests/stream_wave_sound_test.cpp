// A wave file streamed through a small looping buffer, heard at the headless device as it is polled.
#include "sound/stream_wave_sound.h"

#include <gtest/gtest.h>

#include "sound/sound_status.h"
#include "sound/tests/sound_test_fixture.h"

namespace {

// Ramp files written to disk are streamed through a ring of four 256-byte blocks, and what the
// headless device plays is compared with the file sample by sample. The tests take turns with the
// stream: one block is rendered, then one poll lets the stream refill what was played. As each
// ramp value names its own frame, a lost, repeated or stale block shows up as a wrong number.
constexpr uint32_t kBlockBytes = 256;  // 64 frames
constexpr uint32_t kBlocks = 4;

// Frame i of the file is (i + 1, -(i + 1)).
void WriteRampWave(const char* path, int frames, int rate = 22050) {
    std::vector<int16_t> s(static_cast<size_t>(frames) * 2);
    // Counting from 1 keeps zero out of the file, so a zero heard later can only be silence.
    // Values stay distinct up to 32767 frames.
    for (int i = 0; i < frames; ++i) {
        s[2 * i] = static_cast<int16_t>(i + 1);
        s[2 * i + 1] = static_cast<int16_t>(-(i + 1));
    }
    CRiffWaveFile file;
    const WaveFormat format = WaveFormat::Pcm(2, rate, 16);
    // A fatal assertion in a helper returns from the helper only; the calling test goes on.
    ASSERT_EQ(file.Open(path, &format, CRiffWaveFile::kWrite), kSoundOk);
    uint32_t n;
    file.Write(static_cast<uint32_t>(s.size() * 2), reinterpret_cast<const uint8_t*>(s.data()), &n);
    ASSERT_EQ(file.Close(), kSoundOk);
}

class StreamWaveSoundTest : public SoundTest {
protected:
    // The left samples heard while the device plays in steps of one block, polled after each step.
    std::vector<int16_t> Listen(CStreamWaveSound& stream, int steps, bool loop) {
        std::vector<int16_t> left;
        for (int i = 0; i < steps; ++i) {
            // 256 bytes / 4 bytes per stereo 16-bit frame = 64 frames, so no more than one block
            // is played between polls.
            const std::vector<int16_t> out = Render(static_cast<int>(kBlockBytes / 4));
            for (size_t f = 0; f < out.size(); f += 2) left.push_back(out[f]);
            stream.Poll(loop);
        }
        return left;
    }
    std::unique_ptr<CWaveSound> Make(const char* path) {
        std::unique_ptr<CWaveSound> sound;
        // gtest's fatal assertions need a void function, so this one is non-fatal and callers
        // check the pointer for null themselves.
        EXPECT_EQ(m_audio->GetSoundManager()->CreateStreaming(&sound, path, 0, kBlocks, kBlockBytes), kSoundOk);
        return sound;
    }
};

TEST_F(StreamWaveSoundTest, AFileLongerThanTheBufferIsHeardWholeThenSilenceAndTheBufferStops) {
    const int frames = 10 * 64 + 20;  // ten and a bit blocks through a ring of four
    WriteRampWave("long.wav", frames);
    std::unique_ptr<CWaveSound> sound = Make("long.wav");
    ASSERT_NE(sound, nullptr);
    auto& stream = static_cast<CStreamWaveSound&>(*sound);
    EXPECT_FALSE(stream.GetStreamFlag());  // the flag marks segment sounds only
    ASSERT_TRUE(stream.Play());
    // 16 steps give 1024 frames: 660 from the file, which end 20 frames into the eleventh block,
    // then 364 of silence, longer than the whole 256-frame ring.
    const std::vector<int16_t> heard = Listen(stream, 16, false);
    for (int i = 0; i < frames; ++i) ASSERT_EQ(heard[static_cast<size_t>(i)], i + 1) << "frame " << i;
    for (size_t i = frames; i < heard.size(); ++i) ASSERT_EQ(heard[i], 0) << "frame " << i;
    EXPECT_TRUE(stream.IsFillingWithSilence());
    EXPECT_FALSE(stream.IsPlaying());
    EXPECT_GE(stream.GetTotalPlayed(), static_cast<uint32_t>(frames * 4));

    // Reset starts again from the file's start.
    ASSERT_TRUE(stream.Reset());
    EXPECT_FALSE(stream.IsFillingWithSilence());
    ASSERT_TRUE(stream.Play());
    EXPECT_EQ(Listen(stream, 1, false)[0], 1);
}

TEST_F(StreamWaveSoundTest, LoopingGoesRoundTheFileAgain) {
    // 224 frames are fewer than the ring's 256, so the file must already wrap inside the first
    // pass through the buffer, in the middle of a block.
    const int frames = 3 * 64 + 32;
    WriteRampWave("loop.wav", frames);
    std::unique_ptr<CWaveSound> sound = Make("loop.wav");
    ASSERT_NE(sound, nullptr);
    auto& stream = static_cast<CStreamWaveSound&>(*sound);
    stream.SetLooping(true);
    ASSERT_TRUE(stream.Reset());
    ASSERT_TRUE(stream.Play());
    const std::vector<int16_t> heard = Listen(stream, 12, true);
    for (size_t i = 0; i < heard.size(); ++i) {
        // Sample 223 is 224 and sample 224 is 1 again; the 768 samples heard cover the file three
        // times and 96 frames more.
        ASSERT_EQ(heard[i], static_cast<int16_t>(i % frames + 1)) << "frame " << i;
    }
    EXPECT_TRUE(stream.IsPlaying());
}

TEST_F(StreamWaveSoundTest, CreationRefusesWhatItCannotStream) {
    CSoundManager* manager = m_audio->GetSoundManager();
    std::unique_ptr<CWaveSound> sound;
    EXPECT_EQ(manager->CreateStreaming(&sound, "missing.wav", 0, kBlocks, kBlockBytes), kSoundFail);
    WriteRampWave("other_rate.wav", 500, 44100);
    EXPECT_EQ(manager->CreateStreaming(&sound, "other_rate.wav", 0, kBlocks, kBlockBytes), kSoundFail);
    WriteRampWave("fine.wav", 500);
    EXPECT_EQ(manager->CreateStreaming(&sound, "fine.wav", 0, 0, kBlockBytes), kSoundInvalidArg);
    EXPECT_EQ(manager->CreateStreaming(&sound, "fine.wav", 0, 33, kBlockBytes), kSoundInvalidArg);
    // 6 bytes is not a whole number of 4-byte frames.
    EXPECT_EQ(manager->CreateStreaming(&sound, "fine.wav", 0, kBlocks, 6), kSoundInvalidArg);
    EXPECT_EQ(sound, nullptr);
    // Our buffers are never lost: restoring one reports success without a restore.
    ASSERT_EQ(manager->CreateStreaming(&sound, "fine.wav", 0, kBlocks, kBlockBytes), kSoundOk);
    // Starts as true so that the false expected below must come from the call.
    bool restored = true;
    EXPECT_TRUE(sound->RestoreBuffer(sound->GetBuffer(0), &restored));
    EXPECT_FALSE(restored);
}

}  // namespace
