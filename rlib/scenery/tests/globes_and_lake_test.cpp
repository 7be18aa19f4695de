#include <cmath>
#include <algorithm>
#include <cstring>
#include <vector>

#include "rlib/display_device.h"
#include "rlib/scenery/lake_water.h"
#include "rlib/scenery/tests/scenery_fixture.h"
#include "rlib/timer.h"
#include "tests/support/file_bytes.h"

namespace {

class GlobeTest : public SceneryTest {
protected:
    void StartGlobes() {
        Create({EngineManager::Globes});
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
    EXPECT_FALSE(g_pTextureManager->IsTextureMade(earth)) << "made for the device before a globe is drawn";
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

TEST(GlobeShapeTest, TheSphereStripRunsStackByStackFromTheNorthPole) {
    std::vector<SkyVertex> sphere(kGlobeVertices);
    CGlobeManager::FillSphere(sphere.data(), 20, 0xff336699);
    for (const SkyVertex& v : sphere) {
        ASSERT_NEAR(std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z), 20, 1e-3);
        ASSERT_EQ(v.colour, 0xff336699u);
        ASSERT_GE(v.v, 0);
        ASSERT_LE(v.v, 1);
        ASSERT_LE(v.u, 0);
        ASSERT_GE(v.u, -1);
    }
    const float h = std::sqrt(3.0f) / 2;
    struct Corner {
        int stack, slice, upper;  // the vertex of `stack` (upper 0) or of the stack below it (upper 1)
        float x, y, z, u, v;
    };
    const Corner corners[] = {
        {0, 0, 0, 0, 20, 0, 0, 0},                                      // north pole, first slice
        {0, 30, 0, 0, 20, 0, -1, 0},                                    // north pole, last slice
        {4, 5, 1, 20 * h * h, 10, 20 * h * 0.5f, -5.0f / 30, 5.0f / 15},  // polar and azimuth 60 degrees
        {5, 5, 0, 20 * h * h, 10, 20 * h * 0.5f, -5.0f / 30, 5.0f / 15},  // the same point from the next stack
        {9, 15, 1, 0, -10, -20 * h, -0.5f, 10.0f / 15},                 // polar 120, facing the camera (-z)
        {14, 30, 1, 0, -20, 0, -1, 1},                                  // south pole, the strip's last vertex
    };
    for (const Corner& c : corners) {
        const SkyVertex& v = sphere[size_t((c.stack * (kGlobeSlices + 1) + c.slice) * 2 + c.upper)];
        EXPECT_NEAR(v.x, c.x, 1e-3) << c.stack << "/" << c.slice;
        EXPECT_NEAR(v.y, c.y, 1e-3) << c.stack << "/" << c.slice;
        EXPECT_NEAR(v.z, c.z, 1e-3) << c.stack << "/" << c.slice;
        EXPECT_FLOAT_EQ(v.u, c.u) << c.stack << "/" << c.slice;
        EXPECT_FLOAT_EQ(v.v, c.v) << c.stack << "/" << c.slice;
    }
}

TEST(GlobeShapeTest, TheFlightCrossesTheSceneInAnArcAndStartsAgainAfterItsPeriod) {
    CGlobeManager globes;
    globes.SetFlight(0, 400, 300, -1000, 1000);
    const float arc = 150 * std::sqrt(0.5f);
    struct Step {
        float seconds;
        float timer, x, y;
    };
    const Step steps[] = {
        {100, 100, -500, arc},
        {100, 200, 0, 150},
        {std::nanf(""), 200, 0, 150},  // a broken frame time moves nothing
        {-50, 200, 0, 150},            // nor does a clock stepping back
        {100, 300, 500, arc},
        {100, 400, 1000, 0},  // at the period itself: the end of the flight
        {1, 0, -1000, 0},     // past it: the start again
        {40, 40, -800, 150 * std::sin(3.14159265f / 10)},
    };
    for (const Step& s : steps) {
        globes.UpdateFlight(0, s.seconds);
        const GlobeRecord& g = globes.Globe(0);
        EXPECT_FLOAT_EQ(g.fFlightTimer, s.timer) << s.timer;
        EXPECT_NEAR(g.fX, s.x, 1e-2) << s.timer;
        EXPECT_NEAR(g.fY, s.y, 1e-2) << s.timer;
        EXPECT_FLOAT_EQ(g.fZ, 300) << s.timer;
    }
}

TEST_F(GlobeTest, EachSpinTurnsOnceAPeriodAboutItsOwnAxisUntilTheSpinsAreStopped) {
    StartGlobes();
    constexpr float kTurn = 2 * 3.14159265f;
    struct Spin {
        int globe;  // set up with a spin of period 100 s about this axis
        gfx::Matrix (*axis)(float);
    };
    const Spin spins[] = {{3, gfx::RotationY}, {1, gfx::RotationX}, {2, gfx::RotationZ}};
    struct Step {
        float seconds, timer, turns;
    };
    const Step steps[] = {{25, 25, 0.25f}, {50, 75, 0.75f}, {std::nanf(""), 75, 0.75f},
                          {25, 100, 1.0f},  {0.5f, 0, 0},      {10, 10, 0.1f}};
    for (const Spin& spin : spins) {
        for (const Step& s : steps) {
            g_pGlobeManager->UpdateSpin(spin.globe, s.seconds);
            const GlobeRecord& g = g_pGlobeManager->Globe(spin.globe);
            const GlobeSpin& running = spin.globe == 3 ? g.yaw : spin.globe == 1 ? g.pitch : g.roll;
            EXPECT_FLOAT_EQ(running.fTimer, s.timer) << spin.globe;
            EXPECT_TRUE(gfx::NearlyEqual(g.rotation, spin.axis(kTurn * s.turns), 1e-4f))
                << spin.globe << " after " << s.timer << " s";
        }
        // Stopped, the globe stands upright again and its spin no longer counts time.
        g_pGlobeManager->StopSpins(spin.globe);
        g_pGlobeManager->UpdateSpin(spin.globe, 30);
        const GlobeRecord& g = g_pGlobeManager->Globe(spin.globe);
        EXPECT_EQ(g.yaw.bOn + g.pitch.bOn + g.roll.bOn, 0);
        EXPECT_TRUE(gfx::NearlyEqual(g.rotation, gfx::Identity(), 1e-6f));
        EXPECT_FLOAT_EQ(g.yaw.fTimer + g.pitch.fTimer + g.roll.fTimer, 10);
    }
}

// A millisecond clock the test moves by hand.
uint32_t g_nGlobeClockMs = 0;
uint32_t GlobeClock() { return g_nGlobeClockMs; }

TEST_F(GlobeTest, TheFlightAndSpinFollowTheFrameTimer) {
    StartGlobes();
    g_nGlobeClockMs = 5000;
    CTimer& timer = StartTimer(&GlobeClock);
    for (int i = 0; i < 100; ++i) {  // 10 s in frames of 100 ms
        g_nGlobeClockMs += 100;
        timer.FrameUpdate();
        g_pGlobeManager->UpdateFlight(3);
        g_pGlobeManager->UpdateSpin(3);
    }
    StopTimer();
    const GlobeRecord& g = g_pGlobeManager->Globe(3);
    EXPECT_NEAR(g.fFlightTimer, 10, 1e-3);
    EXPECT_NEAR(g.fX, -1000 + 2000 * 10.0f / 400, 1e-2);
    EXPECT_NEAR(g.yaw.fTimer, 10, 1e-3);
    // Without a timer no time passes.
    g_pGlobeManager->UpdateFlight(3);
    EXPECT_NEAR(g.fFlightTimer, 10, 1e-3);
}

TEST_F(GlobeTest, FillSphereWritesTheGlobesBufferWithItsRadiusAndColour) {
    StartGlobes();
    g_pGlobeManager->SetColour(1, 0x10, 0x20, 0x30, 0xff);
    ASSERT_TRUE(g_pGlobeManager->FillSphere(1));
    std::vector<SkyVertex> expected(kGlobeVertices);
    CGlobeManager::FillSphere(expected.data(), 20, 0xff102030);
    const GlobeRecord& g = g_pGlobeManager->Globe(1);
    ASSERT_EQ(g.pVertexBuffer->SizeInBytes(), expected.size() * sizeof(SkyVertex));
    EXPECT_EQ(std::memcmp(g.pVertexBuffer->Contents(), expected.data(), g.pVertexBuffer->SizeInBytes()), 0);
    EXPECT_FALSE(g_pGlobeManager->FillSphere(kGlobeCount));
    g_pGlobeManager->InvalidateDeviceObjects();
    EXPECT_FALSE(g_pGlobeManager->FillSphere(1));
}

// The earth's middle half across (u 0.25 to 0.75, the side of the globe that faces the camera before it
// spins) in four colours, north-west red, north-east green, south-west blue, south-east yellow; the
// far side grey.
constexpr uint32_t kNorthWest = 0xFFC02020, kNorthEast = 0xFF20C020, kSouthWest = 0xFF2020C0, kSouthEast = 0xFFC0C020;
constexpr uint32_t kFarSide = 0xFF808080, kBackground = 0xFF101010;

class GlobeDrawTest : public GlobeTest {
protected:
    void SetUp() override {
        GlobeTest::SetUp();
        if (HasFatalFailure()) return;
        WritePng("common/earth.jpg", FourColourEarth());
        StartGlobes();
        // The camera at height 150 looking along +z, as high as the top of the flights' arc.
        g_pCameraManager->InitCamera(0.5f, 150, 1.0f);
        g_pCameraManager->FrameMove();
    }
    static image::Picture FourColourEarth() {
        image::Picture p = Quadrants(64, 64, kNorthWest, kNorthEast, kSouthWest, kSouthEast);
        const image::Picture grey = Solid(1, 1, kFarSide);
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 64; ++x)
                if (x < 16 || x >= 48) std::memcpy(p.Pixel(x, y), grey.bgra.data(), 4);
        return p;
    }
    // A globe 70 along the view, at the middle of its flight (x 0, y 150), its strip written.
    void Prepare(int globe) {
        g_pGlobeManager->SetFlight(globe, 400, 60, -1000, 1000);
        g_pGlobeManager->UpdateFlight(globe, 200);
        ASSERT_TRUE(g_pGlobeManager->FillSphere(globe));
    }
    void Draw(int globe) {
        BeginFrame(kBackground);
        g_pCameraManager->ApplyTransforms();
        CGlobeManager::SetRenderStates();
        EXPECT_TRUE(g_pGlobeManager->DrawGlobe(globe));
        EndFrame();
    }
    // The pixel where the camera sees the globe's centre, and the globe's radius in pixels there.
    bool Centre(int globe, int* x, int* y, float* radius) const {
        const GlobeRecord& g = g_pGlobeManager->Globe(globe);
        const gfx::Vec3 centre = gfx::TransformCoord({0, 0, 0}, g_pGlobeManager->GlobeWorld(globe));
        gfx::Vec3 p = centre, edge = centre + gfx::Vec3{0, g.fRadius, 0};
        if (!g_pCameraManager->WorldToScreen(&p) || !g_pCameraManager->WorldToScreen(&edge)) return false;
        *x = static_cast<int>(p.x * Width());
        *y = static_cast<int>(p.y * Height());
        *radius = (p.y - edge.y) * Height();
        return true;
    }
};

TEST_F(GlobeDrawTest, AGlobeShowsItsEarthUprightWhereTheCameraSeesItsFlightPosition) {
    // The material decides the colour the earth is lit with: globe 3 glows white, globe 1 red.
    struct Case {
        int globe;
        uint32_t channels;
    };
    for (const Case& c : {Case{3, 0xFFFFFFu}, Case{1, 0xFF0000u}}) {
        Prepare(c.globe);
        Draw(c.globe);
        int x = 0, y = 0;
        float r = 0;
        ASSERT_TRUE(Centre(c.globe, &x, &y, &r));
        ASSERT_GT(r, 20);  // big enough to sample each quarter well inside it
        const int d = static_cast<int>(r / 2);
        const struct {
            int x, y;
            uint32_t colour;
        } samples[] = {
            {x - d, y - d, kNorthWest}, {x + d, y - d, kNorthEast}, {x - d, y + d, kSouthWest}, {x + d, y + d, kSouthEast},
            {x + static_cast<int>(1.5f * r), y, kBackground},  // beside the globe
        };
        for (const auto& s : samples) {
            const uint32_t expected = s.colour == kBackground ? kBackground & 0xFFFFFF : s.colour & c.channels;
            EXPECT_TRUE(Near(Rgb(s.x, s.y), expected, 6))
                << "globe " << c.globe << " at " << s.x << "," << s.y << std::hex << ": " << Rgb(s.x, s.y) << " expected "
                << expected;
        }
    }
}

TEST_F(GlobeDrawTest, AGlobeFollowingTheCameraFliesAtItsLookAtX) {
    Prepare(3);
    g_pCameraManager->InitCamera(0.65f, 150, 1.0f);  // 300 to the right of the flight's x
    g_pCameraManager->FrameMove();
    int x = 0, y = 0;
    float r = 0;
    EXPECT_FALSE(Centre(3, &x, &y, &r));  // out of view while it keeps to its flight
    Draw(3);
    EXPECT_EQ(Rgb(Width() / 2, Height() / 2), kBackground & 0xFFFFFF);
    g_pGlobeManager->SetFollowCamera(3, true);
    EXPECT_EQ(g_pGlobeManager->Globe(3).bFollowCamera, 1);
    EXPECT_FLOAT_EQ(g_pGlobeManager->GlobeWorld(3).m[3][0], g_pCameraManager->GetLookAt()->x - 10);
    ASSERT_TRUE(Centre(3, &x, &y, &r));
    Draw(3);
    EXPECT_TRUE(Near(Rgb(x - static_cast<int>(r / 2), y - static_cast<int>(r / 2)), kNorthWest & 0xFFFFFF, 6))
        << std::hex << Rgb(x - static_cast<int>(r / 2), y - static_cast<int>(r / 2));
    g_pGlobeManager->SetFollowCamera(3, false);
    EXPECT_FALSE(Centre(3, &x, &y, &r));
    // The further flag is kept for whoever reads it; nothing draws differently by it.
    g_pGlobeManager->SetFurther(3, true);
    EXPECT_EQ(g_pGlobeManager->Globe(3).bFurther, 1);
    g_pGlobeManager->SetFurther(kGlobeCount, true);  // no such globe: nothing
}

TEST_F(GlobeDrawTest, AGlobeWithoutItsBufferDrawsNothing) {
    Prepare(0);
    g_pGlobeManager->InvalidateDeviceObjects();
    BeginFrame(kBackground);
    CGlobeManager::SetRenderStates();
    EXPECT_FALSE(g_pGlobeManager->DrawGlobe(0));
    EXPECT_FALSE(g_pGlobeManager->DrawGlobe(-1));
    EXPECT_EQ(g_pDevice->Counters().drawCalls, 0u);
    EndFrame();
}

using LakeTest = SceneryTest;

TEST_F(LakeTest, TheLakeStaysAsConstructedAndNeverLoadsItsPicture) {
    WritePng("lake.bmp", Solid(8, 8, 0xFF0000FF));
    Create({EngineManager::Lake});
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

// The water the lake would draw: the ripple texels, the backdrop and the grid's size on each device.
TEST(LakeWater, RippleTexelsBackdropAndGrid) {
    struct Case {
        int column, row;
        int du, dv;
    } cases[] = {{128, 128, 112, 0}, {0, 0, 15, 7}, {200, 40, -15, 4}, {255, 255, -21, -16}};
    for (const Case& c : cases) {
        const RippleTexel texel = RippleAt(c.column, c.row);
        EXPECT_EQ(texel.du, c.du) << c.column << "," << c.row;
        EXPECT_EQ(texel.dv, c.dv) << c.column << "," << c.row;
    }
    SkyVertex quad[4];
    BuildLakeBackdrop(quad);
    EXPECT_EQ(quad[0].x, -1000);
    EXPECT_EQ(quad[3].x, 1000);
    EXPECT_EQ(quad[0].y, 1000);
    EXPECT_EQ(quad[3].y, 0);
    EXPECT_EQ(quad[0].v, 0);
    EXPECT_EQ(quad[3].v, 0.57421875f);

    const std::vector<SkyVertex> coarse = BuildWaterGrid(2);
    EXPECT_EQ(coarse.size(), 6u);
    const std::vector<SkyVertex> fine = BuildWaterGrid(8);
    ASSERT_EQ(fine.size(), 3u * 98u);
    float maxZ = -1e9f, maxV = 0, minX = 1e9f;
    for (const SkyVertex& v : fine) {
        maxZ = std::max(maxZ, v.z);
        maxV = std::max(maxV, v.v);
        minX = std::min(minX, v.x);
        EXPECT_EQ(v.y, 0);
    }
    EXPECT_FLOAT_EQ(fine[0].z, -1250);
    EXPECT_FLOAT_EQ(maxZ, -750);
    EXPECT_FLOAT_EQ(maxV, 0.7f);
    EXPECT_FLOAT_EQ(minX, -1000);
    EXPECT_TRUE(BuildWaterGrid(1).empty());
}

TEST_F(LakeTest, AnEnabledLakeOnADeviceThatClaimsBumpMapsBuildsItsWaterAndRipples) {
    WritePng("lake.bmp", Solid(8, 8, 0xFF0000FF));
    Create({EngineManager::Lake});
    const DeviceCapsFlags caps = g_DeviceCaps;
    const TextureFormatFlags formats = g_TextureFormats;
    g_DeviceCaps.bumpEnvMap = true;
    g_TextureFormats.v8u8 = true;
    g_bLakeEnabled = 1;
    // Our device cannot make the V8U8 bump map after all: the lake switches itself off, its grid and
    // backdrop made.
    EXPECT_FALSE(g_pLakeManager->InitManager());
    EXPECT_FALSE(CLakeManager::IsEnabled());
    EXPECT_EQ(g_pLakeManager->GetTriangleCount(), 98);
    EXPECT_EQ(g_pLakeManager->GetPointsAcross(), 8);
    EXPECT_NE(g_pLakeManager->GetBackdropTextureId(), -1);
    EXPECT_EQ(g_pDevice->GetTextureStageState(0, gfx::StageState::ColorOp), ToValue(gfx::StageOp::BumpEnvMap));
    // While enabled, each update turns the ripple.
    g_bLakeEnabled = 1;
    EXPECT_TRUE(g_pLakeManager->Update());
    const float* m = g_pLakeManager->GetBumpMatrix();
    EXPECT_NEAR(m[0] * m[0] + m[1] * m[1], 0.04f * 0.04f, 1e-6f);
    EXPECT_FLOAT_EQ(m[0], m[3]);
    EXPECT_FLOAT_EQ(m[1], -m[2]);
    g_bLakeEnabled = 0;
    g_DeviceCaps = caps;
    g_TextureFormats = formats;
}

}  // namespace
