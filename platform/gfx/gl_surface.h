#pragma once
// The window (or off-screen stand-in) that a Device draws into. The device needs only an OpenGL 3.3
// core context and three things from whoever owns it:
//
//   MakeCurrent()       make the surface's context current on this thread; true on success.
//   PresentFrame()      show what was just drawn or copied into WindowFramebuffer() (a buffer swap);
//                       that framebuffer is bound when it is called.
//   FramebufferSize()   the drawable's size in framebuffer pixels (on HiDPI screens the logical
//                       client size times the content scale factor).
//
// When HasWindow() is true and the drawable has the back buffer's size, the device draws straight into
// WindowFramebuffer() and, while it keeps frames, copies each into its own frame before PresentFrame();
// otherwise it draws into its own frame and Present copies that into WindowFramebuffer() (scaled to the
// drawable) before calling PresentFrame().
//
// The scene view implements this on a wxGLCanvas: MakeCurrent calls wxGLCanvas::SetCurrent(context),
// PresentFrame calls SwapBuffers, FramebufferSize is GetClientSize() * GetContentScaleFactor(). Create
// the context with wxGLContextAttrs().CoreProfile().OGLVersion(3, 3) and the canvas with RGBA, double
// buffering and a depth buffer. The headless EGL surface implements it for tests and benchmarks.
#include <cstdint>

#include "platform/gfx/gfx_types.h"

namespace gfx {

class GlSurface {
public:
    virtual ~GlSurface() = default;
    virtual bool MakeCurrent() = 0;
    virtual void PresentFrame() = 0;
    virtual Size FramebufferSize() const = 0;
    virtual bool HasWindow() const = 0;
    // GL name of the framebuffer that reaches the screen; 0 is the window's own.
    virtual uint32_t WindowFramebuffer() const { return 0; }

    // Window services of the display layer. A surface without a window, or without the service, does
    // nothing and says false.
    // The window moved and sized to a rectangle in screen pixels (left, top, right, bottom).
    virtual bool PlaceWindow(int, int, int, int) { return false; }
    // The window's top-level frame covering the whole screen, or back as it was.
    virtual bool SetFullScreen(bool) { return false; }
    // The pointer over the window shown as this picture (row-major ARGB, top row first, hot spot at its
    // top-left), or hidden and shown again.
    virtual bool SetCursorImage(const uint32_t*, int, int) { return false; }
    virtual bool ShowCursorImage(bool) { return false; }
};

}  // namespace gfx
