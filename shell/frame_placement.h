#pragma once
#include <wx/gdicmn.h>

class wxTopLevelWindow;

// The frame's size on a screen that has room for it; the whole window, borders and title bar included.
inline constexpr int kFrameWidth = 1024;
inline constexpr int kFrameHeight = 768;

// The frame's rectangle in a work area: its own size where that fits, else the largest size that does,
// centred either way.
wxRect FrameRectInWorkArea(const wxRect& area, const wxSize& wanted);

// Places the frame in the work area of its display (the screen less the desktop's panels, in the toolkit's
// logical pixels, so that a scaled desktop gets a frame it can hold): the title bar, the menus and List >
// Exit stay within reach.
void PlaceFrameOnScreen(wxTopLevelWindow& frame);
