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
// buffering and a depth buffer. The headless EGL surface implements it for tests and benchmarks. What the
// display layer asks of the window itself (placement, full screen, the pointer) is not the surface's: the
// shell hands it over as a table of its own (rlib/view_window_services.h).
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
};

}  // namespace gfx
