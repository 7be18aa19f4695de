#pragma once
#include <cstdint>

// The program's random numbers: a 15-bit linear congruential generator (results 0..32767), the range every
// formula of the program was written for. Seeded from the millisecond clock when the options are applied.

constexpr int kRandomMax = 32767;

void SeedRandom(uint32_t seed);
int Random15();

// An integer in 0..n: (n * r) / 32767, a result above n becomes 0. n is only reached when r is 32767.
int RandomInt(int n);

// A float in 0..x.
float RandomFloat(float x);

// An 8-byte table row whose fifth byte is an active flag.
struct ActiveEntry {
    int32_t nValue;
    uint8_t bActive;
    uint8_t reserved[3];
};
static_assert(sizeof(ActiveEntry) == 8);

// A random index of an active entry: the random start when active, else the first active entry above it,
// else the first one below it down to 1, else 0.
int PickRandomActiveEntry(int count, const ActiveEntry* entries);
