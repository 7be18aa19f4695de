#pragma once
#include <functional>

class wxWindow;

// A window manager maps a new frame some time after it is shown (a bare X server maps it at once), and a
// GL context can be made current only on a window that is on screen. Dispatches the toolkit's events
// until `window` is on screen or `seconds` have passed (waiting on events, never sleeping a fixed time);
// true when it is on screen. `alive` is checked between events: the frame may be closed meanwhile.
bool WaitUntilOnScreen(wxWindow* window, double seconds, const std::function<bool()>& alive);
