/*
 * Cuts a steady clock's millisecond count to its low 32 bits.
 */
#include "platform/sys/ms_clock.h"

#include <chrono>

namespace sys {

uint32_t MsClock() {
    using namespace std::chrono;
    const auto ms = duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
    return static_cast<uint32_t>(ms);
}

}  // namespace sys
