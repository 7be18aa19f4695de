/*
 * Builds the format block of PCM sound from channels, rate and sample width, and decides whether a
 * block read from elsewhere can be played.
 */
#include "sound/wave_format.h"

WaveFormat WaveFormat::Pcm(int channels, int rate, int bits) {
    WaveFormat f;
    f.formatTag = kWaveFormatPcm;
    f.channels = static_cast<uint16_t>(channels);
    f.samplesPerSecond = static_cast<uint32_t>(rate);
    f.bitsPerSample = static_cast<uint16_t>(bits);
    // Bytes in one frame: 16-bit stereo gives 2 * 16 / 8 = 4.
    f.blockAlign = static_cast<uint16_t>(channels * bits / 8);
    f.bytesPerSecond = f.blockAlign * f.samplesPerSecond;
    return f;
}

bool WaveFormat::IsPlayablePcm() const {
    return formatTag == kWaveFormatPcm && (channels == 1 || channels == 2) &&
           (bitsPerSample == 8 || bitsPerSample == 16) && samplesPerSecond >= 1000 &&
           samplesPerSecond <= 192000 && blockAlign == channels * bitsPerSample / 8;
}
