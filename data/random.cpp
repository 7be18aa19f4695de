/*
 * Keeps one shared generator state that each draw advances, so the same seed and the same order of
 * calls repeat the same results.
 */
#include "data/random.h"

namespace {
uint32_t g_randomState = 1;
}

void SeedRandom(uint32_t seed) {
    g_randomState = seed;
}

int Random15() {
    g_randomState = g_randomState * 214013u + 2531011u;
    return static_cast<int>((g_randomState >> 16) & 0x7FFF);
}

int RandomInt(int n) {
    // 64-bit product: the same result wherever n * 32767 fits in 32 bits, and no overflow where it does not.
    const int result = static_cast<int>((static_cast<int64_t>(n) * Random15()) / kRandomMax);
    return result > n ? 0 : result;
}

float RandomFloat(float x) {
    return static_cast<float>(Random15()) * x * 10.0f / 327670.0f;
}

int PickRandomActiveEntry(int count, const ActiveEntry* entries) {
    if (count <= 0) return 0;
    // A draw of 32767 gives count itself, so the next line clamps it to the last index.
    int s = static_cast<int>((static_cast<int64_t>(count) * Random15()) / kRandomMax);
    if (s > count - 1) s = count - 1;
    if (entries[s].bActive) return s;
    for (int i = s + 1; i < count; ++i) {
        if (entries[i].bActive == 1) return i;
    }
    // Entry 0 is not tested here; it is the answer anyway when nothing is found.
    for (int i = s - 1; i >= 1; --i) {
        if (entries[i].bActive == 1) return i;
    }
    return 0;
}
