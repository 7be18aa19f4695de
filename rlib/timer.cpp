/*
 * Chains readings of a millisecond clock into seconds, from which FrameUpdate derives the frame
 * delta, the running time and the rates. Stop freezes the time FrameUpdate sees, and Start shifts
 * the base time so that the frozen span drops out of the running time.
 */
#include "rlib/timer.h"

#include "platform/sys/ms_clock.h"

CTimer* g_pTimer = nullptr;

float FrameDeltaSeconds() { return g_pTimer ? static_cast<float>(g_pTimer->GetFrameDelta()) : 0.0f; }

CTimer::CTimer(Clock clock) : m_clock(clock ? clock : &sys::MsClock) {}

double CTimer::Now() {
    const uint32_t raw = m_clock();
    if (!m_bClockStarted) {
        m_bClockStarted = true;
        m_dClockSeconds = raw * 0.001;
    } else {
        m_dClockSeconds += sys::ElapsedMs(m_lastRawMs, raw) * 0.001;
    }
    m_lastRawMs = raw;
    return m_dClockSeconds;
}

bool CTimer::Init() {
    m_dFrameCount = 0;
    m_fFramesPerSecond = 0;
    m_fAverageFrameRate = 0;
    m_bInitialised = 1;
    Reset();
    Start();
    return true;
}

double CTimer::Reset() {
    const double now = Now();
    m_dBaseTime = now;
    m_dLastTime = now;
    m_dStopTime = 0;
    m_bStopped = 0;
    return 0.0;
}

double CTimer::Start() {
    const double now = Now();
    // With base 0, a stop at 10 s and a start at 14 s move the base to 4, so the running time goes
    // on from 10.
    if (m_bStopped) m_dBaseTime += now - m_dStopTime;
    m_dStopTime = 0;
    m_dLastTime = now;
    m_bStopped = 0;
    return 0.0;
}

double CTimer::Stop() {
    // A repeated Stop keeps the first stop time, so Start removes the whole span.
    if (m_dStopTime == 0) m_dStopTime = Now();
    m_dLastTime = m_dStopTime;
    m_bStopped = 1;
    return 0.0;
}

bool CTimer::FrameUpdate() {
    // While stopped, t equals m_dLastTime: the delta is 0 and the running time stands still.
    const double t = m_dStopTime != 0 ? m_dStopTime : Now();
    m_dFrameDelta = t - m_dLastTime;
    m_dLastTime = t;
    m_fRunTime = float(t - m_dBaseTime);
    m_dFrameCount += 1;
    // The figures keep their last value where a divisor is 0 (a stopped frame, just after a restart).
    const float span = m_fRunTime - m_fStatisticsBase;
    if (span > 0) m_fAverageFrameRate = float(m_dFrameCount / span);
    // Sampled from one frame in ten: a delta of 0.02 s gives 50.
    if (uint64_t(m_dFrameCount) % 10 == 0 && m_dFrameDelta > 0) m_fFramesPerSecond = float(1.0 / m_dFrameDelta);
    return true;
}

uint32_t CTimer::GetRunTimeMs() const {
    const double ms = double(m_fRunTime) * 1000.0;
    return ms > 0 ? uint32_t(ms) : 0;
}

void CTimer::ResetStatistics() {
    m_dFrameCount = 0;
    m_fFramesPerSecond = 0;
    m_fAverageFrameRate = 0;
    m_fStatisticsBase = m_fRunTime;
}

double CTimer::GetSystemSeconds() { return Now(); }
