#pragma once
// Switching the scene's presentation between the view's window and the current device mode's full size,
// moving to a device that can render in a window, and asking whether the graphics library is there at all.
#include <cstdint>
#include <vector>

// Flips between windowed presentation (the back buffer is the view's client area, the desktop's format)
// and the current mode's size and format, then resets the device. 0 on success.
int32_t ToggleFullScreen();
// Moves to the first device that can render windowed and creates it anew, windowed; the device objects of
// the managers are released before and restored after. 0 on success, 1 when the new device could not be
// made, kDisplayFailed when no device can render windowed.
int32_t ForceWindowed();
// Whether the graphics library the display system draws with can be loaded.
bool IsDisplayLibraryAvailable();

// A cursor image built from an icon's colour and mask rows (top row first, one 0x00RRGGBB colour and one
// mask flag per pixel): masked pixels become transparent, the others opaque; the watermark ORs a small
// mark into the top-left corner. Row-major ARGB, width x height.
// The view window put back at its saved rectangle (g_rcViewWindow); false when the surface cannot.
bool RestoreViewWindowPlacement();
// An icon's picture (as BuildCursorImage takes it) made the pointer's picture over the view; false when
// the icon is short or the surface cannot.
bool SetCursorFromIcon(const std::vector<uint32_t>& colours, const std::vector<uint8_t>& mask, int width,
                       int height, bool watermark);
// Whether the pointer is shown over the view in full-screen presentation (nothing sets it), and the
// pointer shown or hidden there.
extern bool g_bShowCursorWhenFullscreen;
bool ShowCursor(bool show);

std::vector<uint32_t> BuildCursorImage(const std::vector<uint32_t>& colours, const std::vector<uint8_t>& mask,
                                       int width, int height, bool watermark);
