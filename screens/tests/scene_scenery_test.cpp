/*
 * Drives the scenery calls that screens make on entry, on each update and on render, and checks
 * what they leave in the cloud, horizon, terrain, globe, light and device managers. The first
 * fixture builds the scenery on a timer whose clock the tests move by hand. State is pushed to the
 * opposite value before a call, so that a passing check proves the call changed it. The second
 * fixture adds sky managers to the screen fixture and checks the same effects through the real
 * main menu.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "rlib/engine_assembly_rlib.h"
#include "rlib/light_manager.h"
#include "rlib/scenery/engine_assembly_scenery.h"
#include "rlib/scenery/tests/scenery_fixture.h"
#include "rlib/timer.h"
#include "screens/main_menu_screen.h"
#include "screens/scene_scenery.h"
#include "screens/tests/screen_fixture.h"

namespace {

// The timer takes a plain function as its clock, so the time lives in a global. SetUp puts it back
// to 5000 for each test.
uint32_t g_nClockMs = 0;
uint32_t HandClock() { return g_nClockMs; }

class SceneSceneryTest : public SceneryTest {
protected:
    void SetUp() override {
        SceneryTest::SetUp();
        // A fatal assertion in the base SetUp leaves only that function, so this one has to stop
        // by itself before using managers that may not exist.
        if (HasFatalFailure()) return;
        StartSky();
        StartGrids();
        Make({EngineManager::Globes, EngineManager::Lights});
        Create({EngineManager::Lake});
        g_nClockMs = 5000;
        AddRlibManagers(engine_, &HandClock);
        Make({EngineManager::Timer});
    }
};

TEST_F(SceneSceneryTest, EntrySetsGlobesReliefsAndCloudModeAsEachScreenWants) {
    struct Case {
        ScreenId screen;
        int rawAfterEntry;  // with raw mode 1 before the entry
        int rawAfterRender;
    };
    // The two columns differ only for sentence building: entry turns raw mode 1 into 0, and
    // rendering later turns 0 into 1. Spelling keeps the 1 on entry and sets it again when
    // rendering.
    const Case cases[] = {
        {kEditMindmapScreenId, 0, 0},      {kListenScreenId, 0, 0},         {kRecognizeListScreenId, 0, 0},
        {kFallingWordsScreenId, 0, 0},     {kSpellWordsScreenId, 1, 1},     {kSentenceBuildingScreenId, 0, 1},
        {kPronunciationScreenId, 0, 0},
    };
    for (const Case& c : cases) {
        // Raw mode 1, kinds 0 and hidden globes all differ from what most entries must leave, and
        // nothing carries over from the previous case.
        g_pCloudManager->SetRawMode(1);
        g_pHorizonManager->SetKind(0);
        g_pTerrainManager->SetKind(0);
        for (int globe = 0; globe < kGlobeCount; ++globe) g_pGlobeManager->SetVisible(globe, false);

        EnterSceneScenery(c.screen);
        EXPECT_EQ(g_pCloudManager->GetRawMode(), c.rawAfterEntry) << c.screen;
        EXPECT_EQ(g_pHorizonManager->GetKind(), 2) << c.screen;
        EXPECT_EQ(g_pTerrainManager->GetKind(), 1) << c.screen;
        EXPECT_FLOAT_EQ(g_pTerrainManager->Point(64, 0).x, 1400) << c.screen;  // regenerated as kind 1
        EXPECT_NE(g_pHorizonManager->GetTextureId(0), -1) << c.screen;
        for (int globe = 0; globe < kGlobeCount; ++globe) EXPECT_EQ(g_pGlobeManager->Globe(globe).bVisible, 1);

        // Starting from 0, a 1 after rendering can only have been set by the render call.
        g_pCloudManager->SetRawMode(0);
        BeginFrame();
        RenderSceneScenery(c.screen);
        EndFrame();
        EXPECT_EQ(g_pCloudManager->GetRawMode(), c.rawAfterRender) << c.screen;
        EXPECT_EQ(g_pLightManager->GetScreenTag(), c.screen);
        // The sky is drawn and nothing else; the objects will be drawn through the scene camera.
        EXPECT_EQ(g_pDevice->Counters().drawCalls, 1u) << c.screen;
        EXPECT_EQ(std::memcmp(g_pDevice->GetTransform(gfx::TransformKind::View).Data(),
                              g_pCameraManager->GetViewMatrix()->Data(), sizeof(gfx::Matrix)),
                  0)
            << c.screen;
    }
}

TEST_F(SceneSceneryTest, UpdateMovesCloudsSkyAndTerrainOnEveryFrame) {
    EnterSceneScenery(kEditMindmapScreenId);
    for (int frame = 0; frame < 30; ++frame) {
        // The clock moves before the timer takes its frame, so each delta is 0.1 s and thirty
        // frames add up to the 3.0 s expected below.
        g_nClockMs += 100;
        g_pTimer->FrameUpdate();
        UpdateSceneScenery(kEditMindmapScreenId);
    }
    EXPECT_EQ(g_pCloudManager->GetFrameCount(), 30u);
    EXPECT_NEAR(g_pSkydomeManager->GetScrollTime(), 3.0f, 1e-3);
    EXPECT_NEAR(g_pCloudManager->GetOctaveTimer(0), 3.0f, 1e-3);
    EXPECT_GT(g_pTerrainManager->GetTriangleCount(), 0);
    EXPECT_EQ(g_pHorizonManager->GetTriangleCount(), 0);  // the horizon fills its buffer only after a reset
    // A frame of zero time moves nothing but still writes the clouds.
    g_pTimer->FrameUpdate();
    UpdateSceneScenery(kListenScreenId);
    EXPECT_EQ(g_pCloudManager->GetFrameCount(), 31u);
    EXPECT_NEAR(g_pSkydomeManager->GetScrollTime(), 3.0f, 1e-3);
}

class MainMenuSceneryTest : public ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        AddSceneryManagers(m_engine);
        m_engine.Create(EngineSelection::Only({EngineManager::SkyDome, EngineManager::Clouds, EngineManager::Globes}));
    }
    // The base TearDown destroys the screens first, while the scenery managers they use still
    // exist; only then are those managers destroyed.
    void TearDown() override {
        ScreenTest::TearDown();
        m_engine.Destroy();
    }
    CEngineAssembly m_engine;
};

TEST_F(MainMenuSceneryTest, TheMainMenuShowsShapedCloudsAndKeepsTheSkyMoving) {
    g_pCloudManager->SetRawMode(1);
    // The fixture's CreateScreens keeps the main menu real and replaces the others with recording
    // screens.
    CreateScreens();
    EXPECT_EQ(g_pCloudManager->GetRawMode(), 0);  // from its construction
    // Set to 1 again, because construction has already cleared it and Enter must be seen to clear
    // it by itself.
    g_pCloudManager->SetRawMode(1);
    g_pMainMenuScreen->Enter(0);
    EXPECT_EQ(g_pCloudManager->GetRawMode(), 0);
    for (int frame = 0; frame < 10; ++frame) {
        SetFrameDelta(0.5f);
        ScreenId next = 0;
        g_pMainMenuScreen->Update(&next);
        EXPECT_EQ(next, kMainMenuScreenId);
    }
    EXPECT_NEAR(g_pSkydomeManager->GetScrollTime(), 5.0f, 1e-3);
}

}  // namespace
