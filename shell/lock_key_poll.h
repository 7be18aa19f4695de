#pragma once
#include <cstdint>

// When the status bar's CAP, NUM and SCRL fields read the lock keys again. Each reading asks the X server
// three times per key, and the idle pass that asked on every frame spent more of the program's processor
// time on it than on the frame's own toolkit work. The keys change with keyboard events, so those (and
// the frame's activation, which follows keys pressed elsewhere) make a reading due at once; otherwise
// a reading is due a second after the last, for keys toggled by other means.
class CLockKeyPoll {
public:
    static constexpr int32_t kRereadMs = 1000;

    void NoteKeyboardEvent() { m_bKeyboardEvent = true; }
    // True when the keys are to be read at nowMs; the reading counts from then.
    bool TakeDue(uint32_t nowMs);

private:
    bool m_bKeyboardEvent = true;  // the first pass reads them
    uint32_t m_nLastReadMs = 0;
};
