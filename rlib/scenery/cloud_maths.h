#pragma once
// The arithmetic of the cloud generator, kept apart so each rule can be checked on its own: the hashed
// value noise, the power by repeated squaring the shaping tables are built with, and the 4x4 interleave
// that spreads the per-frame work over sixteen frames.
#include <cstdint>

constexpr int kCloudTableSize = 256;

// 0..1 from a 32-bit hash of (x, y) and the millisecond reading t, in wrap-around arithmetic.
float CloudNoise(int32_t x, int32_t y, uint32_t t);

// x to the power n, every product rounded to a 32-bit float; 1 / result for negative n.
float PowerInt(float x, int n);

// Entry i = 255 x 0.94^i (sharpness) and 255 x 0.995^i (alpha), truncated.
void FillSharpnessTable(int32_t (&table)[kCloudTableSize]);
void FillAlphaTable(int32_t (&table)[kCloudTableSize]);

// Column and row offsets (0..3) of frame k (taken modulo 16) for the octave blend and for the sum.
struct InterleaveOffset {
    int column;
    int row;
};
InterleaveOffset BlendInterleave(uint32_t frame);
InterleaveOffset SumInterleave(uint32_t frame);
