/*
 * Hashes integer coordinates into noise, raises floats to integer powers for the shaping tables,
 * and hands out the cell of a 4x4 block that is due on a given frame. The functions share no
 * changing state, so equal inputs give equal results.
 */
#include "rlib/scenery/cloud_maths.h"

#include <cmath>

namespace {

// Each table is read at [k mod 4][k div 4].
constexpr int kBlendColumn[4][4] = {{0, 2, 2, 0}, {1, 3, 3, 1}, {1, 3, 3, 1}, {0, 2, 2, 0}};
constexpr int kBlendRow[4][4] = {{0, 2, 0, 2}, {1, 3, 1, 3}, {0, 2, 0, 2}, {1, 3, 1, 3}};
constexpr int kSumRow[4][4] = {{1, 3, 3, 1}, {0, 2, 2, 0}, {0, 2, 2, 0}, {1, 3, 3, 1}};
constexpr int kSumColumn[4][4] = {{0, 2, 0, 2}, {1, 3, 1, 3}, {0, 2, 0, 2}, {1, 3, 1, 3}};

void FillTable(int32_t (&table)[kCloudTableSize], float base) {
    for (int i = 0; i < kCloudTableSize; ++i) {
        const float product = 255.0f * PowerInt(base, i);
        table[i] = static_cast<int32_t>(product);
    }
}

}  // namespace

float CloudNoise(int32_t x, int32_t y, uint32_t t) {
    // Unsigned arithmetic wraps exactly as the 32-bit signed hash was meant to.
    uint32_t n = static_cast<uint32_t>(x) + 57u * static_cast<uint32_t>(y) + 131u * t;
    n ^= n << 13;
    // The mask keeps h below 2^31, so f runs from 1 down to -1 and the absolute value folds it
    // into 0..1: h = 0 gives 1, h = 2^30 gives 0.
    const uint32_t h = (n * (n * n * 15731u + 789221u) + 1376312589u) & 0x7fffffffu;
    const float f = 1.0f - static_cast<float>(h) / 1073741824.0f;
    return std::fabs(f);
}

float PowerInt(float x, int n) {
    float r = 1.0f;
    // Negating in unsigned arithmetic also covers the most negative int, which has no positive int
    // counterpart. For n = 5 (binary 101), r takes x, skips x^2 and takes x^4.
    unsigned e = n < 0 ? 0u - static_cast<unsigned>(n) : static_cast<unsigned>(n);
    for (;;) {
        if (e & 1u) r = r * x;
        e /= 2;
        if (e == 0) return n < 0 ? 1.0f / r : r;
        x = x * x;
    }
}

void FillSharpnessTable(int32_t (&table)[kCloudTableSize]) { FillTable(table, 0.94f); }
void FillAlphaTable(int32_t (&table)[kCloudTableSize]) { FillTable(table, 0.995f); }

// Frames 0 to 3 give (0,0), (1,1), (1,0), (0,1) and frame 4 moves on to (2,2); sixteen frames
// visit each of the 16 cells once.
InterleaveOffset BlendInterleave(uint32_t frame) {
    const uint32_t k = frame % 16;
    return {kBlendColumn[k % 4][k / 4], kBlendRow[k % 4][k / 4]};
}

InterleaveOffset SumInterleave(uint32_t frame) {
    const uint32_t k = frame % 16;
    return {kSumColumn[k % 4][k / 4], kSumRow[k % 4][k / 4]};
}
