// The window services the display layer asks of its surface: the view put back at its saved rectangle,
// full screen with full-screen presentation, and the pointer's picture from an icon.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/gfx/egl_headless_surface.h"
#include "rlib/device_object_hooks.h"
#include "rlib/display_device.h"
#include "rlib/display_windowing.h"

namespace {

// The headless surface, with the window calls it receives written down.
class RecordingSurface : public gfx::GlSurface {
public:
    explicit RecordingSurface(gfx::GlSurface& inner) : inner_(inner) {}
    bool MakeCurrent() override { return inner_.MakeCurrent(); }
    void PresentFrame() override { inner_.PresentFrame(); }
    gfx::Size FramebufferSize() const override { return inner_.FramebufferSize(); }
    bool HasWindow() const override { return inner_.HasWindow(); }
    uint32_t WindowFramebuffer() const override { return inner_.WindowFramebuffer(); }
    bool PlaceWindow(int left, int top, int right, int bottom) override {
        placed.push_back({left, top, right, bottom});
        return true;
    }
    bool SetFullScreen(bool on) override {
        fullScreen.push_back(on);
        return true;
    }
    bool SetCursorImage(const uint32_t* argb, int width, int height) override {
        cursor.assign(argb, argb + width * height);
        return true;
    }
    bool ShowCursorImage(bool show) override {
        shown.push_back(show);
        return true;
    }

    std::vector<ViewRect> placed;
    std::vector<bool> fullScreen, shown;
    std::vector<uint32_t> cursor;

private:
    gfx::GlSurface& inner_;
};

class DisplayWindowServicesTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        headless_ = gfx::EglHeadlessSurface::Create(64, 48, &error);
        ASSERT_TRUE(headless_) << error;
        surface_ = std::make_unique<RecordingSurface>(*headless_);
        ASSERT_EQ(StartDisplayDevice(surface_.get(), {0, 0, 64, 48}, {100, 50, 164, 98}), 0);
    }
    void TearDown() override {
        ClearDeviceObjectHooks();
        ReleaseDisplayDevice();
        surface_.reset();
        headless_.reset();
    }

    std::unique_ptr<gfx::EglHeadlessSurface> headless_;
    std::unique_ptr<RecordingSurface> surface_;
};

TEST_F(DisplayWindowServicesTest, FullScreenCoversTheScreenAndWindowedPutsTheViewBack) {
    ASSERT_EQ(ToggleFullScreen(), 0);
    ASSERT_EQ(surface_->fullScreen, std::vector<bool>{true});
    EXPECT_TRUE(surface_->placed.empty());
    ASSERT_EQ(ToggleFullScreen(), 0);
    EXPECT_EQ(surface_->fullScreen, (std::vector<bool>{true, false}));
    ASSERT_EQ(surface_->placed.size(), 1u);
    EXPECT_EQ(surface_->placed[0].left, 100);
    EXPECT_EQ(surface_->placed[0].top, 50);
    EXPECT_EQ(surface_->placed[0].right, 164);
    EXPECT_EQ(surface_->placed[0].bottom, 98);
    // An empty saved rectangle is not a place to go.
    g_rcViewWindow = {};
    EXPECT_FALSE(RestoreViewWindowPlacement());
}

TEST_F(DisplayWindowServicesTest, TheIconBecomesThePointersPicture) {
    const std::vector<uint32_t> colours = {0x112233, 0x445566, 0x778899, 0xAABBCC};
    const std::vector<uint8_t> mask = {0, 1, 0, 0};
    ASSERT_TRUE(SetCursorFromIcon(colours, mask, 2, 2, false));
    EXPECT_EQ(surface_->cursor, (std::vector<uint32_t>{0xFF112233, 0, 0xFF778899, 0xFFAABBCC}));
    EXPECT_FALSE(SetCursorFromIcon({1}, {0}, 2, 2, false));  // a short icon
    EXPECT_TRUE(ShowCursor(false));
    EXPECT_EQ(surface_->shown, std::vector<bool>{false});
    EXPECT_FALSE(g_bShowCursorWhenFullscreen);
}

}  // namespace
