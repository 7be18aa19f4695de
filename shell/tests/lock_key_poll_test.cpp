#include "shell/lock_key_poll.h"

#include <gtest/gtest.h>

namespace {

// Each step is an idle pass at a time, after a keyboard event or not, and whether it reads the keys.
TEST(LockKeyPollTest, ReadsAfterKeyboardEventsAndOnceASecondOtherwise) {
    struct Step {
        uint32_t nowMs;
        bool keyboardEvent;
        bool due;
    };
    const uint32_t start = 0xFFFFFC00u;  // the clock wraps between the readings below
    const Step steps[] = {
        {start, false, true},           // the first pass
        {start + 16, false, false},     // the frames after it
        {start + 999, false, false},
        {start + 1000, false, true},    // a second later
        {start + 1016, true, true},     // a key pressed: at once
        {start + 1032, false, false},
        {start + 2015, false, false},
        {start + 2016, false, true},
    };
    CLockKeyPoll poll;
    for (const Step& s : steps) {
        SCOPED_TRACE(s.nowMs - start);
        if (s.keyboardEvent) poll.NoteKeyboardEvent();
        EXPECT_EQ(poll.TakeDue(s.nowMs), s.due);
    }
}

}  // namespace
