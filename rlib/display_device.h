#pragma once
// The display device layer: the graphics system object, the one device everything draws through, the
// choice of adapter, device and mode at start-up, resets after every resize, the standard render
// states and the per-frame entry. Free functions over globals, used on the user-interface thread.
#include <cstdint>
#include <memory>

#include "platform/gfx/device.h"
#include "rlib/device_object_hooks.h"
#include "rlib/display_system.h"

// Status codes of the layer (0 is success).
constexpr int32_t kDisplayNoAdapter = int32_t(0x80000002u);
constexpr int32_t kDisplayNoWindowedDevice = int32_t(0x80000003u);
constexpr int32_t kDisplayNoMatchingMode = int32_t(0x8000000Du);
constexpr int32_t kDisplayFailed = int32_t(0x80004005u);

constexpr uint32_t kSoftwareVertexProcessing = 0x20;
constexpr uint32_t kHardwareVertexProcessing = 0x40;
constexpr uint32_t kPureHardwareVertexProcessing = 0x50;
constexpr uint32_t kMixedVertexProcessing = 0x80;

constexpr int kMaxAdapters = 8;
constexpr int kMaxDevicesPerAdapter = 8;
constexpr int kMaxModesPerDevice = 160;
constexpr int kMaxCollectedModes = 256;
constexpr int kMaxCollectedFormats = 32;

struct ViewRect {
    int left = 0, top = 0, right = 0, bottom = 0;
    int Width() const { return right - left; }
    int Height() const { return bottom - top; }
};

struct DisplayModeInfo {
    uint32_t width = 0, height = 0;
    gfx::Format format = gfx::Format::Unknown;
    uint32_t behavior = 0;
    gfx::Format depthFormat = gfx::Format::Unknown;
};

struct DeviceInfo {
    DeviceType type = DeviceType::Hardware;
    DeviceCapabilities caps;
    char description[8] = {};
    bool canRenderWindowed = false;
    uint32_t modeCount = 0;
    DisplayModeInfo modes[kMaxModesPerDevice];
    uint32_t currentMode = 0;
    bool windowed = false;
    uint32_t windowedMultiSample = 0, fullScreenMultiSample = 0;
};

struct AdapterInfo {
    AdapterIdentifier identifier;
    DisplayMode desktopMode;
    uint32_t deviceCount = 0;
    DeviceInfo devices[kMaxDevicesPerAdapter];
    uint32_t currentDevice = 0;
};

struct DisplayModeRequest {
    DeviceType type = DeviceType::Hardware;
    uint32_t width = 0, height = 0;
    gfx::Format backBufferFormat = gfx::Format::Unknown;
    gfx::Format depthFormat = gfx::Format::Unknown;
    bool windowed = true;
};

struct DeviceCapsFlags {
    bool dotProduct3 = false;
    bool hardwareTransformAndLight = false;
    bool capsRead = false;
    bool cubeMap = false;
    bool perspectiveTexCoords = false;
    bool blendTextureAlpha = false;
    bool bumpEnvMap = false;
};

struct TextureFormatFlags {
    bool r8g8b8 = false, a8r8g8b8 = false, x8r8g8b8 = false, r5g6b5 = false, x1r5g5b5 = false,
         a1r5g5b5 = false, a4r4g4b4 = false, a8 = false, a8r3g3b2 = false, x4r4g4b4 = false, dxt1 = false,
         dxt2 = false, dxt3 = false, dxt4 = false, dxt5 = false, v8u8 = false;
};

extern DisplaySystem* g_pDirect3D;
extern gfx::Device* g_pDevice;
extern PresentParams g_PresentParams;
extern gfx::GlSurface* g_hViewWnd;  // the scene view's surface, the device window
extern ViewRect g_rcViewClient;     // view client area, pixels
extern ViewRect g_rcViewWindow;     // view window in screen coordinates
extern bool g_bWindowed;
extern AdapterInfo g_Adapters[kMaxAdapters];
extern uint32_t g_AdapterCount;
extern uint32_t g_CurrentAdapter;
extern DeviceCapsFlags g_DeviceCaps;
extern TextureFormatFlags g_TextureFormats;

struct DisplaySettings {
    int requestedWidth = 800, requestedHeight = 600;
    uint32_t acceptedVertexProcessing = kHardwareVertexProcessing;
    bool depthBufferWanted = true;
    int minDepthBits = 16, minStencilBits = 0;
    bool ready = false, active = false;
    int pauseCount = 0;
    bool viewEmpty = false;  // the view has no area: no reset, no frame
};
extern DisplaySettings g_DisplaySettings;

// Start-up, in the order the application calls them.
bool CreateDisplaySystem();                            // our GL display system
void UseDisplaySystem(std::unique_ptr<DisplaySystem>); // another one (tests)
int32_t EnumerateDisplayDevices();
int CompareDisplayModes(const DisplayMode& a, const DisplayMode& b);
int32_t CheckVertexProcessing(const DeviceCapabilities& caps, uint32_t behavior, gfx::Format format);
bool ChooseDepthFormat(uint32_t adapter, DeviceType type, gfx::Format adapterFormat, gfx::Format* depthFormat);
int32_t SelectDisplayDevice(const DisplayModeRequest& request);
int32_t CreateDisplayDevice();
bool ReadAdapterCapabilities(DisplaySystem* system);
bool IsTextureFormatSupported(DisplaySystem* system, gfx::Format textureFormat, gfx::Format adapterFormat);
void CheckTextureFormats(DisplaySystem* system, gfx::Format adapterFormat);
int32_t OnDisplayModeChange();
// The whole start-up sequence above on the view's surface: create, enumerate, select 800x600 32-bit
// with D24S8 else 16-bit with D16, create, read capabilities and formats. 0 on success.
int32_t StartDisplayDevice(gfx::GlSurface* view, const ViewRect& client, const ViewRect& window);

// Running.
int32_t ResetDisplayDevice();
void ReadDesktopDisplayMode();
int32_t ReleaseDisplayDevice();
void SetDefaultRenderStates();
void PauseRendering(bool pause);

// The frame's resize handling: saves both rectangles and resets the device to the new client size.
// An empty client area resets nothing and stops frames until the view has an area again.
int32_t ResizeDisplayDevice(const ViewRect& client, const ViewRect& window);
// The view moved without changing size: only its screen rectangle changes.
void MoveDisplayView(const ViewRect& window);

// Whether a frame may be drawn now: the device exists and the view has an area. The frame itself (the
// loading screen's step, else the current screen) is run by the frame driver (RunFrame).
bool CanDrawFrame();

// Texel reading from level 0's top row, at column min(width * x, width - 1).
gfx::Color ReadTexelColour(gfx::Texture* texture, float x);
void ReadTexelBytes(gfx::Texture* texture, float x, uint8_t* red, uint8_t* green, uint8_t* blue, uint8_t* alpha);
