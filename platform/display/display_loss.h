#pragma once

// The connection to the X server can break under the program (the server ends at logout, or the
// XWayland of a Wayland session goes): the toolkit then ends the process at once, saving nothing.
namespace display {

// Takes over the X connection's fatal-error handling, after the toolkit has opened its display.
void WatchForDisplayLoss();

// What the program does when the connection broke, before the process ends (the toolkit's own handler
// runs after it). Defined by the application; it must not talk to the display any more.
void OnDisplayLost();

}  // namespace display
