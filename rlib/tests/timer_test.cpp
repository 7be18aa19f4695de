/*
 * Runs CTimer on a fake clock, so that frame times are exact and no test has to wait. FakeClock
 * returns g_clockMs, which At sets and FrameAt sets just before it calls FrameUpdate. The timer is
 * built before SetUp runs, while the clock may still show the previous test's time, so each test
 * sets its start and then calls Init.
 */
#include "rlib/timer.h"

#include <gtest/gtest.h>

namespace {

uint32_t g_clockMs = 0;
uint32_t FakeClock() { return g_clockMs; }

class TimerTest : public ::testing::Test {
protected:
    void At(uint32_t ms) { g_clockMs = ms; }
    void FrameAt(uint32_t ms) {
        At(ms);
        timer.FrameUpdate();
    }
    void SetUp() override { At(5000); }
    CTimer timer{&FakeClock};
};

TEST_F(TimerTest, DeltaAndRunTimeFollowTheClock) {
    timer.Init();
    FrameAt(5016);
    EXPECT_NEAR(timer.GetFrameDelta(), 0.016, 1e-9);
    FrameAt(5050);
    EXPECT_NEAR(timer.GetFrameDelta(), 0.034, 1e-9);
    EXPECT_NEAR(timer.GetRunTime(), 0.050, 1e-6);
    EXPECT_EQ(timer.GetRunTimeMs(), 50u);
}

TEST_F(TimerTest, StoppedSpansNeverReachTheRunTime) {
    At(0);
    timer.Init();
    FrameAt(10000);
    timer.Stop();                 // 10.0 s
    At(12000);
    timer.Stop();                 // a second stop keeps the first stop time
    FrameAt(20000);
    EXPECT_EQ(timer.GetFrameDelta(), 0.0);
    EXPECT_FLOAT_EQ(timer.GetRunTime(), 10.0f);
    At(25000);
    timer.Start();                // 25.0 s: 15 s left out
    FrameAt(25040);
    EXPECT_NEAR(timer.GetFrameDelta(), 0.040, 1e-9);
    EXPECT_NEAR(timer.GetRunTime(), 10.040, 1e-5);
}

TEST_F(TimerTest, StartWithoutStopShortensOnlyTheNextDelta) {
    timer.Init();
    FrameAt(6000);
    At(6100);
    timer.Start();
    // The delta counts from the Start at 6100, so it is 20 ms and not 120, while the run time
    // still spans 5000 to 6120.
    FrameAt(6120);
    EXPECT_NEAR(timer.GetFrameDelta(), 0.020, 1e-9);
    EXPECT_NEAR(timer.GetRunTime(), 1.120, 1e-6);
}

TEST_F(TimerTest, RunTimeMillisecondsTruncateTheFloatRunTime) {
    At(0);
    timer.Init();
    FrameAt(2500);
    EXPECT_EQ(timer.GetRunTimeMs(), 2500u);
    FrameAt(2501);  // 2.501 is a little under itself in float: truncation gives 2500
    EXPECT_EQ(timer.GetRunTimeMs(), uint32_t(double(2.501f) * 1000.0));
}

TEST_F(TimerTest, ClockWrapIsAnOrdinaryStep) {
    At(0xFFFFFF00u);  // 256 ms before the 32-bit millisecond clock wraps
    timer.Init();
    FrameAt(0xFFFFFFF0u);
    // The unsigned difference across the wrap is 32 ms. With the 240 ms before it the run time is
    // 272 ms, and the 16 ms after the restart make 288.
    FrameAt(0x00000010u);
    EXPECT_NEAR(timer.GetFrameDelta(), 0.032, 1e-9);
    EXPECT_NEAR(timer.GetRunTime(), 0.272, 1e-5);
    timer.Stop();
    At(0x00001000u);
    timer.Start();
    FrameAt(0x00001010u);
    EXPECT_NEAR(timer.GetRunTime(), 0.288, 1e-5);
}

TEST_F(TimerTest, FramesPerSecondIsTakenEveryTenthFrame) {
    At(0);
    timer.Init();
    for (uint32_t i = 1; i <= 9; ++i) FrameAt(i * 10);
    EXPECT_EQ(timer.GetFramesPerSecond(), 0.0f);
    FrameAt(120);  // tenth frame, 30 ms after the ninth
    EXPECT_NEAR(timer.GetFramesPerSecond(), 1.0 / 0.030, 1e-3);
    // The average covers ten frames in 120 ms, about 83 a second, while the value above comes from
    // the last 30 ms alone.
    EXPECT_NEAR(timer.GetAverageFrameRate(), 10 / 0.120, 1e-2);
    timer.ResetStatistics();
    timer.Stop();
    // A zero delta must give a rate of 0 instead of a division by zero.
    for (int i = 0; i < 10; ++i) timer.FrameUpdate();  // stopped tenth frame: delta 0
    EXPECT_EQ(timer.GetFramesPerSecond(), 0.0f);
    EXPECT_EQ(timer.GetAverageFrameRate(), 0.0f);
}

}  // namespace
