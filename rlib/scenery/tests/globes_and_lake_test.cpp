#include <cmath>

#include "rlib/display_device.h"
#include "rlib/scenery/tests/scenery_fixture.h"
#include "tests/support/file_bytes.h"

namespace {

class GlobeTest : public SceneryTest {
protected:
    void StartGlobes() {
        g_pGlobeManager = new CGlobeManager;
        ASSERT_TRUE(g_pGlobeManager->InitManager());
    }
};

TEST_F(GlobeTest, StartUpGivesFourBuffersTheSharedEarthAndTheFlights) {
    WritePng("common/earth.jpg", Solid(16, 8, 0xFF2040C0));
    StartGlobes();
    const CGlobeManager& globes = *g_pGlobeManager;
    const int earth = globes.GetTextureId();
    ASSERT_NE(earth, -1);
    EXPECT_EQ(g_pTextureManager->GetReferenceCount(earth), 1);  // loaded once for all four
    struct Flight {
        int globe;
        float period, depth;
        uint8_t yaw, pitch, roll;
        float emissive[3];
    };
    const Flight flights[] = {
        {3, 400, 300, 1, 0, 0, {255, 255, 255}},
        {1, 800, 500, 0, 1, 0, {255, 0, 0}},
        {2, 1800, 700, 0, 0, 1, {0, 255, 0}},
        {0, 700, 800, 1, 0, 0, {0, 0, 255}},
    };
    for (const Flight& f : flights) {
        const GlobeRecord& g = globes.Globe(f.globe);
        ASSERT_NE(g.pVertexBuffer, nullptr);
        EXPECT_EQ(g.pVertexBuffer->SizeInBytes(), 22320u);
        EXPECT_EQ(g.pVertexBuffer->GetPool(), gfx::Pool::Managed);
        EXPECT_EQ(g.pSecondBuffer, nullptr);
        EXPECT_EQ(g.nVertexCount, 930);
        EXPECT_EQ(g.nTextureId, earth);
        EXPECT_FLOAT_EQ(g.fFlightPeriod, f.period);
        EXPECT_FLOAT_EQ(g.fStartX, -1000);
        EXPECT_FLOAT_EQ(g.fEndX, 1000);
        EXPECT_FLOAT_EQ(g.fX, -1000);
        EXPECT_FLOAT_EQ(g.fZ, f.depth);
        EXPECT_EQ(g.yaw.bOn, f.yaw);
        EXPECT_EQ(g.pitch.bOn, f.pitch);
        EXPECT_EQ(g.roll.bOn, f.roll);
        EXPECT_FLOAT_EQ(g.fRadius, 20);
        // The material takes the colour bytes as they are.
        EXPECT_FLOAT_EQ(g.material.diffuse.r, 255);
        EXPECT_FLOAT_EQ(g.material.emissive.r, f.emissive[0]);
        EXPECT_FLOAT_EQ(g.material.emissive.g, f.emissive[1]);
        EXPECT_FLOAT_EQ(g.material.emissive.b, f.emissive[2]);
    }
    // Their render and update steps do nothing and draw nothing.
    BeginFrame(0xFF102030);
    g_pGlobeManager->Render();
    EXPECT_TRUE(g_pGlobeManager->Update());
    EndFrame();
    EXPECT_EQ(g_pDevice->Counters().drawCalls, 0u);
    EXPECT_FLOAT_EQ(globes.Globe(3).fFlightTimer, 0);
    // Shutdown releases the earth once.
    delete g_pGlobeManager;
    g_pGlobeManager = nullptr;
    EXPECT_EQ(g_pTextureManager->GetTexture(earth), nullptr);
}

TEST_F(GlobeTest, AMissingOrDamagedEarthLeavesTheGlobesUntextured) {
    for (bool damaged : {false, true}) {
        if (damaged) testing_support::WriteBytes("common/earth.jpg", std::vector<uint8_t>{0xFF, 0xD8, 0xFF, 0xE0, 1, 2});
        StartGlobes();
        EXPECT_EQ(g_pGlobeManager->GetTextureId(), -1) << damaged;
        for (int globe = 0; globe < kGlobeCount; ++globe) EXPECT_EQ(g_pGlobeManager->Globe(globe).nTextureId, -1);
        const int other = g_pTextureManager->CreateTexture(gfx::Format::A8R8G8B8, "test", 1, 4, 4);
        delete g_pGlobeManager;
        g_pGlobeManager = nullptr;
        // Deleting releases nothing it did not hold.
        EXPECT_EQ(g_pTextureManager->GetReferenceCount(other), 1);
        g_pTextureManager->ReleaseTexture(other);
    }
}

TEST_F(GlobeTest, ScreensSetThemVisibleAndResetsRemakeTheirBuffers) {
    StartGlobes();
    g_pGlobeManager->SetVisible(2, false);
    EXPECT_EQ(g_pGlobeManager->Globe(2).bVisible, 0);
    g_pGlobeManager->SetVisible(2, true);
    EXPECT_EQ(g_pGlobeManager->Globe(2).bVisible, 1);
    g_pGlobeManager->SetVisible(7, true);  // no such globe: nothing
    ASSERT_EQ(ResetDisplayDevice(), 0);
    for (int globe = 0; globe < kGlobeCount; ++globe) ASSERT_NE(g_pGlobeManager->Globe(globe).pVertexBuffer, nullptr);
}

TEST(GlobeShapeTest, TheSphereStripAndTheFlightPathFollowTheirRules) {
    std::vector<SkyVertex> sphere(kGlobeVertices);
    CGlobeManager::FillSphere(sphere.data(), 20, 0xffffffff);
    for (const SkyVertex& v : sphere) {
        ASSERT_NEAR(std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z), 20, 1e-3);
        ASSERT_GE(v.v, 0);
        ASSERT_LE(v.v, 1);
        ASSERT_LE(v.u, 0);
        ASSERT_GE(v.u, -1);
    }
    CGlobeManager globes;
    globes.SetFlight(0, 400, 300, -1000, 1000);
    globes.UpdateFlight(0, 200);
    EXPECT_NEAR(globes.Globe(0).fX, 0, 1e-3);
    EXPECT_NEAR(globes.Globe(0).fY, 150, 1e-3);
    globes.UpdateFlight(0, std::nanf(""));
    EXPECT_NEAR(globes.Globe(0).fX, 0, 1e-3);
    globes.UpdateFlight(0, 201);  // past the period: the flight starts again
    EXPECT_FLOAT_EQ(globes.Globe(0).fX, -1000);
}

using LakeTest = SceneryTest;

TEST_F(LakeTest, TheLakeStaysAsConstructedAndNeverLoadsItsPicture) {
    WritePng("lake.bmp", Solid(8, 8, 0xFF0000FF));
    g_pLakeManager = new CLakeManager;
    EXPECT_FALSE(CLakeManager::IsEnabled());
    EXPECT_FALSE(g_pLakeManager->InitManager());
    BeginFrame();
    g_pLakeManager->Render();
    EXPECT_FALSE(g_pLakeManager->Update());
    EndFrame();
    EXPECT_EQ(g_pDevice->Counters().drawCalls, 0u);
    EXPECT_EQ(g_pLakeManager->GetBackdropTextureId(), -1);
    EXPECT_FALSE(g_pLakeManager->HasBuffers());
    EXPECT_EQ(g_pLakeManager->GetTriangleCount(), 0);
    int id = 0;
    EXPECT_FALSE(g_pTextureManager->FindTexture("lake.bmp", &id));
    // Even switched on, a device without bump mapping switches it off again at start-up.
    EXPECT_FALSE(g_DeviceCaps.bumpEnvMap);
    g_bLakeEnabled = 1;
    EXPECT_FALSE(g_pLakeManager->InitManager());
    EXPECT_FALSE(CLakeManager::IsEnabled());
}

}  // namespace
