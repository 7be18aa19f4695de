#include "platform/riff/pcm_wave.h"

namespace riff {

void PutWaveFormat(uint8_t* out16, const WaveFormatFields& format) {
    PutLe16(out16, format.formatTag);
    PutLe16(out16 + 2, format.channels);
    PutLe32(out16 + 4, format.samplesPerSecond);
    PutLe32(out16 + 8, format.bytesPerSecond);
    PutLe16(out16 + 12, format.blockAlign);
    PutLe16(out16 + 14, format.bitsPerSample);
}

WaveFormatFields Pcm16Format(uint16_t channels, uint32_t samplesPerSecond) {
    const uint16_t blockAlign = static_cast<uint16_t>(channels * 2);
    return {1, channels, samplesPerSecond, samplesPerSecond * blockAlign, blockAlign, 16};
}

bool BeginPcm16Wave(Writer& writer, uint16_t channels, uint32_t samplesPerSecond) {
    uint8_t fmt[16];
    PutWaveFormat(fmt, Pcm16Format(channels, samplesPerSecond));
    return writer.BeginRiff(FourCC("WAVE")) && writer.BeginChunk(FourCC("fmt ")) && writer.Write(fmt, sizeof(fmt)) &&
           writer.EndChunk() && writer.BeginChunk(FourCC("data"));
}

}  // namespace riff
