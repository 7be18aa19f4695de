/*
 * Answers questions about displays and devices for an OpenGL layer shown as a single adapter,
 * number 0, with one hardware device. The answers come from small constant tables and a stored
 * desktop mode, so nothing here asks the screen. A caller reads the mode count, walks the modes by
 * index, checks formats, and then creates the device. A wrong adapter, device type or null output
 * is refused with false, zero or a null pointer.
 */
#include "rlib/display_system.h"

#include <cstring>
#include <iterator>

namespace {

constexpr DisplayMode kSizes[] = {{640, 480, 0, {}},   {800, 600, 0, {}},   {1024, 768, 0, {}},
                                  {1280, 720, 0, {}},  {1280, 1024, 0, {}}, {1600, 900, 0, {}},
                                  {1920, 1080, 0, {}}};
constexpr uint32_t kRates[] = {60, 75};
constexpr gfx::Format kColourFormats[] = {gfx::Format::X8R8G8B8, gfx::Format::R5G6B5};
// 7 sizes x 2 rates x 2 formats = 28 modes; a new table row changes the count by itself.
constexpr uint32_t kModeCount = std::size(kSizes) * std::size(kRates) * std::size(kColourFormats);

bool IsOurs(uint32_t adapter, DeviceType type) { return adapter == 0 && type == DeviceType::Hardware; }

bool IsColourFormat(gfx::Format f) { return f == gfx::Format::X8R8G8B8 || f == gfx::Format::R5G6B5; }

}  // namespace

bool GlDisplaySystem::GetAdapterIdentifier(uint32_t adapter, AdapterIdentifier* out) {
    if (adapter != 0 || !out) return false;
    *out = {};
    // The record was zeroed and the copy stops one byte short, so the text always ends in a null.
    std::strncpy(out->description, "OpenGL 3.3 core", sizeof out->description - 1);
    std::strncpy(out->driver, "Mesa or the system's GL driver", sizeof out->driver - 1);
    return true;
}

bool GlDisplaySystem::GetAdapterDisplayMode(uint32_t adapter, DisplayMode* out) {
    if (adapter != 0 || !out) return false;
    *out = desktop_;
    return true;
}

uint32_t GlDisplaySystem::GetAdapterModeCount(uint32_t adapter) { return adapter == 0 ? kModeCount : 0; }

bool GlDisplaySystem::EnumAdapterModes(uint32_t adapter, uint32_t index, DisplayMode* out) {
    if (adapter != 0 || index >= kModeCount || !out) return false;
    // The index counts rates fastest, then sizes, then formats, with 14 modes per format. Index 17
    // gives 17 % 14 = 3 and 3 / 2 = 1, so 800x600; 17 % 2 = 1, so 75 Hz; 17 / 14 = 1, so R5G6B5.
    const uint32_t perFormat = std::size(kSizes) * std::size(kRates);
    *out = kSizes[(index % perFormat) / std::size(kRates)];
    out->refreshRate = kRates[index % std::size(kRates)];
    out->format = kColourFormats[index / perFormat];
    return true;
}

bool GlDisplaySystem::GetDeviceCaps(uint32_t adapter, DeviceType type, DeviceCapabilities* out) {
    if (!IsOurs(adapter, type) || !out) return false;
    *out = gfx::DeviceCaps{};
    return true;
}

bool GlDisplaySystem::CheckDeviceType(uint32_t adapter, DeviceType type, gfx::Format displayFormat,
                                      gfx::Format backBufferFormat, bool) {
    // The back buffer must have exactly the display's format, windowed or not.
    return IsOurs(adapter, type) && IsColourFormat(displayFormat) && displayFormat == backBufferFormat;
}

bool GlDisplaySystem::CheckDepthFormat(uint32_t adapter, DeviceType type, gfx::Format adapterFormat,
                                       gfx::Format depthFormat) {
    return IsOurs(adapter, type) && IsColourFormat(adapterFormat) &&
           (depthFormat == gfx::Format::D16 || depthFormat == gfx::Format::D24S8);
}

bool GlDisplaySystem::CheckTextureFormat(uint32_t adapter, DeviceType type, gfx::Format adapterFormat,
                                         gfx::Format textureFormat) {
    return IsOurs(adapter, type) && IsColourFormat(adapterFormat) && gfx::Device::IsTextureFormatSupported(textureFormat);
}

std::unique_ptr<gfx::Device> GlDisplaySystem::CreateDevice(uint32_t adapter, DeviceType type,
                                                           const PresentParams& params, std::string* error) {
    if (!IsOurs(adapter, type) || !params.deviceWindow) {
        if (error) *error = "no such device";
        return nullptr;
    }
    // Only the window and the back buffer size are passed on from the parameters; the window was
    // checked above because it is dereferenced here.
    return gfx::Device::Create(*params.deviceWindow, int(params.backBufferWidth), int(params.backBufferHeight),
                               error);
}
