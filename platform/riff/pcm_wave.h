#pragma once
#include <cstddef>
#include <cstdint>

#include "platform/riff/riff_file.h"

namespace riff {

// The first 16 bytes of a wave file's "fmt " chunk, which every format has.
struct WaveFormatFields {
    uint16_t formatTag;
    uint16_t channels;
    uint32_t samplesPerSecond;
    uint32_t bytesPerSecond;
    uint16_t blockAlign;
    uint16_t bitsPerSample;
};

void PutWaveFormat(uint8_t* out16, const WaveFormatFields& format);

// Integer PCM of 16 bits a sample.
WaveFormatFields Pcm16Format(uint16_t channels, uint32_t samplesPerSecond);

// The 44-byte header of a whole 16-bit PCM wave file of `dataBytes` sample bytes, for a file made in memory.
constexpr size_t kPcm16WaveHeaderBytes = 44;
void PutPcm16WaveHeader(uint8_t* out44, uint16_t channels, uint32_t samplesPerSecond, uint32_t dataBytes);

// Starts a 16-bit PCM wave in a created writer: the RIFF "WAVE" chunk, its 16-byte "fmt " chunk, and the
// "data" chunk, left open for the samples; Close fixes the sizes.
bool BeginPcm16Wave(Writer& writer, uint16_t channels, uint32_t samplesPerSecond);

}  // namespace riff
