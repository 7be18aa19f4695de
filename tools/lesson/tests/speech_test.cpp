/*
 * Checks the two steps between the synthesiser's output and a recording: taking the samples out of
 * a wave image, and cutting a mono take down to a stereo recording. WaveImage builds its input
 * field by field, so a test can vary the channels or the rate, or overwrite bytes at a known
 * offset. The trimming tests use made-up takes whose loud part sits at known positions.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "tools/lesson/speech.h"

namespace {

// A wave image as the synthesiser writes it to a pipe: RIFF and data sizes it cannot know.
std::vector<uint8_t> WaveImage(uint16_t channels, uint32_t rate, const std::vector<int16_t>& samples,
                               uint32_t dataSize = 0x7FFFFFFF) {
    std::vector<uint8_t> w;
    // Writes the low byte first, as RIFF stores its numbers, whatever the byte order of the
    // machine.
    auto put32 = [&](uint32_t v) {
        for (int i = 0; i < 4; ++i) w.push_back(uint8_t(v >> (8 * i)));
    };
    auto put16 = [&](uint16_t v) {
        w.push_back(uint8_t(v));
        w.push_back(uint8_t(v >> 8));
    };
    auto tag = [&](const char* t) {
        for (int i = 0; i < 4; ++i) w.push_back(uint8_t(t[i]));
    };
    tag("RIFF");
    put32(0x7FFFFFFF);
    tag("WAVE");
    tag("fmt ");
    // The 16 bytes are the six fields that follow: PCM as format 1, channels, rate, bytes per
    // second, bytes per frame and bits per sample. Mono at 22050 Hz gives 44100 bytes per second
    // and 2 per frame.
    put32(16);
    put16(1);
    put16(channels);
    put32(rate);
    put32(rate * 2 * channels);
    put16(uint16_t(2 * channels));
    put16(16);
    tag("data");
    put32(dataSize);
    for (int16_t s : samples) put16(uint16_t(s));
    return w;
}

TEST(ParseMonoWave, TakesTheDataToTheEndWhateverItsSizeField) {
    const std::vector<int16_t> samples = {1, -2, 300, -32768, 32767};
    std::vector<int16_t> mono;
    std::string error;
    // The size field claims 0x7FFFFFFF bytes while only ten follow.
    ASSERT_TRUE(lesson_tool::ParseMonoWave(WaveImage(1, 22050, samples), 22050, mono, error)) << error;
    EXPECT_EQ(mono, samples);
}

TEST(ParseMonoWave, RefusesOtherFormatsAndBrokenImages) {
    std::vector<int16_t> mono;
    std::string error;
    EXPECT_FALSE(lesson_tool::ParseMonoWave(WaveImage(2, 22050, {1, 2}), 22050, mono, error));
    EXPECT_FALSE(lesson_tool::ParseMonoWave(WaveImage(1, 16000, {1, 2}), 22050, mono, error));
    auto noFormat = WaveImage(1, 22050, {1, 2});
    // The "fmt " tag starts at offset 12, after "RIFF", the size and "WAVE".
    std::memcpy(noFormat.data() + 12, "junk", 4);
    EXPECT_FALSE(lesson_tool::ParseMonoWave(noFormat, 22050, mono, error));
    EXPECT_FALSE(lesson_tool::ParseMonoWave({'R', 'I', 'F', 'F'}, 22050, mono, error));
}

TEST(TrimToRecording, KeepsALeadInAndATailAndDoublesTheChannel) {
    // 1 s of silence, 0.5 s of sound, 1 s of silence.
    std::vector<int16_t> mono(22050 + 11025 + 22050, 0);
    for (int i = 0; i < 11025; ++i) mono[22050 + i] = int16_t(i % 2 ? 8000 : -8000);
    lesson_tool::Recording r;
    ASSERT_TRUE(lesson_tool::TrimToRecording(mono, r));
    // 1323 + 11025 + 2205 = 14553 frames, above the minimum of 7718, so no padding takes part.
    EXPECT_EQ(r.Frames(), size_t(lesson_tool::kLeadInFrames + 11025 + lesson_tool::kTailFrames));
    EXPECT_EQ(r.samples[0], 0);
    // Frame n has its left sample at 2n and its right at 2n + 1. The first loud sample is -8000,
    // as i = 0 is even.
    EXPECT_EQ(r.samples[2 * lesson_tool::kLeadInFrames], -8000);
    EXPECT_EQ(r.samples[2 * lesson_tool::kLeadInFrames + 1], -8000);
    EXPECT_EQ(r.samples.back(), 0);
}

TEST(TrimToRecording, PadsAShortTakeAndRefusesSilence) {
    std::vector<int16_t> mono(100, 0);
    mono[50] = 5000;
    lesson_tool::Recording r;
    ASSERT_TRUE(lesson_tool::TrimToRecording(mono, r));
    EXPECT_EQ(r.Frames(), size_t(lesson_tool::kMinimumFrames));
    // Frame 50 has its left sample at index 100, so the sound has not moved and the padding went
    // behind it.
    EXPECT_EQ(r.samples[100], 5000);  // no lead-in to keep before sample 50

    // A take that sits exactly at the level is expected to count as silence, so sound begins at
    // 301.
    std::vector<int16_t> quiet(5000, lesson_tool::kSilenceLevel);
    EXPECT_FALSE(lesson_tool::TrimToRecording(quiet, r));
}

}  // namespace
