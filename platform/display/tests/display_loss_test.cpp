#include "platform/display/display_loss.h"

#include <gtest/gtest.h>

#include <X11/Xlib.h>

#include <cstdio>

namespace {

void SayLost() { std::fputs("the learner's work was saved\n", stderr); }

// A table without its one entry is refused by the entry's name, and the X connection's fatal-error
// handling is left as it was.
TEST(DisplayLossTest, ATableWithoutItsEntryIsRefusedByName) {
    const XIOErrorHandler before = XSetIOErrorHandler(nullptr);
    XSetIOErrorHandler(before);
    EXPECT_STREQ(display::WatchForDisplayLoss({nullptr}), "OnDisplayLost");
    EXPECT_EQ(XSetIOErrorHandler(before), before);
}

// Once watched, a broken connection runs the application's entry before the process ends.
TEST(DisplayLossTest, ABrokenConnectionRunsTheApplicationsEntryBeforeTheProcessEnds) {
    EXPECT_DEATH(
        {
            if (display::WatchForDisplayLoss({&SayLost})) return;
            const XIOErrorHandler handler = XSetIOErrorHandler(nullptr);
            XSetIOErrorHandler(handler);
            handler(nullptr);
        },
        "the learner's work was saved");
}

}  // namespace
