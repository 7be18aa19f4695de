/*
 * Swaps pairs in place: 14 bytes exchange 0-1 and 7-8, but 13 bytes only 0-1.
 */
#include "mindmap/model_byte_exchange.h"

#include <utility>

void ExchangeModelBytes(uint8_t* bytes, size_t length) {
    if (!bytes || length <= kModelExchangeTail) return;
    const size_t end = length - kModelExchangeTail;  // the first byte of the tail
    for (size_t p = 0; p + 1 < end; p += kModelExchangeStride) std::swap(bytes[p], bytes[p + 1]);
}
