/*
 * Decides whether a reading is due and, if so, restarts the interval.
 */
#include "shell/lock_key_poll.h"

#include "platform/sys/ms_clock.h"

bool CLockKeyPoll::TakeDue(uint32_t nowMs) {
    if (!m_bKeyboardEvent && sys::ElapsedMs(m_nLastReadMs, nowMs) < kRereadMs) return false;
    m_bKeyboardEvent = false;
    m_nLastReadMs = nowMs;
    return true;
}
