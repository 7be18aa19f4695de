#pragma once
#include <cstdint>

// Small value types shared by the record files. Records are raw little-endian images; these types have no
// padding so that their memory layout is the file layout.

struct Float3 {
    float x;
    float y;
    float z;
};
static_assert(sizeof(Float3) == 12);

// 32-bit ARGB colour as stored in the records.
using ArgbColour = uint32_t;

constexpr ArgbColour MakeArgb(uint8_t a, uint8_t r, uint8_t g, uint8_t b) {
    return (ArgbColour(a) << 24) | (ArgbColour(r) << 16) | (ArgbColour(g) << 8) | ArgbColour(b);
}
