/*
 * Checks the clock's pace against a real sleep, and the difference of two readings on fixed
 * numbers.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "platform/sys/ms_clock.h"

TEST(MsClockTest, AdvancesInMilliseconds) {
    const uint32_t start = sys::MsClock();
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    const int32_t elapsed = sys::ElapsedMs(start, sys::MsClock());
    EXPECT_GE(elapsed, 29);
    // The upper bound is loose because a sleep can last longer on a busy machine.
    EXPECT_LT(elapsed, 5000);
}

TEST(MsClockTest, ElapsedIsCorrectAcrossTheWrap) {
    // 0xFFFFFF00 lies 256 before the wrap and 0x100 lies 256 after it, which makes 512, or 0x200.
    struct Case {
        uint32_t earlier;
        uint32_t later;
        int32_t expected;
    } cases[] = {
        {100, 6100, 6000},
        {0xFFFFFF00u, 0x00000100u, 0x200},
        {6100, 100, -6000},
    };
    for (const Case& c : cases) EXPECT_EQ(sys::ElapsedMs(c.earlier, c.later), c.expected);
}
