/*
 * Lays out the header of a 16-bit PCM wave file in two ways: as 44 bytes in the caller's buffer
 * when the data size is known, or through a Writer that fills in the sizes later. Both take the
 * format fields from Pcm16Format and PutWaveFormat, so they agree.
 */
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
    // One 2-byte sample for every channel: stereo gives 4, and at 22050 samples a second 88200
    // bytes a second.
    const uint16_t blockAlign = static_cast<uint16_t>(channels * 2);
    return {1, channels, samplesPerSecond, samplesPerSecond * blockAlign, blockAlign, 16};
}

void PutPcm16WaveHeader(uint8_t* out44, uint16_t channels, uint32_t samplesPerSecond, uint32_t dataBytes) {
    PutLe32(out44, FourCC("RIFF"));
    // The RIFF size leaves out its own 8-byte header, so 4 data bytes give 36 + 4 = 40.
    PutLe32(out44 + 4, static_cast<uint32_t>(kPcm16WaveHeaderBytes - 8) + dataBytes);
    PutLe32(out44 + 8, FourCC("WAVE"));
    PutLe32(out44 + 12, FourCC("fmt "));
    PutLe32(out44 + 16, 16);
    PutWaveFormat(out44 + 20, Pcm16Format(channels, samplesPerSecond));
    PutLe32(out44 + 36, FourCC("data"));
    PutLe32(out44 + 40, dataBytes);
}

bool BeginPcm16Wave(Writer& writer, uint16_t channels, uint32_t samplesPerSecond) {
    uint8_t fmt[16];
    PutWaveFormat(fmt, Pcm16Format(channels, samplesPerSecond));
    return writer.BeginRiff(FourCC("WAVE")) && writer.BeginChunk(FourCC("fmt ")) && writer.Write(fmt, sizeof(fmt)) &&
           writer.EndChunk() && writer.BeginChunk(FourCC("data"));
}

}  // namespace riff
