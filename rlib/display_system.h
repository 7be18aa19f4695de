#pragma once
// What the device set-up asks of the graphics system: adapters, their display modes, the two device
// types, format checks and device creation. GlDisplaySystem answers for our OpenGL device layer (one
// adapter, the hardware device only); tests give their own answers.
#include <cstdint>
#include <memory>
#include <string>

#include "platform/gfx/device.h"
#include "platform/gfx/gl_surface.h"

enum class DeviceType : uint32_t { Hardware = 1, Reference = 2 };

struct DisplayMode {
    uint32_t width = 0, height = 0, refreshRate = 0;
    gfx::Format format = gfx::Format::Unknown;
};

struct AdapterIdentifier {
    char description[512] = {};
    char driver[512] = {};
};

// What a device type of an adapter can do; the same record our device layer reports.
using DeviceCapabilities = gfx::DeviceCaps;

enum class SwapEffect : uint32_t { Discard = 1 };

struct PresentParams {
    uint32_t backBufferWidth = 0, backBufferHeight = 0;
    gfx::Format backBufferFormat = gfx::Format::Unknown;
    uint32_t backBufferCount = 0;
    uint32_t multiSampleType = 0;  // none
    SwapEffect swapEffect = SwapEffect::Discard;
    gfx::GlSurface* deviceWindow = nullptr;
    bool windowed = false;
    bool enableAutoDepthStencil = false;
    gfx::Format autoDepthStencilFormat = gfx::Format::Unknown;
    uint32_t flags = 0, refreshRate = 0, presentationInterval = 0;
};

class DisplaySystem {
public:
    virtual ~DisplaySystem() = default;
    virtual uint32_t AdapterCount() = 0;
    virtual bool GetAdapterIdentifier(uint32_t adapter, AdapterIdentifier* out) = 0;
    virtual bool GetAdapterDisplayMode(uint32_t adapter, DisplayMode* out) = 0;
    virtual uint32_t GetAdapterModeCount(uint32_t adapter) = 0;
    virtual bool EnumAdapterModes(uint32_t adapter, uint32_t index, DisplayMode* out) = 0;
    // False when the adapter has no device of this type.
    virtual bool GetDeviceCaps(uint32_t adapter, DeviceType type, DeviceCapabilities* out) = 0;
    virtual bool CheckDeviceType(uint32_t adapter, DeviceType type, gfx::Format displayFormat,
                                 gfx::Format backBufferFormat, bool windowed) = 0;
    // The depth/stencil format is usable with this adapter format and matches it as a render target.
    virtual bool CheckDepthFormat(uint32_t adapter, DeviceType type, gfx::Format adapterFormat,
                                  gfx::Format depthFormat) = 0;
    virtual bool CheckTextureFormat(uint32_t adapter, DeviceType type, gfx::Format adapterFormat,
                                    gfx::Format textureFormat) = 0;
    virtual std::unique_ptr<gfx::Device> CreateDevice(uint32_t adapter, DeviceType type, const PresentParams& params,
                                                      std::string* error) = 0;
};

// Our OpenGL layer as one adapter with the hardware device: the common desktop sizes at 60 and 75 Hz in
// 32-bit and 16-bit colour, depth formats D16 and D24S8, the texture formats the device can create.
class GlDisplaySystem : public DisplaySystem {
public:
    // The desktop mode reported for the adapter (the shell may give the real screen size).
    void SetDesktopMode(const DisplayMode& mode) { desktop_ = mode; }

    uint32_t AdapterCount() override { return 1; }
    bool GetAdapterIdentifier(uint32_t adapter, AdapterIdentifier* out) override;
    bool GetAdapterDisplayMode(uint32_t adapter, DisplayMode* out) override;
    uint32_t GetAdapterModeCount(uint32_t adapter) override;
    bool EnumAdapterModes(uint32_t adapter, uint32_t index, DisplayMode* out) override;
    bool GetDeviceCaps(uint32_t adapter, DeviceType type, DeviceCapabilities* out) override;
    bool CheckDeviceType(uint32_t adapter, DeviceType type, gfx::Format displayFormat, gfx::Format backBufferFormat,
                         bool windowed) override;
    bool CheckDepthFormat(uint32_t adapter, DeviceType type, gfx::Format adapterFormat,
                          gfx::Format depthFormat) override;
    bool CheckTextureFormat(uint32_t adapter, DeviceType type, gfx::Format adapterFormat,
                            gfx::Format textureFormat) override;
    std::unique_ptr<gfx::Device> CreateDevice(uint32_t adapter, DeviceType type, const PresentParams& params,
                                              std::string* error) override;

private:
    DisplayMode desktop_{1920, 1080, 60, gfx::Format::X8R8G8B8};
};
