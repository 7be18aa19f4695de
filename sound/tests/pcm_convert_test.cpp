#include "sound/pcm_convert.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

namespace {

// Raw PCM of `frames` frames in a format, each sample a slow ramp so resampled values are predictable.
std::vector<uint8_t> Ramp(const WaveFormat& f, size_t frames) {
    std::vector<uint8_t> raw(frames * f.blockAlign);
    for (size_t i = 0; i < frames; ++i) {
        for (int c = 0; c < f.channels; ++c) {
            uint8_t* p = &raw[i * f.blockAlign + c * (f.bitsPerSample / 8)];
            if (f.bitsPerSample == 8) {
                *p = static_cast<uint8_t>(128 + (i % 100));
            } else {
                const auto s = static_cast<int16_t>((i % 1000) * 16 * (c ? -1 : 1));
                std::memcpy(p, &s, 2);
            }
        }
    }
    return raw;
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

}  // namespace
