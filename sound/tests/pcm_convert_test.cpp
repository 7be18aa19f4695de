#include "sound/pcm_convert.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

namespace {

// Raw PCM of `frames` frames in a format, sample (frame, channel) being `value(frame, channel)` as a 16-bit
// value; 8-bit formats keep its high byte.
template <typename Value>
std::vector<uint8_t> Pcm(const WaveFormat& f, size_t frames, Value value) {
    std::vector<uint8_t> raw(frames * f.blockAlign);
    for (size_t i = 0; i < frames; ++i) {
        for (int c = 0; c < f.channels; ++c) {
            uint8_t* p = &raw[i * f.blockAlign + c * (f.bitsPerSample / 8)];
            const int16_t s = value(i, c);
            if (f.bitsPerSample == 8) {
                *p = static_cast<uint8_t>(128 + (s >> 8));
            } else {
                std::memcpy(p, &s, 2);
            }
        }
    }
    return raw;
}

// Each sample a slow ramp.
std::vector<uint8_t> Ramp(const WaveFormat& f, size_t frames) {
    return Pcm(f, frames, [&f](size_t i, int c) {
        return static_cast<int16_t>(f.bitsPerSample == 8 ? (i % 100) << 8 : (i % 1000) * 16 * (c ? -1 : 1));
    });
}

TEST(PcmConvert, MakesNoMoreFramesThanAsked) {
    struct Case {
        const char* what;
        WaveFormat format;
        size_t inFrames;
        size_t expectedFrames;  // without a limit
    } cases[] = {
        {"device format", WaveFormat::Pcm(2, 22050, 16), 5000, 5000},
        {"mono 8-bit at 11025", WaveFormat::Pcm(1, 11025, 8), 5000, 10000},
        {"stereo at 44100", WaveFormat::Pcm(2, 44100, 16), 5000, 2500},
        // A long take at a low rate grows 22 times: the limit keeps it to what the buffer holds.
        {"mono 8-bit at 1000", WaveFormat::Pcm(1, 1000, 8), 100000, 2205000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<uint8_t> raw = Ramp(c.format, c.inFrames);
        const std::vector<uint8_t> whole = ConvertToDevicePcm(c.format, raw.data(), raw.size(), 22050, SIZE_MAX);
        ASSERT_EQ(whole.size(), c.expectedFrames * 4);
        for (size_t limit : {size_t(0), size_t(1), size_t(777), c.expectedFrames, c.expectedFrames + 10}) {
            const std::vector<uint8_t> cut = ConvertToDevicePcm(c.format, raw.data(), raw.size(), 22050, limit);
            ASSERT_EQ(cut.size(), std::min(limit, c.expectedFrames) * 4) << limit;
            // The frames made are the first frames of the whole conversion.
            EXPECT_TRUE(std::equal(cut.begin(), cut.end(), whole.begin())) << limit;
        }
    }
}

// Samples that jump about, so that a resampler taking the nearest frame, or the wrong neighbour, is off by
// hundreds where interpolation is right.
int16_t Jumpy(size_t frame, int channel) {
    return static_cast<int16_t>((static_cast<int>((frame * 997 + channel * 331) % 2001) - 1000) * 16);
}

std::vector<uint8_t> JumpyPcm(int channels, size_t frames) {
    return Pcm(WaveFormat::Pcm(channels, 22050, 16), frames, Jumpy);
}

int16_t OutSample(const std::vector<uint8_t>& out, size_t frame, int channel) {
    int16_t s;
    std::memcpy(&s, &out[frame * 4 + channel * 2], 2);
    return s;
}

TEST(PcmConvert, ResamplesByInterpolatingBetweenNeighbours) {
    struct Case {
        const char* what;
        int channels;
        uint32_t rate;
    } cases[] = {
        {"mono at 11025, twice the frames", 1, 11025},
        {"stereo at 16000", 2, 16000},
        {"stereo at 44100, every other frame", 2, 44100},
        {"mono at 8000", 1, 8000},
    };
    constexpr size_t kInFrames = 400;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const WaveFormat format = WaveFormat::Pcm(c.channels, static_cast<int>(c.rate), 16);
        const std::vector<uint8_t> raw = JumpyPcm(c.channels, kInFrames);
        const std::vector<uint8_t> out = ConvertToDevicePcm(format, raw.data(), raw.size(), 22050, SIZE_MAX);
        const size_t outFrames = kInFrames * 22050 / c.rate;
        ASSERT_EQ(out.size(), outFrames * 4);
        for (size_t i = 0; i < outFrames; ++i) {
            const double pos = static_cast<double>(i) * c.rate / 22050;
            const size_t a = static_cast<size_t>(pos), b = std::min(a + 1, kInFrames - 1);
            for (int ch = 0; ch < 2; ++ch) {
                const int from = c.channels == 1 ? 0 : ch;  // mono goes to both channels
                const double want = Jumpy(a, from) + (Jumpy(b, from) - Jumpy(a, from)) * (pos - static_cast<double>(a));
                ASSERT_NEAR(OutSample(out, i, ch), want, 2.0) << "frame " << i << " channel " << ch;
            }
        }
    }
    // Doubling the rate: every even frame is an input frame, every odd one the mean of its neighbours.
    const std::vector<uint8_t> raw = JumpyPcm(1, 3);
    const std::vector<uint8_t> out = ConvertToDevicePcm(WaveFormat::Pcm(1, 11025, 16), raw.data(), raw.size(), 22050, 6);
    ASSERT_EQ(out.size(), 6u * 4);
    EXPECT_EQ(OutSample(out, 2, 0), Jumpy(1, 0));
    EXPECT_EQ(OutSample(out, 3, 1), (Jumpy(1, 0) + Jumpy(2, 0)) / 2);
}

}  // namespace
