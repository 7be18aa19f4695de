/*
 * Builds the output one frame at a time: each output position is mapped back to a fractional input
 * position, and the two input frames around it are blended per channel. Input already at the
 * device's rate and shape skips this and is copied. An empty result means the format or rate was
 * refused, or not one whole frame came in.
 */
#include "sound/pcm_convert.h"

#include <algorithm>
#include <cstring>

namespace {

// 8-bit samples are unsigned around 128, so 128 becomes 0 and 255 becomes 32512. Mono has one
// sample per frame, so both output channels read index 0.
int16_t SampleAt(const WaveFormat& f, const uint8_t* frame, int channel) {
    const int c = f.channels == 1 ? 0 : channel;
    if (f.bitsPerSample == 8) return static_cast<int16_t>((frame[c] - 128) << 8);
    return static_cast<int16_t>(frame[2 * c] | frame[2 * c + 1] << 8);
}

}  // namespace

std::vector<uint8_t> ConvertToDevicePcm(const WaveFormat& format, const uint8_t* data, size_t size, int rate,
                                        size_t maxFrames) {
    std::vector<uint8_t> out;
    if (!format.IsPlayablePcm() || rate <= 0) return out;
    const size_t inFrames = size / format.blockAlign;
    if (inFrames == 0) return out;
    if (format.channels == 2 && format.bitsPerSample == 16 && format.samplesPerSecond == static_cast<uint32_t>(rate)) {
        out.assign(data, data + std::min(inFrames, maxFrames) * 4);
        return out;
    }
    // 100 frames at 11025 Hz make 200 at 22050.
    const uint64_t outFrames =
        std::min<uint64_t>(inFrames * static_cast<uint64_t>(rate) / format.samplesPerSecond, maxFrames);
    out.resize(static_cast<size_t>(outFrames) * 4);
    for (uint64_t i = 0; i < outFrames; ++i) {
        // Position of output frame i in input frames, in 1/65536 steps.
        const uint64_t pos = (i * format.samplesPerSecond << 16) / static_cast<uint64_t>(rate);
        const size_t a = static_cast<size_t>(pos >> 16);
        // The last input frame has no successor and blends with itself, which keeps the read
        // inside the data.
        const size_t b = a + 1 < inFrames ? a + 1 : a;
        const int frac = static_cast<int>(pos & 0xFFFF);
        for (int ch = 0; ch < 2; ++ch) {
            const int sa = SampleAt(format, data + a * format.blockAlign, ch);
            const int sb = SampleAt(format, data + b * format.blockAlign, ch);
            const int v = sa + static_cast<int>((static_cast<int64_t>(sb - sa) * frac) >> 16);
            const auto s = static_cast<int16_t>(v);
            std::memcpy(&out[static_cast<size_t>(i) * 4 + 2 * ch], &s, 2);
        }
    }
    return out;
}
