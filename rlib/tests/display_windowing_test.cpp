// Presentation switches on a running device over the headless surface, and the cursor image.
#include "rlib/display_windowing.h"

#include <gtest/gtest.h>

#include "rlib/tests/display_fixture.h"

namespace {

class DisplayWindowingTest : public DisplayFixture {};

TEST_F(DisplayWindowingTest, FullScreenTakesTheModesSizeAndWindowedTheViewsAgain) {
    ASSERT_TRUE(g_bWindowed);
    // Both references are taken before the first switch, so the full-screen size and format are
    // compared with the mode that was current while still windowed.
    const DeviceInfo& device = g_Adapters[g_CurrentAdapter].devices[g_Adapters[g_CurrentAdapter].currentDevice];
    const DisplayModeInfo& mode = device.modes[device.currentMode];
    int released = 0, restored = 0;
    // The hooks just count: one switch of mode must release the registered objects once and
    // restore them once.
    RegisterDeviceObjectHooks(DeviceObjectOwner::FontManager, [&] { ++released; }, [&] { ++restored; });

    ASSERT_EQ(ToggleFullScreen(), 0);
    EXPECT_FALSE(g_bWindowed);
    EXPECT_FALSE(g_PresentParams.windowed);
    EXPECT_EQ(g_pDevice->BackBufferWidth(), int(mode.width));
    EXPECT_EQ(g_PresentParams.backBufferFormat, mode.format);
    EXPECT_EQ(released, 1);
    EXPECT_EQ(restored, 1);

    // The same call leads back, since its direction follows from the state it finds.
    ASSERT_EQ(ToggleFullScreen(), 0);
    EXPECT_TRUE(g_bWindowed);
    EXPECT_EQ(g_pDevice->BackBufferWidth(), kWidth);
    EXPECT_EQ(g_PresentParams.backBufferFormat, g_Adapters[g_CurrentAdapter].desktopMode.format);
    EXPECT_TRUE(g_DisplaySettings.active);
}

TEST_F(DisplayWindowingTest, ForcingWindowedMakesANewDeviceAndRebuildsTheManagersObjects) {
    // Going full screen first gives ForceWindowed something to change. The hooks are registered
    // after that switch, so the counts cover ForceWindowed alone.
    ASSERT_EQ(ToggleFullScreen(), 0);
    int released = 0, restored = 0;
    RegisterDeviceObjectHooks(DeviceObjectOwner::FontManager, [&] { ++released; }, [&] { ++restored; });
    ASSERT_EQ(ForceWindowed(), 0);
    EXPECT_TRUE(g_bWindowed);
    ASSERT_NE(g_pDevice, nullptr);
    EXPECT_EQ(g_pDevice->BackBufferWidth(), kWidth);
    EXPECT_EQ(released, 1);
    EXPECT_EQ(restored, 1);
    EXPECT_TRUE(g_DisplaySettings.ready);
}

TEST_F(DisplayWindowingTest, NoDeviceThatRendersWindowedIsAFailure) {
    // With the flag cleared on every device of every adapter, no candidate is left for a windowed
    // device.
    for (uint32_t a = 0; a < g_AdapterCount; ++a)
        for (uint32_t d = 0; d < g_Adapters[a].deviceCount; ++d) g_Adapters[a].devices[d].canRenderWindowed = false;
    EXPECT_EQ(ForceWindowed(), kDisplayFailed);
    EXPECT_NE(g_pDevice, nullptr) << "the device in use is kept";
}

TEST(DisplayLibrary, TheLibraryTheTestsDrawWithIsAvailable) { EXPECT_TRUE(IsDisplayLibraryAvailable()); }

TEST(CursorImage, MaskedPixelsAreClearTheOthersOpaqueAndTheWatermarkMarksTheCorner) {
    const int w = 16, h = 6;
    // The top byte is zero here, so the 0xFF alpha checked below has to come from
    // BuildCursorImage.
    std::vector<uint32_t> colours(w * h, 0x00102030);
    std::vector<uint8_t> mask(w * h, 0);
    mask[15] = 1;  // top-right pixel
    const std::vector<uint32_t> plain = BuildCursorImage(colours, mask, w, h, false);
    EXPECT_EQ(plain[0], 0xFF102030u);
    EXPECT_EQ(plain[15], 0u);
    // The highest bit of a row's mask stands for column 0: 0xCCC0 is 1100 1100 1100 0000. A marked
    // pixel is ORed with 0xFF808080, which turns 0xFF102030 into 0xFF90A0B0.
    const std::vector<uint32_t> marked = BuildCursorImage(colours, mask, w, h, true);
    // Row 0 mask 0xCCC0: columns 0, 1, 4, 5, 8, 9 marked; column 2 not.
    EXPECT_EQ(marked[0], 0xFF102030u | 0xFF808080u);
    EXPECT_EQ(marked[2], 0xFF102030u);
    EXPECT_EQ(marked[9], 0xFF102030u | 0xFF808080u);
    // 5 * 16 = 80 is the first pixel of the sixth row.
    EXPECT_EQ(marked[5 * w], 0xFF102030u) << "only the first five rows";
    EXPECT_EQ(marked[15], 0u);
    // An icon shorter than its size gives a clear cursor rather than a read past its rows.
    EXPECT_EQ(BuildCursorImage({1, 2}, {0, 0}, 4, 4, true), std::vector<uint32_t>(16, 0));
}

}  // namespace
