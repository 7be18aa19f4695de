/*
 * Replaces the device and its surface as a pair, dropping the old device before the surface it
 * draws into.
 */
#include "platform/gfx/headless_device.h"

namespace gfx {

bool HeadlessDevice::Open(int width, int height, std::string* error) {
    device.reset();
    surface = EglHeadlessSurface::Create(width, height, error);
    if (!surface) return false;
    device = Device::Create(*surface, width, height, error);
    return device != nullptr;
}

}  // namespace gfx
