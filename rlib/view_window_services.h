#pragma once
// What the display layer asks of the scene view's window, which the shell owns: the shell fills every entry
// once the device has started on the view and hands the table over in one call; releasing the device
// forgets it. Without a table (the headless device of the tests) each request does nothing and says false.
#include <cstdint>

struct ViewWindowServices {
    // The window moved and sized to a rectangle in screen pixels (left, top, right, bottom).
    bool (*PlaceWindow)(int left, int top, int right, int bottom);
    // The window's top-level frame covering the whole screen, or back as it was.
    bool (*SetFullScreen)(bool on);
    // The pointer over the window shown as this picture (row-major ARGB, top row first, hot spot at its
    // top-left), or hidden and shown again.
    bool (*SetCursorImage)(const uint32_t* argb, int width, int height);
    bool (*ShowCursorImage)(bool show);
};

// Takes the table when every entry is filled and returns null; otherwise takes nothing and returns the
// name of the first empty entry.
const char* ConnectViewWindowServices(const ViewWindowServices& services);
void DisconnectViewWindowServices();
// The table in use; null while none is connected.
const ViewWindowServices* ViewWindow();
