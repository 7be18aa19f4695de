#pragma once
#include <cstdint>

constexpr int kWaveformCapacity = 40000;

// Magnitudes 0..1 of a recording in time order, appended at `nCount` by capture and by the decoder.
struct CWaveformData {
    float fMagnitudes[kWaveformCapacity + 2];
    int32_t nCount;
};
