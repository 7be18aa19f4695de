#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

#include "rlib/display_device.h"
#include "rlib/scenery/lattice_noise.h"
#include "rlib/scenery/tests/scenery_fixture.h"

namespace {

TEST(LatticeNoiseTest, IsTheCloudHashWithoutTheClockAndStaysInRange) {
    EXPECT_NEAR(LatticeNoise(0, 0), 0.28179f, 1e-5);
    EXPECT_EQ(LatticeNoise(1, 0), LatticeNoise(1.7f, 0));  // truncated first
    EXPECT_NE(LatticeNoise(1, 0), LatticeNoise(0, 1));
    // The terrain's finest octave reaches far past 2^63; such inputs wrap instead of overflowing.
    for (float v : {1e20f, -1e20f, 3.7e18f, std::numeric_limits<float>::max(), std::numeric_limits<float>::quiet_NaN()}) {
        // A NaN result would fail both comparisons below, so they also prove that the result is a
        // number.
        const float n = LatticeNoise(v, v);
        EXPECT_GE(n, 0.0f) << v;
        EXPECT_LE(n, 1.0f) << v;
    }
}

// Copies the filled part of the grid's buffer, three vertices to a triangle, so 10 triangles give
// 30 vertices. The grid must have a buffer; a count of zero gives an empty list. Being a copy, the
// result survives a later rewrite of the buffer.
std::vector<GridVertex> Written(const CReliefGrid& grid) {
    const auto* first = reinterpret_cast<const GridVertex*>(grid.GetVertexBuffer()->Contents());
    return {first, first + grid.GetTriangleCount() * 3};
}

class TerrainTest : public SceneryTest {
protected:
    void SetUp() override {
        SceneryTest::SetUp();
        // A failed ASSERT in the base set-up returns from that function alone, so this check keeps
        // the managers from being started on a fixture that is not ready.
        if (HasFatalFailure()) return;
        StartSky();
        StartGrids();
    }
};

TEST_F(TerrainTest, ReliefKindsLayOutTheirGridsAndColours) {
    CTerrainManager& terrain = *g_pTerrainManager;
    EXPECT_EQ(terrain.GetKind(), 0);
    EXPECT_EQ(terrain.GetColumns(), 64);
    EXPECT_EQ(terrain.GetRows(), 64);
    EXPECT_EQ(terrain.GetCellSize(), CSkydomeManager::GetSceneScale());  // the sky dome's scene scale
    EXPECT_EQ(terrain.GetCellSize(), 100.0f);
    terrain.Regenerate();
    // Flat: 400 cells wide, at y -2.
    EXPECT_FLOAT_EQ(terrain.Point(0, 0).x, -20000);
    EXPECT_FLOAT_EQ(terrain.Point(0, 0).z, 20000);
    EXPECT_FLOAT_EQ(terrain.Point(64, 64).x, 20000);
    EXPECT_FLOAT_EQ(terrain.Point(1, 0).x, -20000 + 625);
    EXPECT_FLOAT_EQ(terrain.Point(10, 20).y, -2);
    EXPECT_EQ(terrain.Point(10, 20).colour, 0xffffffffu);

    struct Case {
        int kind;
        float lowest, highest;  // 1 + octaves x offset and 1 + octaves x (amplitude + offset), less 5
        uint32_t fixedMask, fixedBits, scaledShift, scaledTop;
    };
    const Case cases[] = {
        {1, 1 + 9 * 0.17f - 5, 1 + 9 * 0.67f - 5, 0xffffff00u, 0xffffc800u, 0, 120},
        {2, 1 + 8 * 0.2f - 5, 1 + 8 * 0.6f - 5, 0xffff00ffu, 0xff000000u, 8, 255},
        {3, 1 + 4 * 0.15f - 5, 1 + 4 * 0.75f - 5, 0xffff00ffu, 0xff000000u, 8, 150},
    };
    for (const Case& c : cases) {
        terrain.SetKind(c.kind);
        terrain.Regenerate();
        EXPECT_FLOAT_EQ(terrain.Point(0, 0).x, -1400) << c.kind;
        EXPECT_FLOAT_EQ(terrain.Point(64, 0).x, 1400) << c.kind;
        EXPECT_FLOAT_EQ(terrain.Point(0, 1).z, 1400 - 43.75f) << c.kind;
        float highest = -100;
        for (int i = 0; i <= 64; ++i)
            for (int j = 0; j <= 64; ++j) {
                const GridVertex& p = terrain.Point(i, j);
                ASSERT_GE(p.y, c.lowest - 1e-4f) << c.kind;
                ASSERT_LE(p.y, c.highest + 1e-4f) << c.kind;
                highest = std::max(highest, p.y);
                ASSERT_EQ(p.colour & c.fixedMask, c.fixedBits) << c.kind << std::hex << " " << p.colour;
                const uint32_t scaled = (p.colour >> c.scaledShift) & 0xFF;
                ASSERT_EQ(scaled, uint32_t(c.scaledTop * std::fabs(p.y) / terrain.GetMaximumHeight())) << c.kind;
            }
        EXPECT_FLOAT_EQ(terrain.GetMaximumHeight(), highest + 5) << c.kind;
    }
}

TEST_F(TerrainTest, OnlyCellsInViewAreWrittenBelowTheCameraAndNothingIsDrawn) {
    CTerrainManager& terrain = *g_pTerrainManager;
    terrain.SetKind(1);
    terrain.Regenerate();
    ASSERT_TRUE(terrain.RebuildVisibleCells());
    const int inView = terrain.GetTriangleCount();
    EXPECT_GT(inView, 0);
    EXPECT_LT(inView, 64 * 64 * 2);  // the cells behind the camera are left out
    // A cell is written whole, as two triangles; the corner pattern by k % 6 below depends on
    // that.
    EXPECT_EQ(inView % 2, 0);
    EXPECT_FLOAT_EQ(terrain.GetCloudiness(), g_pCloudManager->GetCloudiness());
    const float eyeY = g_pCameraManager->GetEye()->y;
    const std::vector<GridVertex> vertices = Written(terrain);
    // Two triangles that share the diagonal from (0, 0) to (1, 1).
    const float uv[6][2] = {{0, 0}, {0, 1}, {1, 1}, {0, 0}, {1, 1}, {1, 0}};
    for (size_t k = 0; k < vertices.size(); ++k) {
        const GridVertex& v = vertices[k];
        ASSERT_LT(v.y, eyeY);  // the ground lies below the camera and the list it looks at
        ASSERT_FLOAT_EQ(v.u, uv[k % 6][0]);
        ASSERT_FLOAT_EQ(v.v, uv[k % 6][1]);
        ASSERT_NEAR(v.nx * v.nx + v.ny * v.ny + v.nz * v.nz, 1.0f, 1e-4);
        ASSERT_GT(std::fabs(v.ny), 0.5f);  // a gentle relief: normals mostly vertical
    }
    // Panned to the left end of the scene, part of the grid drops out of view and other cells come in.
    g_pCameraManager->InitCamera(0.0f, 3.95f, 1.0f);
    // At fraction 0 the camera stands at x -1000, 400 from the grid's left side at -1400.
    g_pCameraManager->FrameMove();
    ASSERT_TRUE(terrain.Update());
    EXPECT_GT(terrain.GetTriangleCount(), 0);
    EXPECT_NE(terrain.GetTriangleCount(), inView);

    // The render step draws nothing: the frame is the sky's alone.
    BeginFrame();
    g_pSkydomeManager->Render();
    EndFrame();
    std::vector<gfx::Color> sky, both;
    ASSERT_TRUE(g_pDevice->ReadFrame(&sky));
    BeginFrame();
    g_pSkydomeManager->Render();
    g_pHorizonManager->Render();
    terrain.Render();
    EndFrame();
    ASSERT_TRUE(g_pDevice->ReadFrame(&both));
    EXPECT_EQ(sky, both);
    // The sky has been drawn in two frames by now, so a count of one covers the last frame alone:
    // one call from the sky, none from the grids.
    EXPECT_EQ(g_pDevice->Counters().drawCalls, 1u);
}

// The grids' buffers are made when first written after their first relief (a scene screen's first
// update, or a reset), not at start: the main menu never needs them, not even when the view is resized,
// and the frames drawn are the same with or without them.
TEST_F(TerrainTest, TheTerrainMakesItsBufferAtItsFirstUpdateAndTheFrameStaysTheSame) {
    CTerrainManager& terrain = *g_pTerrainManager;
    EXPECT_EQ(terrain.GetVertexBuffer(), nullptr);
    EXPECT_EQ(g_pHorizonManager->GetVertexBuffer(), nullptr);
    ASSERT_EQ(ResetDisplayDevice(), 0);
    EXPECT_EQ(terrain.GetVertexBuffer(), nullptr);
    EXPECT_EQ(g_pHorizonManager->GetVertexBuffer(), nullptr);
    EXPECT_EQ(terrain.GetTriangleCount(), 0);
    EXPECT_FLOAT_EQ(terrain.Point(64, 64).x, 0) << "no relief yet";
    terrain.SetKind(1);
    terrain.Regenerate();
    const auto frame = [&] {
        BeginFrame();
        g_pSkydomeManager->Render();
        g_pHorizonManager->Render();
        terrain.Render();
        EndFrame();
        std::vector<gfx::Color> pixels;
        EXPECT_TRUE(g_pDevice->ReadFrame(&pixels));
        return pixels;
    };
    const std::vector<gfx::Color> before = frame();
    ASSERT_TRUE(terrain.Update());
    ASSERT_NE(terrain.GetVertexBuffer(), nullptr);
    EXPECT_EQ(terrain.GetVertexBuffer()->SizeInBytes(), 64u * 64 * 6 * 36);
    EXPECT_GT(terrain.GetTriangleCount(), 0);
    EXPECT_EQ(g_pHorizonManager->GetVertexBuffer(), nullptr);
    EXPECT_EQ(frame(), before);
    // The next update writes into the same buffer.
    const gfx::VertexBuffer* made = terrain.GetVertexBuffer();
    ASSERT_TRUE(terrain.Update());
    EXPECT_EQ(terrain.GetVertexBuffer(), made);
}

TEST_F(TerrainTest, TheTerrainPutsTheSceneCameraBackForALabelInFrontOfTheSky) {
    BeginFrame();
    g_pSkydomeManager->Render();
    // The sky leaves its own view on the device. The comparison is byte for byte, so even a
    // rounding difference would fail it.
    EXPECT_EQ(std::memcmp(g_pDevice->GetTransform(gfx::TransformKind::View).Data(), CSkydomeManager::SkyView().Data(),
                          sizeof(gfx::Matrix)),
              0);
    g_pHorizonManager->Render();
    g_pTerrainManager->Render();
    EXPECT_EQ(std::memcmp(g_pDevice->GetTransform(gfx::TransformKind::View).Data(),
                          g_pCameraManager->GetViewMatrix()->Data(), sizeof(gfx::Matrix)),
              0);
    EXPECT_EQ(std::memcmp(g_pDevice->GetTransform(gfx::TransformKind::Projection).Data(),
                          g_pCameraManager->GetProjectionMatrix()->Data(), sizeof(gfx::Matrix)),
              0);
    EXPECT_EQ(g_pDevice->GetRenderState(gfx::RenderState::ZWriteEnable), 0u);

    // A word label's plate, 8 wide and 2 high, 30 ahead of the camera, drawn as the objects draw after the
    // scenery: under the scene camera and in front of the sky.
    const gfx::Vec3 eye = *g_pCameraManager->GetEye();
    const float cx = eye.x, cy = eye.y, cz = eye.z + 30;
    // Defaults come first, since they could undo the settings after them. With lighting off and
    // both colour and alpha taken from the vertex, the plate shows its label colour exactly; with
    // culling off its winding does not matter.
    SetDefaultRenderStates();
    g_pDevice->SetRenderState(gfx::RenderState::Lighting, 0u);
    g_pDevice->SetRenderState(gfx::RenderState::CullMode, gfx::CullMode::None);
    g_pDevice->SetTextureStageState(0, gfx::StageState::ColorOp, gfx::StageOp::SelectArg1);
    g_pDevice->SetTextureStageState(0, gfx::StageState::ColorArg1, gfx::stage_arg::Diffuse);
    g_pDevice->SetTextureStageState(0, gfx::StageState::AlphaOp, gfx::StageOp::SelectArg1);
    g_pDevice->SetTextureStageState(0, gfx::StageState::AlphaArg1, gfx::stage_arg::Diffuse);
    g_pDevice->SetVertexFormat(kSkyVertexFormat);
    const uint32_t label = 0xffff8000;
    const SkyVertex plate[4] = {{cx - 4, cy - 1, cz, label, 0, 0},
                                {cx - 4, cy + 1, cz, label, 0, 0},
                                {cx + 4, cy - 1, cz, label, 0, 0},
                                {cx + 4, cy + 1, cz, label, 0, 0}};
    ASSERT_TRUE(g_pDevice->DrawPrimitiveUP(gfx::PrimitiveType::TriangleStrip, 2, plate, sizeof(SkyVertex)));
    EndFrame();

    gfx::Vec3 centre{cx, cy, cz};
    // Replaces the point with viewport fractions, hence the scaling to pixels: 0.5 of a 200 pixel
    // width is pixel 100.
    ASSERT_TRUE(g_pCameraManager->WorldToScreen(&centre));
    const int px = int(centre.x * Width()), py = int(centre.y * Height());
    EXPECT_EQ(Rgb(px, py), 0xff8000u);
    // Around it the sky shows, in its gradient for that row.
    const uint32_t skyAtRow = Blend(kSkyTopColour & 0xFFFFFF, kSkyBottomColour & 0xFFFFFF, QuadFractionAtRow(2));
    // First a pixel in a row near the top, then one at the left end of the plate's own row.
    EXPECT_TRUE(Near(Rgb(px, 2), skyAtRow, 4)) << std::hex << Rgb(px, 2);
    EXPECT_TRUE(Near(Rgb(2, py), Blend(kSkyTopColour & 0xFFFFFF, kSkyBottomColour & 0xFFFFFF, QuadFractionAtRow(py)), 4));
}

TEST_F(TerrainTest, TheHorizonFillsItsBufferOnlyAfterADeviceReset) {
    CHorizonManager& horizon = *g_pHorizonManager;
    EXPECT_EQ(horizon.GetKind(), 1);
    horizon.SetKind(2);
    horizon.Regenerate();
    EXPECT_FALSE(horizon.Update());
    horizon.Render();
    EXPECT_EQ(horizon.GetTriangleCount(), 0);
    // Kind 2: rings from radius 1185 inwards by 15, the innermost at -8.4, all red; the ring is closed.
    EXPECT_NEAR(horizon.Point(0, 0).z, 1185, 1e-3);
    EXPECT_NEAR(horizon.Point(32, 0).x, 1185, 1e-2);
    EXPECT_NEAR(horizon.Point(0, 24).z, 1185 - 24 * 15, 1e-3);
    EXPECT_FLOAT_EQ(horizon.Point(7, 24).y, -8.4f);
    EXPECT_EQ(horizon.Point(7, 3).colour, 0xffff0000u);
    EXPECT_FLOAT_EQ(horizon.Point(128, 5).x, horizon.Point(0, 5).x);
    EXPECT_FLOAT_EQ(horizon.Point(128, 5).z, horizon.Point(0, 5).z);

    g_pTerrainManager->SetKind(1);
    g_pTerrainManager->Regenerate();
    EXPECT_EQ(horizon.GetVertexBuffer(), nullptr) << "no update writes the horizon";
    ASSERT_EQ(ResetDisplayDevice(), 0);
    ASSERT_NE(horizon.GetVertexBuffer(), nullptr);
    EXPECT_EQ(horizon.GetVertexBuffer()->SizeInBytes(), 128u * 24 * 6 * 36);
    EXPECT_GT(horizon.GetTriangleCount(), 0);
    for (const GridVertex& v : Written(horizon)) {
        ASSERT_FLOAT_EQ(v.nz, 1);
        ASSERT_FLOAT_EQ(v.nx, 0);
    }
    // The terrain's buffer was made again and refilled too.
    EXPECT_NE(g_pTerrainManager->GetVertexBuffer(), nullptr);
    EXPECT_GT(g_pTerrainManager->GetTriangleCount(), 0);
}

TEST_F(TerrainTest, EachHorizonRegenerationSwapsItsTextureWithoutUsingUpTheCache) {
    CHorizonManager& horizon = *g_pHorizonManager;
    horizon.SetKind(2);
    horizon.Regenerate();
    const int first = horizon.GetTextureId(0);
    ASSERT_NE(first, -1);
    EXPECT_EQ(g_pTextureManager->GetReferenceCount(first), 1);
    ASSERT_NE(g_pTextureManager->GetTexture(first), nullptr);
    EXPECT_EQ(g_pTextureManager->GetTexture(first)->Width(0), 256u);
    // More screen entries than the cache has entries: every one still gets its texture.
    for (int entry = 0; entry < kTextureEntries + 10; ++entry) {
        // If each pass kept its old texture, the cache would fill up and the id would become -1.
        horizon.Regenerate();
        ASSERT_NE(horizon.GetTextureId(0), -1) << entry;
    }
    const int probe = g_pTextureManager->CreateTexture(gfx::Format::A8R8G8B8, "test", 1, 4, 4);
    EXPECT_NE(probe, -1);
    // The terrain makes none.
    g_pTerrainManager->Regenerate();
    EXPECT_EQ(g_pTerrainManager->GetTextureId(0), -1);
}

TEST_F(TerrainTest, AOnePixelViewGivesFiniteCells) {
    ASSERT_EQ(ResizeDisplayDevice({0, 0, 1, 1}, {0, 0, 1, 1}), 0);
    // The camera takes up the one-pixel size here, before the terrain is updated from it; a
    // degenerate view would show as infinities or NaNs in the vertices.
    g_pCameraManager->FrameMove();
    g_pTerrainManager->SetKind(1);
    g_pTerrainManager->Regenerate();
    ASSERT_TRUE(g_pTerrainManager->Update());
    for (const GridVertex& v : Written(*g_pTerrainManager)) {
        ASSERT_TRUE(std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z));
        ASSERT_TRUE(std::isfinite(v.nx) && std::isfinite(v.ny) && std::isfinite(v.nz));
    }
}

}  // namespace
