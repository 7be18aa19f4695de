#pragma once
#include <cstdint>

namespace audio {

// Volumes are attenuations in hundredths of a decibel, from kSilentVolume (-100 dB) to 0 (full level).
constexpr int32_t kSilentVolume = -10000;
constexpr int32_t kFullVolume = 0;

// Linear amplitude factor of a volume: 10^(v / 2000). -10000 and below count as silence.
float GainOfVolume(int32_t hundredthsDb);

}  // namespace audio
