/*
 * Asks for a swap interval of 1 on the context current on the calling thread, so a context must be
 * made current first. An EGL context takes precedence; without one the GLX path searches the
 * extension string for a swap control it can call.
 */
#include "platform/gfx/display_sync.h"

#include <cstring>

#include <EGL/egl.h>
#include <GL/glx.h>

namespace gfx {

// Extension names are separated by spaces; a plain substring test would also match longer names.
bool HasExtension(const char* list, const char* name) {
    if (!list) return false;
    const size_t length = std::strlen(name);
    // A hit inside a longer name is stepped over: GLX_EXT_swap_control found in
    // GLX_EXT_swap_control_tear is followed by '_', so the search goes on behind it.
    for (const char* p = list; (p = std::strstr(p, name)) != nullptr; p += length) {
        const bool startsWord = p == list || p[-1] == ' ';
        const bool endsWord = p[length] == ' ' || p[length] == '\0';
        if (startsWord && endsWord) return true;
    }
    return false;
}

namespace {

template <typename Function>
Function GlxFunction(const char* name) {
    return reinterpret_cast<Function>(glXGetProcAddressARB(reinterpret_cast<const GLubyte*>(name)));
}

bool SyncGlx() {
    Display* display = glXGetCurrentDisplay();
    const GLXDrawable drawable = glXGetCurrentDrawable();
    if (!display || !drawable) return false;
    const char* extensions = glXQueryExtensionsString(display, DefaultScreen(display));
    // The list is consulted before the lookup because glXGetProcAddressARB may return a non-null
    // pointer even for a function the driver lacks.
    if (HasExtension(extensions, "GLX_EXT_swap_control")) {
        using SwapIntervalExt = void (*)(Display*, GLXDrawable, int);
        if (auto set = GlxFunction<SwapIntervalExt>("glXSwapIntervalEXT")) {
            set(display, drawable, 1);
            return true;
        }
    }
    if (HasExtension(extensions, "GLX_MESA_swap_control")) {
        using SwapIntervalMesa = int (*)(unsigned);
        // This call reports 0 for success, unlike the EXT one, which returns nothing. A refusal
        // here is final: the SGI variant is not tried.
        if (auto set = GlxFunction<SwapIntervalMesa>("glXSwapIntervalMESA")) return set(1) == 0;
    }
    if (HasExtension(extensions, "GLX_SGI_swap_control")) {
        using SwapIntervalSgi = int (*)(int);
        if (auto set = GlxFunction<SwapIntervalSgi>("glXSwapIntervalSGI")) return set(1) == 0;
    }
    return false;
}

}  // namespace

bool SyncPresentToDisplay() {
    if (eglGetCurrentContext() != EGL_NO_CONTEXT) {
        return eglSwapInterval(eglGetCurrentDisplay(), 1) == EGL_TRUE;
    }
    return SyncGlx();
}

}  // namespace gfx
