// The window services the display layer asks of its surface: the view put back at its saved rectangle,
// full screen with full-screen presentation, and the pointer's picture from an icon.
#include <gtest/gtest.h>

#include <vector>

#include "rlib/display_device.h"
#include "rlib/display_windowing.h"
#include "rlib/tests/display_fixture.h"
#include "rlib/view_window_services.h"

namespace {

// The window calls the display layer makes, written down.
struct WindowCalls {
    std::vector<ViewRect> placed;
    std::vector<bool> fullScreen, shown;
    std::vector<uint32_t> cursor;
};
WindowCalls* g_pCalls = nullptr;

ViewWindowServices RecordingWindow() {
    ViewWindowServices s{};
    s.PlaceWindow = [](int left, int top, int right, int bottom) {
        g_pCalls->placed.push_back({left, top, right, bottom});
        return true;
    };
    s.SetFullScreen = [](bool on) {
        g_pCalls->fullScreen.push_back(on);
        return true;
    };
    s.SetCursorImage = [](const uint32_t* argb, int width, int height) {
        g_pCalls->cursor.assign(argb, argb + width * height);
        return true;
    };
    s.ShowCursorImage = [](bool show) {
        g_pCalls->shown.push_back(show);
        return true;
    };
    return s;
}

class DisplayWindowServicesTest : public DisplayFixture {
protected:
    void SetUp() override {
        DisplayFixture::SetUp();
        g_pCalls = &calls_;
        ASSERT_EQ(ConnectViewWindowServices(RecordingWindow()), nullptr);
    }
    void TearDown() override {
        DisplayFixture::TearDown();
        g_pCalls = nullptr;
    }

    WindowCalls calls_;
};

TEST_F(DisplayWindowServicesTest, FullScreenCoversTheScreenAndWindowedPutsTheViewBack) {
    ASSERT_EQ(ToggleFullScreen(), 0);
    ASSERT_EQ(calls_.fullScreen, std::vector<bool>{true});
    EXPECT_TRUE(calls_.placed.empty());
    ASSERT_EQ(ToggleFullScreen(), 0);
    EXPECT_EQ(calls_.fullScreen, (std::vector<bool>{true, false}));
    ASSERT_EQ(calls_.placed.size(), 1u);
    EXPECT_EQ(calls_.placed[0].left, 100);
    EXPECT_EQ(calls_.placed[0].top, 50);
    EXPECT_EQ(calls_.placed[0].right, 164);
    EXPECT_EQ(calls_.placed[0].bottom, 98);
    // An empty saved rectangle is not a place to go.
    g_rcViewWindow = {};
    EXPECT_FALSE(RestoreViewWindowPlacement());
}

TEST_F(DisplayWindowServicesTest, TheIconBecomesThePointersPicture) {
    const std::vector<uint32_t> colours = {0x112233, 0x445566, 0x778899, 0xAABBCC};
    const std::vector<uint8_t> mask = {0, 1, 0, 0};
    ASSERT_TRUE(SetCursorFromIcon(colours, mask, 2, 2, false));
    EXPECT_EQ(calls_.cursor, (std::vector<uint32_t>{0xFF112233, 0, 0xFF778899, 0xFFAABBCC}));
    EXPECT_FALSE(SetCursorFromIcon({1}, {0}, 2, 2, false));  // a short icon
    EXPECT_TRUE(ShowCursor(false));
    EXPECT_EQ(calls_.shown, std::vector<bool>{false});
    EXPECT_FALSE(g_bShowCursorWhenFullscreen);
}

// A table with an empty entry is refused by the entry's name and nothing of it is taken; without a table
// (and once the device is released) every request says false and reaches nothing.
TEST_F(DisplayWindowServicesTest, ATableWithAnEmptyEntryIsRefusedAndWithoutOneNothingIsReached) {
    struct Case {
        const char* entry;
        void (*empty)(ViewWindowServices&);
    };
    const Case cases[] = {
        {"PlaceWindow", [](ViewWindowServices& s) { s.PlaceWindow = nullptr; }},
        {"SetFullScreen", [](ViewWindowServices& s) { s.SetFullScreen = nullptr; }},
        {"SetCursorImage", [](ViewWindowServices& s) { s.SetCursorImage = nullptr; }},
        {"ShowCursorImage", [](ViewWindowServices& s) { s.ShowCursorImage = nullptr; }},
    };
    DisconnectViewWindowServices();
    for (const Case& c : cases) {
        ViewWindowServices table = RecordingWindow();
        c.empty(table);
        EXPECT_STREQ(ConnectViewWindowServices(table), c.entry);
        EXPECT_EQ(ViewWindow(), nullptr) << c.entry;
    }
    EXPECT_FALSE(ShowCursor(true));
    EXPECT_FALSE(RestoreViewWindowPlacement());
    EXPECT_FALSE(SetCursorFromIcon({1, 2, 3, 4}, {0, 0, 0, 0}, 2, 2, false));
    ASSERT_EQ(ToggleFullScreen(), 0);
    ASSERT_EQ(ToggleFullScreen(), 0);
    ASSERT_EQ(ConnectViewWindowServices(RecordingWindow()), nullptr);
    ReleaseDisplayDevice();
    EXPECT_EQ(ViewWindow(), nullptr);
    EXPECT_TRUE(calls_.placed.empty() && calls_.fullScreen.empty() && calls_.shown.empty() && calls_.cursor.empty());
}

}  // namespace
