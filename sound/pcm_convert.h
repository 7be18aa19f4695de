#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "sound/wave_format.h"

// Turns PCM of a playable wave format (8 or 16 bits, mono or stereo, any rate) into the device's
// 16-bit stereo at `rate`, resampling linearly when the rates differ. At most `maxFrames` frames are made:
// a buffer takes no more, and a long file at a low rate would otherwise grow many times its size.
std::vector<uint8_t> ConvertToDevicePcm(const WaveFormat& format, const uint8_t* data, size_t size, int rate,
                                        size_t maxFrames);
