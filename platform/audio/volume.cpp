/*
 * Turns a volume into a linear gain, with exact values at and beyond both ends.
 */
#include "platform/audio/volume.h"

#include <cmath>

namespace audio {

float GainOfVolume(int32_t hundredthsDb) {
    if (hundredthsDb <= kSilentVolume) return 0.0f;
    if (hundredthsDb >= kFullVolume) return 1.0f;
    return static_cast<float>(std::pow(10.0, hundredthsDb / 2000.0));
}

}  // namespace audio
