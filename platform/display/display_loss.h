#pragma once

// The connection to the X server can break under the program (the server ends at logout, or the
// XWayland of a Wayland session goes): the toolkit then ends the process at once, saving nothing.
namespace display {

// What the program does when the connection broke, before the process ends (the toolkit's own handler
// runs after it); the application fills it. It must not talk to the display any more.
struct DisplayLossServices {
    void (*OnDisplayLost)();
};

// Takes over the X connection's fatal-error handling, after the toolkit has opened its display, and
// returns null; a table with an empty entry is refused by the entry's name and nothing is watched.
const char* WatchForDisplayLoss(const DisplayLossServices& services);

}  // namespace display
