#include "rlib/scenery/lattice_noise.h"

#include <cmath>
#include <cstdint>

float LatticeNoise(float x, float y) {
    const float sum = 57.0f * y + x;
    if (!std::isfinite(sum)) return 0.0f;
    // The truncated sum modulo 2^32: fmod keeps it inside the range an integer conversion allows.
    const double wrapped = std::fmod(std::trunc(static_cast<double>(sum)), 4294967296.0);
    uint32_t n = static_cast<uint32_t>(static_cast<int64_t>(wrapped));
    n ^= n << 13;
    const uint32_t h = (n * (n * n * 15731u + 789221u) + 1376312589u) & 0x7fffffffu;
    return std::fabs(1.0f - static_cast<float>(h) / 1073741824.0f);
}
