#pragma once
#include <cstdint>
#include <vector>

constexpr uint16_t kWaveFormatPcm = 1;

// The format block of a wave file's "fmt " chunk.
struct WaveFormat {
    uint16_t formatTag = kWaveFormatPcm;
    uint16_t channels = 2;
    uint32_t samplesPerSecond = 22050;
    uint32_t bytesPerSecond = 88200;
    uint16_t blockAlign = 4;
    uint16_t bitsPerSample = 16;
    std::vector<uint8_t> extra;  // the bytes after cbSize of a format that is not PCM

    static WaveFormat Pcm(int channels, int rate, int bits);
    // A PCM format whose fields agree with each other, in a shape we can play.
    bool IsPlayablePcm() const;
};
