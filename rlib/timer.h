#pragma once
// The frame timer: seconds since the previous frame, the running time with every stopped span left
// out, a frame count and two frame-rate figures. Stopped while the scene view lacks the focus or a menu
// is open, so that time spent there never reaches the animations.
#include <cstdint>

class CTimer {
public:
    // The millisecond clock the timer reads; sys::MsClock unless a test gives its own.
    using Clock = uint32_t (*)();
    explicit CTimer(Clock clock = nullptr);

    bool Init();
    double Reset();
    double Start();
    double Stop();
    bool FrameUpdate();

    double GetFrameDelta() const { return m_dFrameDelta; }
    float GetRunTime() const { return m_fRunTime; }
    uint32_t GetRunTimeMs() const;
    float GetFramesPerSecond() const { return m_fFramesPerSecond; }
    float GetAverageFrameRate() const { return m_fAverageFrameRate; }
    void ResetStatistics();
    double GetSystemSeconds();
    bool IsStopped() const { return m_bStopped != 0; }

private:
    // The clock in seconds. Readings are chained through their 32-bit difference, so the clock's wrap
    // after 49.7 days is a step like any other instead of a jump of minus 49.7 days.
    double Now();

    Clock m_clock;
    uint32_t m_lastRawMs = 0;
    double m_dClockSeconds = 0;
    bool m_bClockStarted = false;

    uint8_t m_bInitialised = 0;
    uint8_t m_bStopped = 0;
    double m_dLastTime = 0;
    double m_dBaseTime = 0;
    double m_dStopTime = 0;
    double m_dFrameDelta = 0;
    float m_fRunTime = 0;
    float m_fStatisticsBase = 0;
    double m_dFrameCount = 0;
    float m_fFramesPerSecond = 0;
    float m_fAverageFrameRate = 0;
};

extern CTimer* g_pTimer;

// The frame timer's last delta in seconds; 0 while there is no timer.
float FrameDeltaSeconds();
