/*
 * Makes an OpenGL context current with neither a draw nor a read surface, so pixels have to go
 * into framebuffer objects. Creation runs display, initialisation, API binding, context and
 * make-current in that order, and the first failing step ends it with null and a reason.
 * Presenting shows nothing and only raises a counter.
 */
#include "platform/gfx/egl_headless_surface.h"

#include <cstdio>

#include <EGL/egl.h>
#include <EGL/eglext.h>

namespace gfx {

namespace {

std::string EglFailure(const char* step) {
    char text[96];
    // eglGetError reports on the latest EGL call of this thread, so this must run straight after
    // the failed step, before any clean-up such as eglTerminate.
    snprintf(text, sizeof text, "%s failed (EGL error 0x%04X)", step, static_cast<unsigned>(eglGetError()));
    return text;
}

}  // namespace

std::unique_ptr<EglHeadlessSurface> EglHeadlessSurface::Create(int width, int height, std::string* error) {
    std::string ignored;
    std::string& why = error ? *error : ignored;
    auto getPlatformDisplay =
        reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
    if (!getPlatformDisplay) {
        why = "EGL has no eglGetPlatformDisplayEXT";
        return nullptr;
    }
    EGLDisplay display = getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
    if (display == EGL_NO_DISPLAY) {
        why = EglFailure("surfaceless display");
        return nullptr;
    }
    EGLint major = 0, minor = 0;
    if (!eglInitialize(display, &major, &minor)) {
        why = EglFailure("eglInitialize");
        return nullptr;
    }
    // The bound API is per-thread state that eglCreateContext reads; it starts as OpenGL ES, for
    // which the core profile attributes below would not fit.
    if (!eglBindAPI(EGL_OPENGL_API)) {
        why = EglFailure("eglBindAPI");
        eglTerminate(display);
        return nullptr;
    }
    const EGLint attributes[] = {EGL_CONTEXT_MAJOR_VERSION, 3, EGL_CONTEXT_MINOR_VERSION, 3,
                                 EGL_CONTEXT_OPENGL_PROFILE_MASK, EGL_CONTEXT_OPENGL_CORE_PROFILE_BIT,
                                 EGL_NONE};
    // No config is needed because the context is never paired with an EGL surface.
    EGLContext context = eglCreateContext(display, EGL_NO_CONFIG_KHR, EGL_NO_CONTEXT, attributes);
    if (context == EGL_NO_CONTEXT) {
        why = EglFailure("eglCreateContext (GL 3.3 core)");
        eglTerminate(display);
        return nullptr;
    }
    // From here the object owns the context, so the failure return below needs no clean-up of its
    // own: the destructor does it.
    std::unique_ptr<EglHeadlessSurface> surface(new EglHeadlessSurface);
    surface->display_ = display;
    surface->context_ = context;
    surface->size_ = {width, height};
    if (!surface->MakeCurrent()) {
        why = EglFailure("eglMakeCurrent");
        return nullptr;
    }
    return surface;
}

EglHeadlessSurface::~EglHeadlessSurface() {
    if (!display_) return;
    // Released first, since EGL puts off destroying a context while it is still current.
    eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    if (context_) eglDestroyContext(display_, context_);
    // The display stays initialised: terminating it unloads the driver, after which the sanitizer
    // cannot name the driver's own leftover allocations. The next surface reuses the display.
    eglReleaseThread();
}

bool EglHeadlessSurface::MakeCurrent() {
    return eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, context_) == EGL_TRUE;
}

void EglHeadlessSurface::PresentFrame() { ++presents_; }

}  // namespace gfx
