// The program's own screens at rest: once what they show stands still, the frame driver draws nothing and
// asks for no frame until something changes it.
#include <gtest/gtest.h>

#include <algorithm>

#include "mindmap/engine_assembly_mindmap.h"
#include "mindmap/object_manager.h"
#include "screens/edit_mindmap_screen.h"
#include "screens/listen_screen.h"
#include "screens/tests/screen_fixture.h"

namespace {

class StillScreensTest : public ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        WatchDevice();
        AddMindMapManagers(m_engine);
        m_engine.Create(EngineSelection::Only({EngineManager::Objects}));
        g_Globals.CreateScreens();  // the real screens, not recording ones
        m_log.clear();
    }
    void TearDown() override {
        ScreenTest::TearDown();
        m_engine.Destroy(EngineSelection::Only({EngineManager::Objects}));
        SceneObjects() = SceneObjectShared{};
    }
    CEngineAssembly m_engine;
    void Frame() {
        RenderScreen();
        UpdateScreen();
    }
    int PresentsOver(int frames) {
        m_log.clear();
        for (int i = 0; i < frames; ++i) Frame();
        LookAtDevice();
        return static_cast<int>(std::count(m_log.begin(), m_log.end(), "Present"));
    }
};

TEST_F(StillScreensTest, TheListEditorSettlesThenDrawsNothingUntilACommandChangesIt) {
    g_RunState.nRequestedScreen = kEditMindmapScreenId;
    Frame();
    ASSERT_EQ(g_pCurrentScreen, g_pEditMindmapScreen);
    EXPECT_FALSE(g_pEditMindmapScreen->IsStill()) << "its first frames settle the scene";
    EXPECT_GT(PresentsOver(CEditMindmapScreen::kSettleFrames + 2), 0);
    EXPECT_TRUE(g_pEditMindmapScreen->IsStill());
    EXPECT_EQ(PresentsOver(300), 0);
    EXPECT_EQ(MsUntilNextFrame(), kNoFrameDue);
    // Edit > Add Pictures: the request wakes the loop, its update opens the strip, the next frame shows it.
    g_RunState.bAddPicturesRequest = 1;
    EXPECT_EQ(MsUntilNextFrame(), 0);
    EXPECT_EQ(PresentsOver(1), 0);
    EXPECT_TRUE(static_cast<CEditMindmapScreen*>(g_pEditMindmapScreen)->IsStripShown());
    EXPECT_EQ(PresentsOver(1), 1);
    EXPECT_EQ(PresentsOver(100), 0);
}

TEST_F(StillScreensTest, ListenRestsWhileNothingIsSpoken) {
    g_RunState.nRequestedScreen = kListenScreenId;
    Frame();
    ASSERT_EQ(g_pCurrentScreen, g_pListenScreen);
    EXPECT_TRUE(g_pListenScreen->IsStill());
    EXPECT_EQ(PresentsOver(2), 1) << "the frame after the switch, then nothing";
    EXPECT_EQ(PresentsOver(200), 0);
    EXPECT_EQ(MsUntilNextFrame(), kNoFrameDue);
}

}  // namespace
