/*
 * Copies a rectangle of the root window into a vector, row by row, over a short-lived connection
 * to the default display.
 */
#include "tests/support/screen_pixels.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace testing_support {

std::vector<uint32_t> ShownScreenPixels(int left, int top, int width, int height) {
    std::vector<uint32_t> pixels;
    if (width <= 0 || height <= 0) return pixels;
    Display* display = XOpenDisplay(nullptr);
    if (!display) return pixels;
    XImage* image = XGetImage(display, DefaultRootWindow(display), left, top, unsigned(width), unsigned(height),
                              AllPlanes, ZPixmap);
    if (image) {
        pixels.reserve(size_t(width) * size_t(height));
        // The mask keeps the low 24 bits, so a pixel value of 0xFF102030 is stored as 0x102030.
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) pixels.push_back(uint32_t(XGetPixel(image, x, y)) & 0xFFFFFFu);
        XDestroyImage(image);
    }
    XCloseDisplay(display);
    return pixels;
}

}  // namespace testing_support
