// The frame driver on the managers and the display device of a headless scene.
#include <gtest/gtest.h>

#include <vector>

#include "mindmap/tests/scene_device_fixture.h"
#include "rlib/input_manager.h"
#include "screens/frame_driver.h"
#include "screens/run_state.h"
#include "screens/screen.h"
#include "screens/screen_types.h"

namespace {

// A screen that keeps what the input showed its last update.
class InputReadingScreen : public CScreen {
public:
    bool Update(ScreenId* next) override {
        releaseSeen = g_pInputManager->HasLeftButtonUp();
        g_pInputManager->GetMousePos(&x, &y);
        *next = m_nId;
        return true;
    }
    bool Render() override { return true; }
    bool Enter(int) override { return true; }
    void SetId(ScreenId id) { m_nId = id; }

    bool releaseSeen = false;
    float x = -1, y = -1;
};

class FrameDriverDeviceTest : public scene_test::SceneDeviceFixture {
protected:
    void SetUp() override {
        SceneDeviceFixture::SetUp();
        if (HasFatalFailure()) return;
        g_RunState = InitialRunState();
    }
    void TearDown() override {
        g_pCurrentScreen = nullptr;
        SceneDeviceFixture::TearDown();
    }
    InputReadingScreen m_screen;
};

// The frame's input poll takes the run state's current screen and cursor tracking: Spell words keeps no
// release event (its keyboard takes the clicks), and without tracking the cursor stays where it was.
TEST_F(FrameDriverDeviceTest, TheInputPollTakesTheCurrentScreenAndCursorTrackingFromTheRunState) {
    InputReadingScreen& screen = m_screen;
    g_pCurrentScreen = &screen;
    struct Case {
        const char* name;
        ScreenId screen;
        uint8_t tracking;
        bool releaseKept;
        bool cursorFollows;
    } cases[] = {{"list editor, tracking", kEditMindmapScreenId, 1, true, true},
                 {"Spell words, tracking", kSpellWordsScreenId, 1, false, true},
                 {"list editor, no tracking", kEditMindmapScreenId, 0, true, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(g_pInputManager->InitManager());
        screen.SetId(c.screen);
        g_RunState.nCurrentScreen = g_RunState.nRequestedScreen = c.screen;
        g_RunState.bCursorTracking = c.tracking;
        g_pInputManager->OnCursorMoved(kWidth / 2, kHeight / 4);
        g_pInputManager->OnMouseButton(vk::LeftButton, true);
        UpdateScreen();
        g_pInputManager->OnMouseButton(vk::LeftButton, false);
        g_pInputManager->OnLeftButtonUp();
        UpdateScreen();
        EXPECT_EQ(screen.releaseSeen, c.releaseKept);
        if (c.cursorFollows) {
            EXPECT_FLOAT_EQ(screen.x, 0.5f);
            EXPECT_FLOAT_EQ(screen.y, 0.25f);
        } else {
            EXPECT_FALSE(screen.x == 0.5f && screen.y == 0.25f) << screen.x << " " << screen.y;
        }
        EXPECT_FALSE(g_pInputManager->HasLeftButtonUp()) << "the frame forgets its release";
    }
}

// The frame starts from black, whatever the last frame left.
TEST_F(FrameDriverDeviceTest, AFrameIsDrawnOnATargetClearedToBlack) {
    Frame();  // a frame cleared to the fixture's own colour
    g_pCurrentScreen = &m_screen;  // which draws nothing
    RequestSceneRedraw();
    RenderScreen();
    ASSERT_TRUE(LastFrameDrawn());
    EXPECT_FALSE(g_pDevice->InScene()) << "the frame's scene is ended";
    std::vector<gfx::Color> pixels;
    ASSERT_TRUE(g_pDevice->ReadFrame(&pixels));
    ASSERT_EQ(pixels.size(), size_t(kWidth * kHeight));
    for (const gfx::Color p : pixels) ASSERT_EQ(p & 0x00FFFFFFu, 0u);
}

}  // namespace
