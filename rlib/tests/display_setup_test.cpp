// Adapter, device and mode choice at start-up, over a scripted display system.
#include <gtest/gtest.h>

#include <set>
#include <tuple>
#include <vector>

#include "platform/gfx/egl_headless_surface.h"
#include "rlib/display_device.h"
#include "rlib/tests/display_fixture.h"

namespace {

using gfx::Format;

// Answers the display questions from public fields that a test fills in first, for one adapter
// only. Devices are real: CreateDevice notes the request and then builds one on the window it was
// given.
class ScriptedDisplaySystem : public DisplaySystem {
public:
    std::vector<DisplayMode> modes;
    DisplayMode desktop{1280, 1024, 60, Format::X8R8G8B8};
    bool hasReference = true;
    bool hardwareCreateFails = false;
    // Pairs of adapter format and depth format. A mode is confirmed only if its format has a
    // partner here, so a test listing modes in another format must add a pair.
    std::set<std::pair<Format, Format>> depthPairs{{Format::X8R8G8B8, Format::D16}, {Format::X8R8G8B8, Format::D24S8},
                                                   {Format::R5G6B5, Format::D16}};
    gfx::GlSurface* surface = nullptr;
    std::vector<std::tuple<DeviceType, PresentParams>> creations;

    uint32_t AdapterCount() override { return 1; }
    bool GetAdapterIdentifier(uint32_t, AdapterIdentifier* out) override {
        *out = {};
        return true;
    }
    bool GetAdapterDisplayMode(uint32_t, DisplayMode* out) override {
        *out = desktop;
        return true;
    }
    uint32_t GetAdapterModeCount(uint32_t) override { return uint32_t(modes.size()); }
    bool EnumAdapterModes(uint32_t, uint32_t i, DisplayMode* out) override {
        *out = modes[i];
        return true;
    }
    bool GetDeviceCaps(uint32_t, DeviceType type, DeviceCapabilities* out) override {
        // Refusing the capabilities is how the reference device is made to look absent.
        if (type == DeviceType::Reference && !hasReference) return false;
        *out = {};
        out->hardwareTransformAndLight = type == DeviceType::Hardware;
        return true;
    }
    bool CheckDeviceType(uint32_t, DeviceType, Format display, Format back, bool) override { return display == back; }
    bool CheckDepthFormat(uint32_t, DeviceType, Format adapter, Format depth) override {
        return depthPairs.count({adapter, depth}) > 0;
    }
    bool CheckTextureFormat(uint32_t, DeviceType, Format, Format texture) override {
        return texture == Format::A8R8G8B8;
    }
    std::unique_ptr<gfx::Device> CreateDevice(uint32_t, DeviceType type, const PresentParams& params,
                                              std::string* error) override {
        // Noted before the refusal below, so creations counts attempts and not successes.
        creations.emplace_back(type, params);
        if (type == DeviceType::Hardware && hardwareCreateFails) return nullptr;
        return gfx::Device::Create(*params.deviceWindow, int(params.backBufferWidth), int(params.backBufferHeight),
                                   error);
    }
};

// Installs a scripted system but starts nothing. A test fills in system_->modes, then calls Start
// for the whole start-up or EnumerateDisplayDevices for the lists alone.
class DisplaySetupTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        surface_ = gfx::EglHeadlessSurface::Create(320, 200, &error);
        ASSERT_TRUE(surface_) << error;
        auto system = std::make_unique<ScriptedDisplaySystem>();
        // UseDisplaySystem takes ownership, so this pointer is kept only for scripting and is dead
        // once the display system has been released or replaced.
        system_ = system.get();
        UseDisplaySystem(std::move(system));
        // The settings are global and some tests change them, so each test begins from the
        // defaults.
        g_DisplaySettings = DisplaySettings{};
        g_DisplaySettings.acceptedVertexProcessing = kSoftwareVertexProcessing;
    }
    // Runs before surface_ is destroyed, so the device goes before the surface it draws on.
    void TearDown() override { ReleaseDisplayDevice(); }
    // The hardware device comes first in the list; valid only after an enumeration has filled it.
    const DeviceInfo& Hal() const { return g_Adapters[0].devices[0]; }
    int32_t Start() { return StartDisplayDevice(surface_.get(), {0, 0, 320, 200}, {10, 20, 330, 220}); }

    std::unique_ptr<gfx::EglHeadlessSurface> surface_;
    ScriptedDisplaySystem* system_ = nullptr;
};

TEST_F(DisplaySetupTest, RefreshRatesCollapseAndModesSortByFormatThenSize) {
    system_->modes = {{800, 600, 60, Format::X8R8G8B8}, {800, 600, 75, Format::X8R8G8B8},
                      {640, 480, 60, Format::R5G6B5},   {640, 480, 60, Format::X8R8G8B8},
                      {1024, 768, 60, Format::X8R8G8B8}};
    ASSERT_EQ(EnumerateDisplayDevices(), 0);
    ASSERT_EQ(g_AdapterCount, 1u);
    ASSERT_EQ(g_Adapters[0].deviceCount, 2u);  // HAL and REF
    const DeviceInfo& hal = Hal();
    // Five modes are listed, but 800x600 at 60 and at 75 Hz counts once.
    ASSERT_EQ(hal.modeCount, 4u);
    EXPECT_EQ(hal.modes[0].format, Format::R5G6B5) << "format descending";
    EXPECT_EQ(hal.modes[1].width, 640u);
    EXPECT_EQ(hal.modes[2].width, 800u);
    EXPECT_EQ(hal.modes[3].width, 1024u);
    EXPECT_EQ(hal.modes[1].behavior, kSoftwareVertexProcessing);
    EXPECT_EQ(hal.modes[1].depthFormat, Format::D16) << "D16 wins with the minimum of 16 bits";
    EXPECT_EQ(hal.currentMode, 0u) << "the first 640x480 mode in 16-bit colour";
    EXPECT_TRUE(hal.windowed);
}

TEST_F(DisplaySetupTest, DefaultModeWithout16BitOr640x480) {
    // 640x480 in 32-bit colour only: the last 640x480 mode of the sorted list.
    system_->depthPairs.insert({Format::A8R8G8B8, Format::D16});
    // Sorted, the two X8R8G8B8 modes come first by width and the A8R8G8B8 one last, so the later
    // of the two 640x480 entries has index 2.
    system_->modes = {{640, 480, 60, Format::X8R8G8B8}, {800, 600, 60, Format::X8R8G8B8},
                      {640, 480, 60, Format::A8R8G8B8}};
    ASSERT_EQ(EnumerateDisplayDevices(), 0);
    ASSERT_EQ(Hal().modeCount, 3u);
    EXPECT_EQ(Hal().currentMode, 2u);
    EXPECT_EQ(Hal().modes[2].format, Format::A8R8G8B8);
    // Enumerating again replaces the earlier lists. With no 640x480 at all the choice falls to
    // index 0, here 800x600 after sorting.
    system_->modes = {{1024, 768, 60, Format::X8R8G8B8}, {800, 600, 60, Format::X8R8G8B8}};
    ASSERT_EQ(EnumerateDisplayDevices(), 0);
    EXPECT_EQ(Hal().currentMode, 0u);
    EXPECT_EQ(Hal().modes[0].width, 800u);
}

TEST_F(DisplaySetupTest, ModeAndFormatLimits) {
    // 300 distinct sizes: only the first 256 listed are collected; 160 reach the device.
    for (uint32_t i = 0; i < 300; ++i) system_->modes.push_back({2000 - i, 1000, 60, Format::X8R8G8B8});
    ASSERT_EQ(EnumerateDisplayDevices(), 0);
    // Widths run from 2000 down, so the 256 collected end at 1745 and sorting puts that first.
    // Cutting to 160 before the sort would have left 1841 as the smallest.
    ASSERT_EQ(Hal().modeCount, uint32_t(kMaxModesPerDevice));
    EXPECT_EQ(Hal().modes[0].width, 2000u - 255u) << "the 256 collected, then sorted by width";
}

TEST_F(DisplaySetupTest, NoUsableDeviceIsReported) {
    system_->depthPairs.clear();  // no depth format anywhere: no mode confirmed
    system_->modes = {{800, 600, 60, Format::X8R8G8B8}};
    EXPECT_EQ(EnumerateDisplayDevices(), kDisplayNoAdapter);
}

TEST_F(DisplaySetupTest, StartUpFallsBackTo16BitColourWithD16) {
    // The only 800x600 mode has 16-bit colour; the 32-bit one has the wrong size and does not
    // count. The mode decides the depth format, while size and colour of the back buffer follow
    // the window and the desktop.
    system_->modes = {{800, 600, 60, Format::R5G6B5}, {640, 480, 60, Format::X8R8G8B8}};
    ASSERT_EQ(Start(), 0);
    ASSERT_EQ(system_->creations.size(), 1u);
    const PresentParams& pp = std::get<1>(system_->creations[0]);
    EXPECT_TRUE(pp.windowed);
    EXPECT_EQ(pp.autoDepthStencilFormat, Format::D16);
    EXPECT_EQ(pp.backBufferFormat, Format::X8R8G8B8) << "windowed: the desktop's format";
    EXPECT_EQ(pp.backBufferWidth, 320u) << "the view's client size";
    EXPECT_EQ(pp.backBufferHeight, 200u);
    EXPECT_TRUE(g_TextureFormats.a8r8g8b8);
    EXPECT_FALSE(g_TextureFormats.dxt1);
}

TEST_F(DisplaySetupTest, StartUpTakesThe32BitModeWithItsRequestedDepthFormat) {
    system_->modes = {{800, 600, 60, Format::X8R8G8B8}, {800, 600, 60, Format::R5G6B5}};
    ASSERT_EQ(Start(), 0);
    // The script offers D16 as well, which enumeration prefers under the default minimums;
    // start-up asks for D24S8 with a 32-bit mode.
    EXPECT_EQ(std::get<1>(system_->creations[0]).autoDepthStencilFormat, Format::D24S8);
}

TEST_F(DisplaySetupTest, StartUpFailsWithoutAn800x600Mode) {
    system_->modes = {{1024, 768, 60, Format::X8R8G8B8}};
    // A larger mode is no substitute for 800x600, even though the window itself is only 320x200.
    // system_ is dead after this failure.
    EXPECT_EQ(Start(), kDisplayNoMatchingMode);
    EXPECT_EQ(g_pDirect3D, nullptr) << "a failed start-up releases the display system";
}

TEST_F(DisplaySetupTest, RefusedHardwareDeviceFallsBackToTheReferenceDevice) {
    system_->modes = {{800, 600, 60, Format::X8R8G8B8}};
    system_->hardwareCreateFails = true;
    ASSERT_EQ(Start(), 0);
    ASSERT_EQ(system_->creations.size(), 2u);
    EXPECT_EQ(std::get<0>(system_->creations[1]), DeviceType::Reference);
    EXPECT_NE(g_pDevice, nullptr);
    ReleaseDisplayDevice();
    std::string error;
    // Scripted through the local pointer before it is handed over, since system_ still refers to
    // the first system.
    auto system = std::make_unique<ScriptedDisplaySystem>();
    system->modes = {{800, 600, 60, Format::X8R8G8B8}};
    system->hardwareCreateFails = true;
    system->hasReference = false;
    UseDisplaySystem(std::move(system));
    // With no reference device to turn to, the refusal itself becomes the result.
    EXPECT_EQ(Start(), kDisplayFailed);
}

// Uses the display system that CreateDisplaySystem installs in place of a scripted one, so it
// checks that the real answers satisfy start-up's request for 800x600 with D24S8. Without a
// fixture it resets the settings and releases the device itself, the latter before the local
// surface goes.
TEST(OurDisplaySystem, OffersWhatStartUpAsksFor) {
    std::string error;
    auto surface = gfx::EglHeadlessSurface::Create(800, 600, &error);
    ASSERT_TRUE(surface) << error;
    g_DisplaySettings = DisplaySettings{};
    ASSERT_TRUE(CreateDisplaySystem());
    ASSERT_EQ(StartDisplayDevice(surface.get(), {0, 0, 800, 600}, {0, 0, 800, 600}), 0);
    EXPECT_EQ(g_PresentParams.autoDepthStencilFormat, Format::D24S8);
    EXPECT_TRUE(g_DeviceCaps.capsRead);
    EXPECT_TRUE(g_DeviceCaps.blendTextureAlpha);
    EXPECT_TRUE(g_TextureFormats.a8r8g8b8);
    EXPECT_TRUE(g_TextureFormats.a1r5g5b5);
    EXPECT_TRUE(g_TextureFormats.a4r4g4b4);
    EXPECT_FALSE(g_TextureFormats.v8u8);
    ReleaseDisplayDevice();
}

class DisplayRunTest : public DisplayFixture {};

TEST_F(DisplayRunTest, EmptyViewSkipsResetAndFrames) {
    int releases = 0;
    // Each reset runs the release hook once, so its count is the number of resets; there is
    // nothing to restore, hence the null.
    RegisterDeviceObjectHooks(DeviceObjectOwner::FontManager, [&] { ++releases; }, nullptr);
    EXPECT_TRUE(CanDrawFrame());
    // A view without height is reported as success but leaves the 64x48 back buffer alone; only
    // CanDrawFrame tells that frames must wait.
    EXPECT_EQ(ResizeDisplayDevice({0, 0, 64, 0}, {100, 50, 164, 50}), 0);
    EXPECT_EQ(releases, 0) << "no reset to a zero-size back buffer";
    EXPECT_EQ(g_pDevice->BackBufferWidth(), kWidth);
    EXPECT_FALSE(CanDrawFrame());
    EXPECT_EQ(ResizeDisplayDevice({0, 0, 50, 40}, {100, 50, 150, 90}), 0);
    EXPECT_EQ(releases, 1);
    EXPECT_TRUE(CanDrawFrame());
    // Same 50x40 size at a new place, so only the screen rectangle changes.
    MoveDisplayView({300, 200, 350, 240});
    EXPECT_EQ(g_rcViewWindow.left, 300) << "a move refreshes the view's screen rectangle";
    EXPECT_EQ(g_pDevice->BackBufferWidth(), 50);
}

TEST_F(DisplayRunTest, TexelReading) {
    auto argb = g_pDevice->CreateTexture(4, 1, 1, Format::A8R8G8B8, gfx::Pool::Managed);
    gfx::LockedRect r;
    ASSERT_TRUE(argb->LockRect(0, &r));
    auto* texels = static_cast<uint32_t*>(r.bits);
    // Gives 0x11000000, 0x22000001, 0x33000002 and 0x44000003, so the low byte names the column
    // that was read. 0.6 lies in the third quarter of the row, hence column 2.
    for (uint32_t i = 0; i < 4; ++i) texels[i] = 0x11000000u * (i + 1) + i;
    argb->UnlockRect(0);
    EXPECT_EQ(ReadTexelColour(argb.get(), 0.0f), 0x11000000u);
    EXPECT_EQ(ReadTexelColour(argb.get(), 0.6f), 0x33000002u);
    EXPECT_EQ(ReadTexelColour(argb.get(), 1.0f), 0x44000003u) << "fraction 1 reads the last texel";
    // Fractions far outside 0..1 stay on the row's ends instead of overflowing the column.
    EXPECT_EQ(ReadTexelColour(argb.get(), 5e9f), 0x44000003u);
    EXPECT_EQ(ReadTexelColour(argb.get(), -5e9f), 0x11000000u);
    auto wide = g_pDevice->CreateTexture(2, 1, 1, Format::A1R5G5B5, gfx::Pool::Managed);
    ASSERT_TRUE(wide->LockRect(0, &r));
    // Alpha bit clear and all colour bits set. The reader is expected to return it opaque, with
    // each five-bit 31 shifted up to 31 x 8 = 0xF8 and the low bits left at zero.
    static_cast<uint16_t*>(r.bits)[1] = 0x7FFF;
    wide->UnlockRect(0);
    EXPECT_EQ(ReadTexelColour(wide.get(), 1.0f), 0xFFF8F8F8u);
    uint8_t red, green, blue, alpha;
    ReadTexelBytes(argb.get(), 1.0f, &red, &green, &blue, &alpha);
    EXPECT_EQ(alpha, 0x44);
    EXPECT_EQ(blue, 3);
    auto other = g_pDevice->CreateTexture(2, 1, 1, Format::R5G6B5, gfx::Pool::Managed);
    EXPECT_EQ(ReadTexelColour(other.get(), 0.5f), 0u);
}

}  // namespace

namespace {

TEST_F(DisplaySetupTest, TheDepthFormatIsTheFirstCandidateThatMeetsTheMinimumsAndTheDeviceOffers) {
    const struct {
        const char* name;
        int depthBits, stencilBits;
        // Being a set, this carries no order of preference; that comes from ChooseDepthFormat
        // alone.
        std::set<Format> offered;
        bool found;
        Format chosen;
    } cases[] = {
        {"the defaults take D16 where it exists", 16, 0, {Format::D16, Format::D24S8, Format::D32}, true, Format::D16},
        {"D15S1 is never reached with depth 16", 16, 1, {Format::D15S1, Format::D24S8}, true, Format::D24S8},
        {"one stencil bit at depth 15", 15, 1, {Format::D15S1, Format::D24S8}, true, Format::D15S1},
        {"24 bits prefer D24X8", 24, 0, {Format::D24S8, Format::D24X8}, true, Format::D24X8},
        {"stencil 4 passes over D24X8", 24, 4, {Format::D24X8, Format::D24X4S4}, true, Format::D24X4S4},
        {"32 bits only from D32", 32, 0, {Format::D24S8, Format::D32}, true, Format::D32},
        {"eight stencil bits and nothing offers them", 24, 8, {Format::D24X8, Format::D32}, false, Format::Unknown},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Drops the default pairs, otherwise D16 and D24S8 would be on offer in every row.
        system_->depthPairs.clear();
        for (Format f : c.offered) system_->depthPairs.insert({Format::X8R8G8B8, f});
        g_DisplaySettings.minDepthBits = c.depthBits;
        g_DisplaySettings.minStencilBits = c.stencilBits;
        Format chosen = Format::Unknown;
        EXPECT_EQ(ChooseDepthFormat(0, DeviceType::Hardware, Format::X8R8G8B8, &chosen), c.found);
        EXPECT_EQ(chosen, c.chosen);
    }
}

}  // namespace
