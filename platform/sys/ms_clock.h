#pragma once
#include <cstdint>

namespace sys {

// Milliseconds of a steady clock, wrapping at 2^32 like the millisecond clock the program was written for.
// Compare two readings with ElapsedMs, never with < or >, so the wrap is harmless.
uint32_t MsClock();

// Signed difference later - earlier, correct across one wrap of the 32-bit clock.
inline int32_t ElapsedMs(uint32_t earlier, uint32_t later) {
    return static_cast<int32_t>(later - earlier);
}

}  // namespace sys
