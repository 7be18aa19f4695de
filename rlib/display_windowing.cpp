/*
 * Switches the display between a window and the full screen, puts the view window back in place,
 * and builds and sets cursor images. ToggleFullScreen resets the existing device with new
 * presentation parameters. ForceWindowed is its fallback: it releases the device and creates one
 * on an adapter entry that can render windowed. Both work on the shared display globals and end by
 * making rendering active again only if no pause is outstanding. Window and cursor work goes
 * through the ViewWindow services, which may be absent.
 */
#include "rlib/display_windowing.h"

#include <dlfcn.h>

#include <algorithm>

#include "rlib/device_object_hooks.h"
#include "rlib/display_device.h"
#include "rlib/view_window_services.h"

void ReleaseDeviceOnly();  // display_device.cpp: the device alone, the display system stays

namespace {

// Null when either stored index is out of range, as it is before any adapter has been enumerated.
DeviceInfo* CurrentDevice() {
    if (g_CurrentAdapter >= g_AdapterCount) return nullptr;
    AdapterInfo& adapter = g_Adapters[g_CurrentAdapter];
    return adapter.currentDevice < adapter.deviceCount ? &adapter.devices[adapter.currentDevice] : nullptr;
}

// Reads g_CurrentAdapter unchecked, so call it only after CurrentDevice has returned a device.
void FillPresentParams(const DeviceInfo& device) {
    const AdapterInfo& adapter = g_Adapters[g_CurrentAdapter];
    const DisplayModeInfo& mode = device.modes[device.currentMode];
    g_PresentParams.windowed = g_bWindowed;
    g_PresentParams.multiSampleType = g_bWindowed ? device.windowedMultiSample : device.fullScreenMultiSample;
    g_PresentParams.autoDepthStencilFormat = mode.depthFormat;
    g_PresentParams.deviceWindow = g_hViewWnd;
    if (g_bWindowed) {
        // Clamped so that a view with no area still asks for a 1x1 back buffer.
        g_PresentParams.backBufferWidth = uint32_t(std::max(1, g_rcViewClient.Width()));
        g_PresentParams.backBufferHeight = uint32_t(std::max(1, g_rcViewClient.Height()));
        g_PresentParams.backBufferFormat = adapter.desktopMode.format;
    } else {
        g_PresentParams.backBufferWidth = std::max(1u, mode.width);
        g_PresentParams.backBufferHeight = std::max(1u, mode.height);
        g_PresentParams.backBufferFormat = mode.format;
    }
}

// Row masks of the watermark: bit 15 is column 0.
constexpr uint16_t kWatermarkRows[5] = {0xCCC0, 0xA2A0, 0xA4A0, 0xA2A0, 0xCCC0};

}  // namespace

int32_t ToggleFullScreen() {
    DeviceInfo* device = CurrentDevice();
    if (!device || !g_pDevice) return kDisplayFailed;
    // This device cannot leave full screen by a reset, so ForceWindowed looks for one that can.
    if (!g_bWindowed && !device->canRenderWindowed) return ForceWindowed();
    g_DisplaySettings.active = false;
    g_bWindowed = !g_bWindowed;
    device->windowed = g_bWindowed;
    OnDisplayModeChange();
    // Must follow the flip of g_bWindowed, which decides between client area and mode size, and
    // precede the reset.
    FillPresentParams(*device);
    // The frame covers the screen while presentation does.
    if (const ViewWindowServices* window = ViewWindow()) window->SetFullScreen(!g_bWindowed);
    if (ResetDisplayDevice() != 0) return g_bWindowed ? ForceWindowed() : kDisplayFailed;
    if (g_bWindowed) RestoreViewWindowPlacement();
    g_DisplaySettings.active = g_DisplaySettings.pauseCount == 0;
    return 0;
}

bool g_bShowCursorWhenFullscreen = false;

// Passes the saved edges, not a width and height. An empty rectangle or absent services leave the
// window alone and give false.
bool RestoreViewWindowPlacement() {
    const ViewRect& r = g_rcViewWindow;
    const ViewWindowServices* window = ViewWindow();
    if (!window || r.Width() <= 0 || r.Height() <= 0) return false;
    return window->PlaceWindow(r.left, r.top, r.right, r.bottom);
}

bool SetCursorFromIcon(const std::vector<uint32_t>& colours, const std::vector<uint8_t>& mask, int width,
                       int height, bool watermark) {
    const size_t count = width > 0 && height > 0 ? size_t(width) * size_t(height) : 0;
    const ViewWindowServices* window = ViewWindow();
    if (!window || count == 0 || colours.size() < count || mask.size() < count) return false;
    // This buffer dies on return, so the pointer handed over is good only during the call.
    const std::vector<uint32_t> image = BuildCursorImage(colours, mask, width, height, watermark);
    return window->SetCursorImage(image.data(), width, height);
}

bool ShowCursor(bool show) {
    const ViewWindowServices* window = ViewWindow();
    return window && window->ShowCursorImage(show);
}

// Returns 0 on success, kDisplayFailed when no enumerated device can render windowed, and 1 when
// creation fails.
int32_t ForceWindowed() {
    DeviceInfo* device = CurrentDevice();
    if (!device || !device->canRenderWindowed) {
        device = nullptr;
        for (uint32_t a = 0; a < g_AdapterCount && !device; ++a) {
            for (uint32_t d = 0; d < g_Adapters[a].deviceCount; ++d) {
                if (!g_Adapters[a].devices[d].canRenderWindowed) continue;
                // The first capable device in adapter order becomes the global selection; the
                // outer loop then ends because device is set.
                g_CurrentAdapter = a;
                g_Adapters[a].currentDevice = d;
                device = &g_Adapters[a].devices[d];
                break;
            }
        }
        if (!device) return kDisplayFailed;
    }
    device->windowed = true;
    g_bWindowed = true;
    g_DisplaySettings.active = false;
    // Objects have to let go of the device before it is released.
    InvalidateAllDeviceObjects();
    ReleaseDeviceOnly();
    if (CreateDisplayDevice() != 0) return 1;
    // The managers' objects belonged to the released device: they are made again on the new one.
    RestoreAllDeviceObjects();
    g_DisplaySettings.active = g_DisplaySettings.pauseCount == 0;
    return 0;
}

// Either library is enough. The handle is closed at once, so this only probes and creates no
// context.
bool IsDisplayLibraryAvailable() {
    for (const char* name : {"libGL.so.1", "libEGL.so.1"}) {
        if (void* library = dlopen(name, RTLD_LAZY | RTLD_LOCAL)) {
            dlclose(library);
            return true;
        }
    }
    return false;
}

std::vector<uint32_t> BuildCursorImage(const std::vector<uint32_t>& colours, const std::vector<uint8_t>& mask,
                                       int width, int height, bool watermark) {
    const size_t count = width > 0 && height > 0 ? size_t(width) * size_t(height) : 0;
    std::vector<uint32_t> image(count, 0);
    if (colours.size() < count || mask.size() < count) return image;  // a short icon gives an empty cursor
    // A nonzero mask entry gives a fully transparent pixel; otherwise the colour's own top byte is
    // replaced by full alpha: 0x00123456 becomes 0xFF123456.
    for (size_t i = 0; i < count; ++i) image[i] = mask[i] != 0 ? 0u : (0xFF000000u | (colours[i] & 0xFFFFFF));
    if (!watermark) return image;
    // Clipped to small images. The OR sets the high bit of each channel and makes the pixel
    // opaque: 0xFF123456 becomes 0xFF92B4D6, and a transparent 0 becomes 0xFF808080.
    for (int row = 0; row < 5 && row < height; ++row)
        for (int column = 0; column < 12 && column < width; ++column)
            if (kWatermarkRows[row] & (0x8000 >> column)) image[size_t(row) * size_t(width) + size_t(column)] |= 0xFF808080u;
    return image;
}
