#pragma once
#include <cstddef>
#include <cstdint>

// The exchange that model copies in the mesh-data folder are written and read through: the bytes at
// p and p + 1 change places for p = 0, stride, 2 x stride, ..., while both lie before the last
// kModelExchangeTail bytes, which are never touched. The pairs never overlap, so applying it twice gives
// the original bytes; a file not longer than the tail stays as it is.
constexpr size_t kModelExchangeStride = 7;
constexpr size_t kModelExchangeTail = 5;

void ExchangeModelBytes(uint8_t* bytes, size_t length);
