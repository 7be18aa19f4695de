/*
 * Owns the display system and its device, and takes the device from enumeration through selection
 * and creation to resize, reset and release. StartDisplayDevice runs the opening sequence:
 * EnumerateDisplayDevices fills g_Adapters, SelectDisplayDevice marks one device and mode as
 * current, and CreateDisplayDevice turns that choice into g_PresentParams and g_pDevice. The steps
 * pass their results on through the globals below, so their order matters. g_pDirect3D and
 * g_pDevice are plain pointers to what the two unique_ptrs own. A resize to a view with area goes
 * through ResetDisplayDevice, which runs the registered release and restore hooks around the
 * reset.
 */
#include "rlib/display_device.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "platform/sys/freed_memory.h"
#include "rlib/view_window_services.h"

DisplaySystem* g_pDirect3D = nullptr;
gfx::Device* g_pDevice = nullptr;
PresentParams g_PresentParams;
gfx::GlSurface* g_hViewWnd = nullptr;
ViewRect g_rcViewClient;
ViewRect g_rcViewWindow;
bool g_bWindowed = false;
AdapterInfo g_Adapters[kMaxAdapters];
uint32_t g_AdapterCount = 0;
uint32_t g_CurrentAdapter = 0;
DeviceCapsFlags g_DeviceCaps;
TextureFormatFlags g_TextureFormats;
DisplaySettings g_DisplaySettings;

namespace {

// Declared before the device, so that at program end the device is destroyed first, the order
// ReleaseDisplayDevice keeps too.
std::unique_ptr<DisplaySystem> g_systemOwner;
std::unique_ptr<gfx::Device> g_deviceOwner;

// The refresh rate is left out, so one size and format listed at 60 and at 75 Hz is collected
// once.
bool SameMode(const DisplayMode& a, const DisplayMode& b) {
    return a.width == b.width && a.height == b.height && a.format == b.format;
}

bool Is16BitColour(gfx::Format f) {
    return f == gfx::Format::R5G6B5 || f == gfx::Format::X1R5G5B5 || f == gfx::Format::A1R5G5B5;
}

// Fills one device record of an adapter; false when the device has no usable mode.
bool EnumerateDevice(uint32_t adapter, DeviceType type, const DisplayMode* modes, uint32_t modeCount,
                     const gfx::Format* formats, uint32_t formatCount, DeviceInfo* device) {
    *device = DeviceInfo{};
    device->type = type;
    if (!g_pDirect3D->GetDeviceCaps(adapter, type, &device->caps)) return false;
    std::strcpy(device->description, type == DeviceType::Hardware ? "HAL" : "REF");

    // These arrays run parallel to formats: whether a format can be used, with which vertex
    // processing and with which depth format.
    bool confirmed[kMaxCollectedFormats] = {};
    uint32_t behaviors[kMaxCollectedFormats] = {};
    gfx::Format depths[kMaxCollectedFormats] = {};
    for (uint32_t f = 0; f < formatCount; ++f) {
        if (!g_pDirect3D->CheckDeviceType(adapter, type, formats[f], formats[f], false)) continue;
        // Vertex processing is tried as pure hardware, hardware, mixed and then software, and the
        // first kind accepted is kept. CheckVertexProcessing accepts just the one set in
        // g_DisplaySettings; StartDisplayDevice sets software, so there a format passes the
        // hardware tries unconfirmed and is confirmed by the last test.
        if (device->caps.hardwareTransformAndLight) {
            if (device->caps.pureDevice &&
                CheckVertexProcessing(device->caps, kPureHardwareVertexProcessing, formats[f]) == 0) {
                confirmed[f] = true;
                behaviors[f] = kPureHardwareVertexProcessing;
            }
            for (uint32_t behavior : {kHardwareVertexProcessing, kMixedVertexProcessing}) {
                if (!confirmed[f] && CheckVertexProcessing(device->caps, behavior, formats[f]) == 0) {
                    confirmed[f] = true;
                    behaviors[f] = behavior;
                }
            }
        }
        if (!confirmed[f] && CheckVertexProcessing(device->caps, kSoftwareVertexProcessing, formats[f]) == 0) {
            confirmed[f] = true;
            behaviors[f] = kSoftwareVertexProcessing;
        }
        // A format without a fitting depth format is dropped, and all its modes with it in the
        // loop below.
        if (confirmed[f] && g_DisplaySettings.depthBufferWanted &&
            !ChooseDepthFormat(adapter, type, formats[f], &depths[f]))
            confirmed[f] = false;
    }
    // Modes keep the sorted order they come in. Each is copied at most once, with its format's
    // vertex processing and depth format, and modes beyond kMaxModesPerDevice are left out.
    for (uint32_t m = 0; m < modeCount && device->modeCount < kMaxModesPerDevice; ++m) {
        for (uint32_t f = 0; f < formatCount; ++f) {
            if (formats[f] != modes[m].format || !confirmed[f]) continue;
            device->modes[device->modeCount++] = {modes[m].width, modes[m].height, modes[m].format, behaviors[f],
                                                  depths[f]};
            break;
        }
    }
    // The default mode: the first 640x480 mode in 16-bit colour, else the last 640x480 mode.
    bool found16 = false;
    // With 640x480 modes in X8R8G8B8, R5G6B5 and X1R5G5B5, in that order at indexes 0 to 2, the
    // result is 1: the first sets 0, the second replaces it and sets found16, and the third
    // changes nothing.
    for (uint32_t m = 0; m < device->modeCount; ++m) {
        const DisplayModeInfo& mode = device->modes[m];
        if (mode.width != 640 || mode.height != 480) continue;
        if (Is16BitColour(mode.format) && !found16) {
            device->currentMode = m;
            found16 = true;
        } else if (!found16) {
            device->currentMode = m;
        }
    }
    // Entry 0 is the desktop's format, which is the back buffer format CreateDisplayDevice uses
    // for a window, so windowed use depends on that entry alone.
    if (formatCount > 0 && confirmed[0] && device->caps.canRenderWindowed) {
        device->canRenderWindowed = true;
        device->windowed = true;
    }
    return device->modeCount > 0;
}

}  // namespace

bool CreateDisplaySystem() {
    UseDisplaySystem(std::make_unique<GlDisplaySystem>());
    return g_pDirect3D != nullptr;
}

// The former system is destroyed by the assignment. StartDisplayDevice keeps a system set here,
// since it creates one only while g_pDirect3D is null.
void UseDisplaySystem(std::unique_ptr<DisplaySystem> system) {
    g_systemOwner = std::move(system);
    g_pDirect3D = g_systemOwner.get();
}

// A negative result puts a first. Formats run from the highest enum value down, then widths and
// heights from small to large, so 640x480 comes before 800x600 in the same format. This order
// fixes the mode indexes and with them the default mode.
int CompareDisplayModes(const DisplayMode& a, const DisplayMode& b) {
    const int32_t fa = int32_t(a.format), fb = int32_t(b.format);
    if (fa != fb) return fa > fb ? -1 : 1;
    if (a.width != b.width) return a.width < b.width ? -1 : 1;
    if (a.height != b.height) return a.height < b.height ? -1 : 1;
    return 0;
}

// The capabilities and the format play no part: the answer rests on acceptedVertexProcessing,
// which must therefore be set before enumeration.
int32_t CheckVertexProcessing(const DeviceCapabilities&, uint32_t behavior, gfx::Format) {
    return behavior == g_DisplaySettings.acceptedVertexProcessing ? 0 : kDisplayFailed;
}

bool ChooseDepthFormat(uint32_t adapter, DeviceType type, gfx::Format adapterFormat, gfx::Format* depthFormat) {
    const int depth = g_DisplaySettings.minDepthBits, stencil = g_DisplaySettings.minStencilBits;
    // Candidates in order of preference with the most depth and stencil bits a request may ask of them.
    struct Candidate {
        gfx::Format format;
        int depthBits, stencilBits;
    };
    const Candidate candidates[] = {{gfx::Format::D16, 16, 0},   {gfx::Format::D15S1, 15, 1},
                                    {gfx::Format::D24X8, 24, 0}, {gfx::Format::D24S8, 24, 8},
                                    {gfx::Format::D24X4S4, 24, 4}, {gfx::Format::D32, 32, 0}};
    // A request for 16 depth and 8 stencil bits passes over D16, D15S1 and D24X8 for their stencil
    // bits and asks the display system about D24S8 first. With both minimums at 0 the first
    // question is about D16. The output is written only on success.
    for (const Candidate& c : candidates) {
        if (depth > c.depthBits || stencil > c.stencilBits) continue;
        if (g_pDirect3D->CheckDepthFormat(adapter, type, adapterFormat, c.format)) {
            *depthFormat = c.format;
            return true;
        }
    }
    return false;
}

int32_t EnumerateDisplayDevices() {
    g_AdapterCount = 0;
    if (!g_pDirect3D) return kDisplayNoAdapter;
    const uint32_t adapters = g_pDirect3D->AdapterCount();
    for (uint32_t adapter = 0; adapter < adapters && g_AdapterCount < kMaxAdapters; ++adapter) {
        // The record is filled before it is known to count. g_AdapterCount moves on only when a
        // device was usable, so the next adapter overwrites a record without one.
        AdapterInfo& info = g_Adapters[g_AdapterCount];
        info = AdapterInfo{};
        g_pDirect3D->GetAdapterIdentifier(adapter, &info.identifier);
        g_pDirect3D->GetAdapterDisplayMode(adapter, &info.desktopMode);

        DisplayMode modes[kMaxCollectedModes];
        uint32_t modeCount = 0;
        gfx::Format formats[kMaxCollectedFormats];
        uint32_t formatCount = 0;
        // The desktop format has to be entry 0, because EnumerateDevice decides on windowed use by
        // that entry.
        formats[formatCount++] = info.desktopMode.format;
        const uint32_t listed = g_pDirect3D->GetAdapterModeCount(adapter);
        for (uint32_t i = 0; i < listed; ++i) {
            DisplayMode mode;
            if (!g_pDirect3D->EnumAdapterModes(adapter, i, &mode)) continue;
            bool seen = false;
            for (uint32_t m = 0; m < modeCount && !seen; ++m) seen = SameMode(modes[m], mode);
            if (seen || modeCount >= kMaxCollectedModes) continue;
            // Duplicates were merged whatever their refresh rate, so the rate of the one that came
            // first means nothing and is cleared.
            mode.refreshRate = 0;
            modes[modeCount++] = mode;
            bool known = false;
            for (uint32_t f = 0; f < formatCount && !known; ++f) known = formats[f] == mode.format;
            // When the format list is full a new format is not added. Its modes are still
            // collected, but they match no entry in EnumerateDevice and reach no device.
            if (!known && formatCount < kMaxCollectedFormats) formats[formatCount++] = mode.format;
        }
        std::stable_sort(modes, modes + modeCount,
                         [](const DisplayMode& a, const DisplayMode& b) { return CompareDisplayModes(a, b) < 0; });

        // Hardware goes first, so the search for a windowed device below prefers it to the
        // reference device of the same adapter.
        for (DeviceType type : {DeviceType::Hardware, DeviceType::Reference}) {
            if (info.deviceCount >= kMaxDevicesPerAdapter) break;
            // A device that fails leaves deviceCount alone, and the next type reuses its record.
            if (EnumerateDevice(adapter, type, modes, modeCount, formats, formatCount,
                                &info.devices[info.deviceCount]))
                ++info.deviceCount;
        }
        if (info.deviceCount > 0) ++g_AdapterCount;
    }
    if (g_AdapterCount == 0) return kDisplayNoAdapter;
    // The first device that can run in a window becomes the current one. If there are adapters but
    // no such device, the caller gets a status of its own.
    for (uint32_t a = 0; a < g_AdapterCount; ++a) {
        for (uint32_t d = 0; d < g_Adapters[a].deviceCount; ++d) {
            if (!g_Adapters[a].devices[d].windowed) continue;
            g_Adapters[a].currentDevice = d;
            g_CurrentAdapter = a;
            g_bWindowed = true;
            return 0;
        }
    }
    return kDisplayNoWindowedDevice;
}

// Searches the records of EnumerateDisplayDevices for the first mode with exactly the requested
// size and format. The selection changes only when one is found, so StartDisplayDevice can ask
// again with other formats after a failure.
int32_t SelectDisplayDevice(const DisplayModeRequest& request) {
    for (uint32_t a = 0; a < g_AdapterCount; ++a) {
        AdapterInfo& adapter = g_Adapters[a];
        for (uint32_t d = 0; d < adapter.deviceCount; ++d) {
            DeviceInfo& device = adapter.devices[d];
            if (device.type != request.type || (request.windowed && !device.canRenderWindowed)) continue;
            for (uint32_t m = 0; m < device.modeCount; ++m) {
                DisplayModeInfo& mode = device.modes[m];
                if (mode.width != request.width || mode.height != request.height ||
                    mode.format != request.backBufferFormat)
                    continue;
                // The mode holds the depth format picked during enumeration. Where that was D16, a
                // request for D24S8 replaces it once the display system accepts the pair;
                // otherwise the search goes on.
                if (mode.depthFormat != request.depthFormat) {
                    if (!g_pDirect3D->CheckDepthFormat(a, device.type, mode.format, request.depthFormat)) continue;
                    mode.depthFormat = request.depthFormat;
                }
                adapter.currentDevice = d;
                g_CurrentAdapter = a;
                device.windowed = request.windowed;
                device.currentMode = m;
                g_bWindowed = request.windowed;
                return 0;
            }
        }
    }
    return kDisplayNoMatchingMode;
}

int32_t OnDisplayModeChange() { return 0; }

// Builds g_PresentParams from the current adapter, device and mode, so enumeration must have
// succeeded first. The index test also fails when no adapter was found.
int32_t CreateDisplayDevice() {
    if (!g_pDirect3D || g_CurrentAdapter >= g_AdapterCount) return kDisplayFailed;
    const AdapterInfo& adapter = g_Adapters[g_CurrentAdapter];
    const DeviceInfo& device = adapter.devices[adapter.currentDevice];
    const DisplayModeInfo& mode = device.modes[device.currentMode];
    OnDisplayModeChange();

    g_PresentParams = PresentParams{};
    g_PresentParams.windowed = device.windowed;
    g_PresentParams.backBufferCount = 1;
    g_PresentParams.multiSampleType = device.windowed ? device.windowedMultiSample : device.fullScreenMultiSample;
    g_PresentParams.swapEffect = SwapEffect::Discard;
    if (g_DisplaySettings.depthBufferWanted) {
        g_PresentParams.enableAutoDepthStencil = true;
        g_PresentParams.autoDepthStencilFormat = mode.depthFormat;
    }
    g_PresentParams.deviceWindow = g_hViewWnd;
    // A window takes its size from the client rectangle and its format from the desktop. The
    // mode's own size and format count only in full screen.
    if (g_bWindowed) {
        // A rectangle turned inside out has a negative width, which would become a huge unsigned
        // number. It is cut to 0 here and raised to 1 below.
        g_PresentParams.backBufferWidth = uint32_t(std::max(0, g_rcViewClient.Width()));
        g_PresentParams.backBufferHeight = uint32_t(std::max(0, g_rcViewClient.Height()));
        g_PresentParams.backBufferFormat = adapter.desktopMode.format;
    } else {
        g_PresentParams.backBufferWidth = mode.width;
        g_PresentParams.backBufferHeight = mode.height;
        g_PresentParams.backBufferFormat = mode.format;
    }
    // A view without area still gets a device; the first resize with an area gives it its real size.
    g_PresentParams.backBufferWidth = std::max(1u, g_PresentParams.backBufferWidth);
    g_PresentParams.backBufferHeight = std::max(1u, g_PresentParams.backBufferHeight);

    std::string error;
    g_deviceOwner = g_pDirect3D->CreateDevice(g_CurrentAdapter, device.type, g_PresentParams, &error);
    if (!g_deviceOwner) {
        // Fall back once to adapter 0's reference device.
        if (device.type != DeviceType::Hardware) return kDisplayFailed;
        g_CurrentAdapter = 0;
        AdapterInfo& first = g_Adapters[0];
        for (uint32_t d = 0; d < first.deviceCount; ++d) {
            if (first.devices[d].type != DeviceType::Reference) continue;
            first.currentDevice = d;
            // Set before the call, which reads it to choose between the view's size and the
            // mode's.
            g_bWindowed = first.devices[d].windowed;
            OnDisplayModeChange();
            return CreateDisplayDevice();
        }
        std::fprintf(stderr, "CreateDisplayDevice() - %s\n", error.c_str());
        return kDisplayFailed;
    }
    g_pDevice = g_deviceOwner.get();
    g_DisplaySettings.ready = true;
    // A pause begun before the device existed still counts, so the new device does not start out
    // active under it.
    g_DisplaySettings.active = g_DisplaySettings.pauseCount == 0;
    return 0;
}

// Asks about the hardware device of adapter 0, whichever device was selected. When it returns
// false, g_DeviceCaps stays as it was.
bool ReadAdapterCapabilities(DisplaySystem* system) {
    AdapterIdentifier identifier;
    if (!system || !system->GetAdapterIdentifier(0, &identifier)) return false;
    DeviceCapabilities caps;
    system->GetDeviceCaps(0, DeviceType::Hardware, &caps);
    g_DeviceCaps.dotProduct3 = caps.dotProduct3;
    g_DeviceCaps.hardwareTransformAndLight = caps.hardwareTransformAndLight;
    g_DeviceCaps.cubeMap = caps.cubeMap;
    g_DeviceCaps.perspectiveTexCoords = caps.projectedTexCoords;
    g_DeviceCaps.blendTextureAlpha = caps.blendTextureAlpha;
    g_DeviceCaps.bumpEnvMap = caps.bumpEnvMap;
    g_DeviceCaps.capsRead = true;
    return true;
}

bool IsTextureFormatSupported(DisplaySystem* system, gfx::Format textureFormat, gfx::Format adapterFormat) {
    return system && system->CheckTextureFormat(0, DeviceType::Hardware, adapterFormat, textureFormat);
}

// Each flag is written on every call, so one call replaces all results of the last; without a
// system they all become false.
void CheckTextureFormats(DisplaySystem* system, gfx::Format adapterFormat) {
    using F = gfx::Format;
    auto test = [&](F f) { return IsTextureFormatSupported(system, f, adapterFormat); };
    TextureFormatFlags& t = g_TextureFormats;
    t.r8g8b8 = test(F::R8G8B8);
    t.a8r8g8b8 = test(F::A8R8G8B8);
    t.x8r8g8b8 = test(F::X8R8G8B8);
    t.r5g6b5 = test(F::R5G6B5);
    t.x1r5g5b5 = test(F::X1R5G5B5);
    t.a1r5g5b5 = test(F::A1R5G5B5);
    t.a4r4g4b4 = test(F::A4R4G4B4);
    t.a8 = test(F::A8);
    t.a8r3g3b2 = test(F::A8R3G3B2);
    t.x4r4g4b4 = test(F::X4R4G4B4);
    t.dxt1 = test(F::Dxt1);
    t.dxt2 = test(F::Dxt2);
    t.dxt3 = test(F::Dxt3);
    t.dxt4 = test(F::Dxt4);
    t.dxt5 = test(F::Dxt5);
    t.v8u8 = test(F::V8U8);
}

int32_t StartDisplayDevice(gfx::GlSurface* view, const ViewRect& client, const ViewRect& window) {
    if (!g_pDirect3D && !CreateDisplaySystem()) return kDisplayFailed;
    // Both settings must be in place before enumeration, which confirms formats and picks depth
    // formats by them.
    g_DisplaySettings.acceptedVertexProcessing = kSoftwareVertexProcessing;
    g_DisplaySettings.depthBufferWanted = true;
    int32_t status = EnumerateDisplayDevices();
    if (status != 0) {
        // Each failure from here on drops the display system as well, so a later start begins with
        // a new one.
        ReleaseDisplayDevice();
        return status;
    }
    g_bWindowed = true;
    g_DisplaySettings.requestedWidth = 800;
    g_DisplaySettings.requestedHeight = 600;
    // 32-bit colour with D24S8 is asked for first, and 16-bit colour with D16 only when that finds
    // no mode. For a window the 800x600 merely picks a mode record, as the back buffer follows the
    // view.
    DisplayModeRequest request{DeviceType::Hardware, 800, 600, gfx::Format::X8R8G8B8, gfx::Format::D24S8, true};
    status = SelectDisplayDevice(request);
    if (status != 0) {
        request.backBufferFormat = gfx::Format::R5G6B5;
        request.depthFormat = gfx::Format::D16;
        status = SelectDisplayDevice(request);
        if (status != 0) {
            ReleaseDisplayDevice();
            return status;
        }
    }
    // The window and its rectangles must be stored before CreateDisplayDevice, which reads them
    // from these globals.
    g_hViewWnd = view;
    g_rcViewWindow = window;
    g_rcViewClient = client;
    g_DisplaySettings.viewEmpty = client.Width() <= 0 || client.Height() <= 0;
    status = CreateDisplayDevice();
    if (status != 0) {
        ReleaseDisplayDevice();
        return status;
    }
    ReadAdapterCapabilities(g_pDirect3D);
    // The request now holds the format that was found, so after the second try textures are
    // checked against R5G6B5.
    CheckTextureFormats(g_pDirect3D, request.backBufferFormat);
    return 0;
}

int32_t ResetDisplayDevice() {
    if (!g_pDevice) return kDisplayFailed;
    // Default-pool objects have to be gone before the reset, so the hooks release them first. Any
    // still counted are reported and the reset is tried all the same.
    InvalidateAllDeviceObjects();
    if (g_pDevice->DefaultPoolObjectCount() != 0)
        std::fprintf(stderr, "ResetDisplayDevice() - %d default-pool objects were not released.\n",
                     g_pDevice->DefaultPoolObjectCount());
    // On failure the restore hooks do not run; what the managers released comes back with the next
    // reset that succeeds.
    if (!g_pDevice->Reset(int(g_PresentParams.backBufferWidth), int(g_PresentParams.backBufferHeight)))
        return kDisplayFailed;
    RestoreAllDeviceObjects();
    // The frame of the old size and the managers' old buffers are freed by now.
    sys::ReturnFreedMemory();
    return 0;
}

// Reads the desktop mode again and carries its format over to the back buffer settings; the size
// there stays as it is.
void ReadDesktopDisplayMode() {
    if (!g_pDirect3D || g_CurrentAdapter >= g_AdapterCount) return;
    g_pDirect3D->GetAdapterDisplayMode(g_CurrentAdapter, &g_Adapters[g_CurrentAdapter].desktopMode);
    g_PresentParams.backBufferFormat = g_Adapters[g_CurrentAdapter].desktopMode.format;
}

int32_t ReleaseDisplayDevice() {
    // The view's window services go with the device they were connected for.
    DisconnectViewWindowServices();
    g_DisplaySettings.ready = false;
    g_DisplaySettings.active = false;
    // The device is destroyed before the system that created it, and each plain pointer is cleared
    // together with its owner.
    g_deviceOwner.reset();
    g_pDevice = nullptr;
    g_systemOwner.reset();
    g_pDirect3D = nullptr;
    return 0;
}

// Pauses are counted, so they nest: two pauses and two resumes take the count through 1, 2, 1, 0,
// and active returns only at 0. Each resume must match an earlier pause, because a count of -1 is
// not active either.
void PauseRendering(bool pause) {
    g_DisplaySettings.pauseCount += pause ? 1 : -1;
    g_DisplaySettings.active = g_DisplaySettings.pauseCount == 0;
}

int32_t ResizeDisplayDevice(const ViewRect& client, const ViewRect& window) {
    g_rcViewWindow = window;
    g_rcViewClient = client;
    if (client.Width() <= 0 || client.Height() <= 0) {
        // Nothing to draw into: keep the last back buffer and draw no frames until the view has area.
        g_DisplaySettings.viewEmpty = true;
        return 0;
    }
    g_DisplaySettings.viewEmpty = false;
    // The new size must be stored before ResetDisplayDevice, which passes these two fields to the
    // device.
    g_PresentParams.backBufferWidth = uint32_t(client.Width());
    g_PresentParams.backBufferHeight = uint32_t(client.Height());
    g_DisplaySettings.requestedWidth = client.Width();
    g_DisplaySettings.requestedHeight = client.Height();
    // Kept off while the managers' objects are away. Afterwards the pause count decides, so a
    // resize during a pause does not end the pause, and this happens whether or not the reset
    // succeeded.
    g_DisplaySettings.active = false;
    const int32_t status = ResetDisplayDevice();
    g_DisplaySettings.active = g_DisplaySettings.pauseCount == 0;
    return status;
}

void MoveDisplayView(const ViewRect& window) { g_rcViewWindow = window; }

// The pause state is not part of the answer: a paused view with a device and an area still gives
// true.
bool CanDrawFrame() {
    // Our device is never lost, so the cooperative-level check has only one outcome.
    return g_pDevice && !g_DisplaySettings.viewEmpty;
}

// Puts the device into a known state for blended, lit, textured drawing. It does nothing without a
// device.
void SetDefaultRenderStates() {
    if (!g_pDevice) return;
    using gfx::RenderState;
    using gfx::StageState;
    gfx::Device& d = *g_pDevice;
    d.SetRenderState(RenderState::ZEnable, 1u);
    // Depth is tested but not written, so geometry that should hide what is drawn later has to
    // turn writing on itself.
    d.SetRenderState(RenderState::ZWriteEnable, 0u);
    d.SetRenderState(RenderState::DitherEnable, 1u);
    d.SetRenderState(RenderState::SpecularEnable, 1u);
    d.SetRenderState(RenderState::Lighting, 1u);
    d.SetRenderState(RenderState::Ambient, 0x80808080u);
    d.SetRenderState(RenderState::AlphaBlendEnable, 1u);
    d.SetRenderState(RenderState::SrcBlend, gfx::BlendFactor::SrcAlpha);
    d.SetRenderState(RenderState::DestBlend, gfx::BlendFactor::InvSrcAlpha);
    d.SetRenderState(RenderState::AlphaTestEnable, 1u);
    // Together with GreaterEqual this draws a pixel of alpha 8 and drops one of alpha 7.
    d.SetRenderState(RenderState::AlphaRef, 8u);
    d.SetRenderState(RenderState::AlphaFunc, gfx::CompareFunc::GreaterEqual);
    d.SetRenderState(RenderState::FillMode, gfx::FillMode::Solid);
    // Leaves clockwise triangles visible, the winding ComputeVertexNormals takes as the front.
    d.SetRenderState(RenderState::CullMode, gfx::CullMode::CounterClockwise);
    d.SetRenderState(RenderState::StencilEnable, 0u);
    d.SetRenderState(RenderState::Clipping, 1u);
    d.SetRenderState(RenderState::EdgeAntialias, 0u);
    d.SetRenderState(RenderState::ClipPlaneEnable, 0u);
    d.SetRenderState(RenderState::VertexBlend, gfx::VertexBlend::Disable);
    d.SetRenderState(RenderState::IndexedVertexBlendEnable, 0u);
    d.SetRenderState(RenderState::FogEnable, 0u);
    d.SetRenderState(RenderState::ColorVertex, 1u);
    d.SetTextureStageState(0, StageState::MinFilter, gfx::TextureFilter::Linear);
    d.SetTextureStageState(0, StageState::MagFilter, gfx::TextureFilter::Linear);
    // Stage 0 multiplies the texture by the diffuse colour. Stage 1 is switched off below, so
    // nothing is combined after it.
    d.SetTextureStageState(0, StageState::ColorOp, gfx::StageOp::Modulate);
    d.SetTextureStageState(0, StageState::ColorArg1, gfx::stage_arg::Texture);
    d.SetTextureStageState(0, StageState::ColorArg2, gfx::stage_arg::Diffuse);
    d.SetTextureStageState(0, StageState::AlphaOp, gfx::StageOp::Disable);
    d.SetTextureStageState(0, StageState::AlphaArg1, gfx::stage_arg::Current);
    d.SetTextureStageState(0, StageState::AlphaArg2, gfx::stage_arg::Diffuse);
    d.SetTextureStageState(0, StageState::MipFilter, gfx::TextureFilter::None);
    d.SetTextureStageState(0, StageState::TexCoordIndex, 0u);
    d.SetTextureStageState(0, StageState::TextureTransformFlags, gfx::TextureTransform::Disable);
    d.SetTextureStageState(1, StageState::TextureTransformFlags, gfx::TextureTransform::Disable);
    d.SetTextureStageState(1, StageState::ColorOp, gfx::StageOp::Disable);
    d.SetTextureStageState(1, StageState::AlphaOp, gfx::StageOp::Disable);
    for (int stage = 0; stage < 2; ++stage) {
        d.SetTextureStageState(stage, StageState::AddressU, gfx::TextureAddress::Wrap);
        d.SetTextureStageState(stage, StageState::AddressV, gfx::TextureAddress::Wrap);
    }
    // Stage 2 is always off in our two-stage device, which is what the standard states ask of it.
    d.SetTexture(0, nullptr);
    d.SetTexture(1, nullptr);
    d.SetRenderState(RenderState::DiffuseMaterialSource, gfx::MaterialSource::Color1);
    d.SetRenderState(RenderState::EmissiveMaterialSource, gfx::MaterialSource::Color1);
    d.SetRenderState(RenderState::AmbientMaterialSource, gfx::MaterialSource::Color1);
    d.SetRenderState(RenderState::SpecularMaterialSource, gfx::MaterialSource::Color1);
    gfx::Material material;
    material.diffuse = {1, 1, 1, 1};
    material.ambient = {1, 1, 1, 1};
    material.specular = {0, 0, 0, 0};
    material.emissive = {1, 1, 1, 1};
    material.power = 0;
    d.SetMaterial(material);
}

// Looks up a colour in the texture's top row at x, a fraction of the width. A missing texture, a
// failed lock or a format other than the two handled here gives 0.
gfx::Color ReadTexelColour(gfx::Texture* texture, float x) {
    if (!texture) return 0;
    const uint32_t width = texture->Width(0);
    gfx::LockedRect rect;
    if (width == 0 || !texture->LockRect(0, &rect, gfx::lock::ReadOnly)) return 0;
    // Clamped as a float: a fraction far beyond 1 has no unsigned column to convert to.
    const float scaled = std::min(float(width) * x, float(width - 1));
    // In a row of 256 texels an x of 0.5 reads column 128, while 1.0 would give 256 and is held at
    // 255. A negative or not-a-number x fails the test and reads column 0.
    const uint32_t column = scaled > 0 ? uint32_t(scaled) : 0u;
    gfx::Color colour = 0;
    const auto* row = static_cast<const uint8_t*>(rect.bits);
    if (texture->GetFormat() == gfx::Format::A8R8G8B8) {
        std::memcpy(&colour, row + size_t(column) * 4, 4);
    } else if (texture->GetFormat() == gfx::Format::A1R5G5B5) {
        // The texel is put together low byte first, with red in bits 10 to 14, green in 5 to 9 and
        // blue in 0 to 4. Multiplying by 8 spreads 0 to 31 over 0 to 248, and the alpha bit is
        // replaced by full alpha: 0x7FFF becomes 0xFFF8F8F8.
        const uint32_t w = uint32_t(row[column * 2]) | (uint32_t(row[column * 2 + 1]) << 8);
        colour = 0xFF000000u | (((w >> 10) & 31) * 8) << 16 | (((w >> 5) & 31) * 8) << 8 | ((w & 31) * 8);
    }
    texture->UnlockRect(0);
    return colour;
}

// Splits the colour into its bytes, alpha on top: 0xFF102030 gives red 0x10, green 0x20, blue 0x30
// and alpha 0xFF. A failed read sets all four to 0, and all four pointers must be valid.
void ReadTexelBytes(gfx::Texture* texture, float x, uint8_t* red, uint8_t* green, uint8_t* blue, uint8_t* alpha) {
    const gfx::Color c = ReadTexelColour(texture, x);
    *red = uint8_t(c >> 16);
    *green = uint8_t(c >> 8);
    *blue = uint8_t(c);
    *alpha = uint8_t(c >> 24);
}

// Unlike ReleaseDisplayDevice this keeps the display system, the adapter records and the current
// selection, so CreateDisplayDevice can make a new device without enumerating again.
void ReleaseDeviceOnly() {
    g_DisplaySettings.ready = false;
    g_DisplaySettings.active = false;
    g_deviceOwner.reset();
    g_pDevice = nullptr;
}
