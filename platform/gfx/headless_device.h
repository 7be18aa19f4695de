#pragma once
// A device on the headless EGL surface: what tests and benchmarks draw with.
#include <memory>
#include <string>

#include "platform/gfx/device.h"
#include "platform/gfx/egl_headless_surface.h"

namespace gfx {

struct HeadlessDevice {
    std::unique_ptr<EglHeadlessSurface> surface;
    std::unique_ptr<Device> device;  // destroyed first: declared last

    // False with a reason in *error when no headless GL 3.3 context is available.
    bool Open(int width, int height, std::string* error);
};

}  // namespace gfx
