// The scenery in the running program: made at start-up, kept moving behind the main menu, switched by
// View > Change Background and gone after shutdown.
#include <gtest/gtest.h>

#include <cstddef>
#include <vector>

#include "data/options_data.h"
#include "rlib/scenery/cloud_manager.h"
#include "rlib/scenery/globe_manager.h"
#include "rlib/scenery/horizon_manager.h"
#include "rlib/scenery/lake_manager.h"
#include "rlib/scenery/skydome_manager.h"
#include "rlib/scenery/terrain_manager.h"
#include "screens/command_ids.h"
#include "screens/frame_driver.h"
#include "shell/tests/window/app_fixture.h"
#include "tests/support/file_bytes.h"

namespace {

// An earth picture that is not a picture at all.
class SceneryAppTest : public RunningAppTest {
protected:
    void PrepareInstallation() override {
        // The file exists but seven bytes are too few for a picture, so start-up meets an earth
        // that fails to load rather than one that is missing.
        testing_support::WriteBytes("common/earth.jpg", std::vector<uint8_t>{0xFF, 0xD8, 0xFF, 0xE0, 0, 16, 'J'});
    }
};

TEST_F(SceneryAppTest, StartUpMakesTheSceneryTheMenuMovesItAndShutdownDeletesIt) {
    ASSERT_TRUE(m_bStarted);
    ASSERT_NE(g_pSkydomeManager, nullptr);
    ASSERT_NE(g_pCloudManager, nullptr);
    ASSERT_NE(g_pHorizonManager, nullptr);
    ASSERT_NE(g_pTerrainManager, nullptr);
    ASSERT_NE(g_pLakeManager, nullptr);
    ASSERT_NE(g_pGlobeManager, nullptr);
    EXPECT_TRUE(g_pSkydomeManager->IsTextureReady());
    EXPECT_EQ(g_pGlobeManager->GetTextureId(), -1);  // the damaged earth leaves the globes untextured
    EXPECT_EQ(g_pTerrainManager->GetColumns(), 64);
    EXPECT_EQ(g_pHorizonManager->GetRows(), 24);
    EXPECT_FALSE(CLakeManager::IsEnabled());

    // The still menu runs frames only when one is due; every frame that runs moves the scenery.
    const uint32_t frames = g_pCloudManager->GetFrameCount();
    ASSERT_TRUE(Pump([&] {
        RequestSceneRedraw();
        return g_pCloudManager->GetFrameCount() >= frames + 5;
    }));
    EXPECT_EQ(g_pCloudManager->GetRawMode(), 0);

    Close();
    EXPECT_EQ(g_pSkydomeManager, nullptr);
    EXPECT_EQ(g_pCloudManager, nullptr);
    EXPECT_EQ(g_pHorizonManager, nullptr);
    EXPECT_EQ(g_pTerrainManager, nullptr);
    EXPECT_EQ(g_pGlobeManager, nullptr);
    EXPECT_EQ(g_pLakeManager, nullptr);
}

TEST_F(SceneryAppTest, ChangeBackgroundTakesEffectAtOnceAndIsSavedInTheOptions) {
    ASSERT_TRUE(m_bStarted);
    EXPECT_EQ(ChosenSkyScheme(), SkyScheme::Sky);
    Command(cmd::kBackgroundWhite);
    // Checked straight after the command with no frame pumped between, which is what "at once"
    // means here.
    EXPECT_EQ(ChosenSkyScheme(), SkyScheme::White);
    Command(cmd::kBackgroundBlack);
    EXPECT_EQ(ChosenSkyScheme(), SkyScheme::Black);
    Close();
    const std::vector<uint8_t> options = testing_support::ReadBytes("options.txt");
    // The size is asserted before the offsets index the bytes, as a short file would be read past
    // its end.
    ASSERT_EQ(options.size(), sizeof(OptionsData));
    // White was chosen on the way to Black, so its flag must have been cleared again: just one of
    // the three stays set.
    EXPECT_EQ(options[offsetof(OptionsData, bBackgroundSky)], 0);
    EXPECT_EQ(options[offsetof(OptionsData, bBackgroundWhite)], 0);
    EXPECT_EQ(options[offsetof(OptionsData, bBackgroundBlack)], 1);
}

}  // namespace
