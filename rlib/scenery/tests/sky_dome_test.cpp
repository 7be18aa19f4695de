#include <algorithm>
#include <cmath>
#include <limits>
#include <ostream>
#include <string>

#include "rlib/display_device.h"
#include "rlib/scenery/frame_delta.h"
#include "rlib/scenery/tests/scenery_fixture.h"
#include "rlib/timer.h"

namespace {

// One background choice and the gradient it must give. The four bytes go to ChooseBackground in
// this order, and the two colours are those at the quad's top and bottom edges.
struct SchemeCase {
    const char* name;
    uint8_t sky, blue, white, black;
    uint32_t top, bottom;
};

// GoogleTest finds this by argument lookup and prints the case's name on failure instead of the
// struct's raw bytes.
void PrintTo(const SchemeCase& c, std::ostream* os) { *os << c.name; }

const SchemeCase kSchemes[] = {
    // The sky texture is still empty (clear, alpha 0), so Sky shows its bare gradient.
    {"Sky", 1, 0, 0, 0, kSkyTopColour, kSkyBottomColour},
    {"Blue", 0, 1, 0, 0, kSkyTopColour, kSkyBottomColour},
    {"Black", 0, 0, 0, 1, kBlackTopColour, kBlackBottomColour},
    {"White", 0, 0, 1, 0, kWhiteTopColour, kWhiteBottomColour},
};

class SkySchemeTest : public SceneryTest, public ::testing::WithParamInterface<SchemeCase> {};

// The scheme is chosen after the managers have started, so Render itself has to pick up the
// colours. The magenta clear colour lies far from the gradients and shows up wherever the quad
// fails to cover the view.
TEST_P(SkySchemeTest, GradientRunsFromTheTopColourDownToTheBottomColour) {
    const SchemeCase& c = GetParam();
    StartSky();
    ChooseBackground(c.sky, c.blue, c.white, c.black);
    BeginFrame(0xFFFF00FF);
    g_pSkydomeManager->Render();
    EndFrame();
    // The first, middle and last rows and columns together show that the quad reaches the corners
    // of the view. Alpha is masked off because Rgb gives only the 24 colour bits.
    for (int row : {0, Height() / 2, Height() - 1}) {
        const uint32_t expected = Blend(c.top & 0xFFFFFF, c.bottom & 0xFFFFFF, QuadFractionAtRow(row));
        for (int x : {0, Width() / 2, Width() - 1})
            EXPECT_TRUE(Near(Rgb(x, row), expected, 4)) << c.name << " row " << row << " x " << x << ": " << std::hex
                                                       << Rgb(x, row) << " expected " << expected;
    }
    // The top of the view is nearer the top colour than the bottom of the view is.
    EXPECT_LT(QuadFractionAtRow(0), 0.35f);
    // The camera sees only part of the quad: its half angle of 0.5 puts the upper edge of the view
    // near fraction 0.28 and the lower edge near 0.83. The two bounds keep the expected values
    // themselves honest, as a flat or upside-down fraction would fail here.
    EXPECT_GT(QuadFractionAtRow(Height() - 1), 0.75f);
}

// The scheme's name becomes the suffix of the test's name, so names in the table must be unique
// and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Schemes, SkySchemeTest, ::testing::ValuesIn(kSchemes),
                         [](const auto& scheme) { return std::string(scheme.param.name); });

TEST_F(SceneryTest, TheFirstBackgroundByteSetWinsAndNoneLeavesTheClearColour) {
    struct Case {
        uint8_t sky, blue, white, black;
        SkyScheme scheme;
    };
    // The rows fix the precedence as Sky, Black, Blue, White, which is not the order of the bytes.
    // Only the value 1 counts as set: with 2 in every byte the result is None.
    const Case cases[] = {
        {1, 1, 1, 1, SkyScheme::Sky},   {0, 1, 1, 1, SkyScheme::Black}, {0, 1, 1, 0, SkyScheme::Blue},
        {0, 0, 1, 0, SkyScheme::White}, {0, 0, 0, 0, SkyScheme::None},  {2, 2, 2, 2, SkyScheme::None},
    };
    for (const Case& c : cases) {
        ChooseBackground(c.sky, c.blue, c.white, c.black);
        EXPECT_EQ(ChosenSkyScheme(), c.scheme) << int(c.sky) << int(c.blue) << int(c.white) << int(c.black);
    }
    StartSky();
    ChooseBackground(0, 0, 0, 0);
    BeginFrame(0xFF123456);
    g_pSkydomeManager->Render();
    EndFrame();
    EXPECT_EQ(Rgb(Width() / 2, Height() / 2), 0x123456u);
}

// Nothing is restarted between the two frames, so the colours must be read from the options on
// each Render. At the top row the black scheme gives about 0x30 + 0x20 * 0.28, or 0x39 a channel.
TEST_F(SceneryTest, AChangedBackgroundShowsInTheVeryNextFrame) {
    StartSky();
    ChooseBackground(0, 1, 0, 0);
    BeginFrame();
    g_pSkydomeManager->Render();
    EndFrame();
    const uint32_t blue = Rgb(Width() / 2, 0);
    ChooseBackground(0, 0, 0, 1);  // as View > Change Background > Black writes the options
    BeginFrame();
    g_pSkydomeManager->Render();
    EndFrame();
    EXPECT_NE(Rgb(Width() / 2, 0), blue);
    EXPECT_TRUE(Near(Rgb(Width() / 2, 0), Blend(0x303030, 0x505050, QuadFractionAtRow(0)), 4));
}

// A sky texture of known cloud: left half grey 0x40 at alpha 0x80, right half clear.
void PaintHalfCloud(gfx::Texture* texture) {
    gfx::LockedRect rect;
    ASSERT_TRUE(texture->LockRect(0, &rect, gfx::lock::Discard));
    ASSERT_EQ(texture->GetFormat(), gfx::Format::A8R8G8B8);
    for (int y = 0; y < 256; ++y) {
        // The pitch is in bytes and may exceed 256 texels of 4 bytes, so the row is found by byte
        // arithmetic before the cast.
        uint32_t* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(rect.bits) + y * rect.pitch);
        for (int x = 0; x < 256; ++x) row[x] = x < 128 ? 0x80404040u : 0u;
    }
    texture->UnlockRect(0);
}

// The colour expected where the painted cloud covers the gradient. With blending, the cloud is
// weighed by its alpha of 128/255; without, it is added and capped at 255. A gradient channel of
// 255 gives 32.1 + 127 = 159 blended, and 64 + 255 capped to 255 added.
uint32_t OverCloud(uint32_t gradient, bool blend) {
    uint32_t out = 0;
    for (int shift = 0; shift < 24; shift += 8) {
        const float d = float((gradient >> shift) & 0xFF);
        const float v = blend ? 0x40 * (128.0f / 255) + d * (1 - 128.0f / 255) : std::min(255.0f, 0x40 + d);
        out |= uint32_t(std::lround(v)) << shift;
    }
    return out;
}

TEST_F(SceneryTest, CloudsBlendOverTheSkyAndDriftWithTheScrollFraction) {
    StartSky();
    ASSERT_TRUE(g_pSkydomeManager->IsTextureReady());
    PaintHalfCloud(g_pSkydomeManager->GetSkyTexture());
    const int row = Height() / 2;
    const uint32_t gradient = Blend(kSkyTopColour & 0xFFFFFF, kSkyBottomColour & 0xFFFFFF, QuadFractionAtRow(row));
    // These columns lie in the middle of the cloudy and the clear half, away from the edges where
    // texture filtering could mix the two.
    const int left = Width() / 4, right = 3 * Width() / 4;
    for (bool blend : {true, false}) {
        // The cap selects between the two ways of combining cloud and gradient, so one device can
        // test both.
        g_DeviceCaps.blendTextureAlpha = blend;
        const uint32_t cloud = OverCloud(gradient, blend);
        g_pSkydomeManager->Advance(0);
        BeginFrame();
        g_pSkydomeManager->Render();
        EndFrame();
        EXPECT_TRUE(Near(Rgb(left, row), cloud, 4)) << blend << std::hex << " " << Rgb(left, row) << " " << cloud;
        EXPECT_TRUE(Near(Rgb(right, row), gradient, 4)) << blend << std::hex << " " << Rgb(right, row);
        // Half a scroll period later the texture has slid half its width: the cloud is on the right.
        g_pSkydomeManager->Advance(150);
        ASSERT_NEAR(g_pSkydomeManager->GetScrollFraction(), 0.5f, 1e-6);
        BeginFrame();
        g_pSkydomeManager->Render();
        EndFrame();
        EXPECT_TRUE(Near(Rgb(left, row), gradient, 4)) << blend << std::hex << " " << Rgb(left, row);
        EXPECT_TRUE(Near(Rgb(right, row), cloud, 4)) << blend << std::hex << " " << Rgb(right, row);
        // The scroll stands at 150 s of a 300 s period, so this reaches 350 s. The 50 s left over
        // are dropped, not carried on, which also gives the next pass its starting point of 0.
        g_pSkydomeManager->Advance(200);  // past the period: back to the start
        ASSERT_EQ(g_pSkydomeManager->GetScrollFraction(), 0.0f);
    }
    g_DeviceCaps.blendTextureAlpha = true;
}

// x weighed by a over y, channel by channel (0xRRGGBB).
uint32_t Mix(uint32_t x, uint32_t y, float a) {
    uint32_t out = 0;
    for (int shift = 0; shift < 24; shift += 8) {
        const float v = float((x >> shift) & 0xFF) * a + float((y >> shift) & 0xFF) * (1 - a);
        out |= uint32_t(std::lround(std::min(255.0f, v))) << shift;
    }
    return out;
}

// Two mixes follow each other here: the texture stage combines the cloud with the quad's colour or
// the texture factor, then the result is blended over the frame by the cloud's alpha.
TEST_F(SceneryTest, TheCloudOverlayLaysTheCloudsOverTheFrameByTheirAlpha) {
    StartSky();
    ASSERT_TRUE(g_pSkydomeManager->IsTextureReady());
    PaintHalfCloud(g_pSkydomeManager->GetSkyTexture());
    constexpr uint32_t kFrame = 0x206080;
    const float alpha = 128.0f / 255;
    const int row = Height() / 2, left = Width() / 4, right = 3 * Width() / 4;
    // The quad still has the colours it was made with, the Sky scheme's gradient.
    const uint32_t gradient = Blend(kSkyTopColour & 0xFFFFFF, kSkyBottomColour & 0xFFFFFF, QuadFractionAtRow(row));
    struct Case {
        bool blendCaps;
        uint32_t stage;  // the stage's colour where the cloud is
    };
    const Case cases[] = {
        {true, Mix(0x404040, gradient, alpha)},  // the cloud blended by its alpha over the quad's colour
        {false, 0x606060},                       // the cloud plus the texture factor, 0x20 a channel
    };
    for (const Case& c : cases) {
        g_DeviceCaps.blendTextureAlpha = c.blendCaps;
        BeginFrame(0xFF000000 | kFrame);
        // Only the case without the blend cap uses this factor; the other expected colour does not
        // contain it, so a mix-up of the two paths would show.
        g_pDevice->SetRenderState(gfx::RenderState::TextureFactor, 0xFF202020u);
        g_pSkydomeManager->DrawCloudOverlay();
        EndFrame();
        // For the added case, 0x606060 at 128/255 over 0x206080 gives about 0x406070.
        const uint32_t expected = Mix(c.stage, kFrame, alpha);
        EXPECT_TRUE(Near(Rgb(left, row), expected, 4))
            << c.blendCaps << std::hex << " " << Rgb(left, row) << " expected " << expected;
        // Clear texels fail the alpha test: the frame shows through untouched.
        EXPECT_EQ(Rgb(right, row), kFrame) << c.blendCaps;
    }
    g_DeviceCaps.blendTextureAlpha = true;

    // The overlay takes the drift the last Render wrote into the quad: half a period on, the cloud is on the right.
    g_pSkydomeManager->Advance(150);
    // This frame is drawn only for its effect on the quad; the next BeginFrame clears its picture.
    // Without the Render, the overlay would still use the old drift.
    BeginFrame();
    g_pSkydomeManager->Render();
    EndFrame();
    BeginFrame(0xFF000000 | kFrame);
    g_pSkydomeManager->DrawCloudOverlay();
    EndFrame();
    EXPECT_EQ(Rgb(left, row), kFrame);
    EXPECT_TRUE(Near(Rgb(right, row), Mix(Mix(0x404040, gradient, alpha), kFrame, alpha), 4))
        << std::hex << Rgb(right, row);
}

TEST_F(SceneryTest, TheSkyTextureHasItsSizeAndCountsAndBindsToTheStageAsked) {
    CSkydomeManager unstarted;
    EXPECT_FALSE(unstarted.BindSkyTexture(0));
    StartSky();
    EXPECT_EQ(g_pSkydomeManager->GetTextureWidth(), 256);
    EXPECT_EQ(g_pSkydomeManager->GetTextureHeight(), 256);
    EXPECT_EQ(g_pSkydomeManager->GetCount1(), 1);
    EXPECT_EQ(g_pSkydomeManager->GetCount2(), 1);
    // Stage 1 is bound first so that the check after the loop can prove that binding stage 0 left
    // it alone. Each stage is emptied beforehand, so an earlier binding cannot pass for a new one.
    for (int stage : {1, 0}) {
        g_pDevice->SetTexture(stage, nullptr);
        EXPECT_TRUE(g_pSkydomeManager->BindSkyTexture(stage));
        EXPECT_EQ(g_pDevice->GetTexture(stage), g_pSkydomeManager->GetSkyTexture()) << stage;
    }
    EXPECT_EQ(g_pDevice->GetTexture(1), g_pSkydomeManager->GetSkyTexture());  // the other stage keeps it
}

TEST_F(SceneryTest, TheCloudOverlayDrawsNothingOutsideTheSkySchemeOrWithoutTheTexture) {
    StartSky();
    PaintHalfCloud(g_pSkydomeManager->GetSkyTexture());
    struct Case {
        const char* name;
        uint8_t sky, blue, white, black;
    };
    const Case schemes[] = {{"Blue", 0, 1, 0, 0}, {"Black", 0, 0, 0, 1}, {"White", 0, 0, 1, 0}, {"none", 0, 0, 0, 0}};
    for (const Case& c : schemes) {
        ChooseBackground(c.sky, c.blue, c.white, c.black);
        BeginFrame(0xFF123456);
        g_pSkydomeManager->DrawCloudOverlay();
        EXPECT_EQ(g_pDevice->Counters().drawCalls, 0u) << c.name;
        EndFrame();
        EXPECT_EQ(Rgb(Width() / 4, Height() / 2), 0x123456u) << c.name;
    }
    // Sky chosen, but the texture was never made.
    DeleteScenery();
    ChooseBackground(1, 0, 0, 0);
    CTextureManager* cache = g_pTextureManager;
    g_pTextureManager = nullptr;
    Create({EngineManager::SkyDome});
    g_pSkydomeManager->InitManager();
    g_pTextureManager = cache;
    ASSERT_FALSE(g_pSkydomeManager->IsTextureReady());
    EXPECT_FALSE(g_pSkydomeManager->BindSkyTexture(0));
    BeginFrame(0xFF123456);
    g_pSkydomeManager->DrawCloudOverlay();
    EXPECT_EQ(g_pDevice->Counters().drawCalls, 0u);
    EndFrame();
    EXPECT_EQ(Rgb(Width() / 4, Height() / 2), 0x123456u);
}

TEST_F(SceneryTest, WithoutItsTextureTheSkyIsAPlainGradientAndTheCloudsRest) {
    CTextureManager* cache = g_pTextureManager;
    g_pTextureManager = nullptr;  // no texture can be made
    Create({EngineManager::SkyDome});
    EXPECT_FALSE(g_pSkydomeManager->InitManager());
    g_pTextureManager = cache;
    EXPECT_FALSE(g_pSkydomeManager->IsTextureReady());
    EXPECT_EQ(g_pSkydomeManager->GetTextureId(), -1);
    Create({EngineManager::Clouds});
    g_pCloudManager->InitManager();
    g_pCloudManager->Update();
    EXPECT_EQ(g_pCloudManager->GetFrameCount(), 0u);
    // The scroll runs on without the texture.
    EXPECT_TRUE(g_pSkydomeManager->Advance(30));
    EXPECT_NEAR(g_pSkydomeManager->GetScrollFraction(), 0.1f, 1e-6);
    BeginFrame(0xFFFF00FF);
    g_pSkydomeManager->Render();
    EndFrame();
    EXPECT_TRUE(Near(Rgb(Width() / 2, 0), Blend(0x0000ff, 0xd7ecd6, QuadFractionAtRow(0)), 4));
    // Deleting it releases no texture it never had.
    const int live = g_pTextureManager->CreateTexture(gfx::Format::A8R8G8B8, "test", 1, 4, 4);
    delete g_pSkydomeManager;
    g_pSkydomeManager = nullptr;
    EXPECT_EQ(g_pTextureManager->GetReferenceCount(live), 1);
}

TEST_F(SceneryTest, TheSkyTextureIsSixteenBitWithoutThirtyTwoBitTextures) {
    const bool wide = g_TextureFormats.a8r8g8b8;
    // The format is chosen while the sky starts, so the flag needs to be down only for that call.
    g_TextureFormats.a8r8g8b8 = false;
    StartSky();
    g_TextureFormats.a8r8g8b8 = wide;
    ASSERT_TRUE(g_pSkydomeManager->IsTextureReady());
    gfx::Texture* texture = g_pSkydomeManager->GetSkyTexture();
    EXPECT_EQ(texture->GetFormat(), gfx::Format::A4R4G4B4);
    g_pCloudManager->SetRawMode(1);
    g_pCloudManager->Update();
    EXPECT_EQ(g_pCloudManager->GetFrameCount(), 1u);
    gfx::LockedRect rect;
    ASSERT_TRUE(texture->LockRect(0, &rect, gfx::lock::ReadOnly));
    const uint16_t texel = *reinterpret_cast<const uint16_t*>(rect.bits);
    texture->UnlockRect(0);
    int grey, alpha;
    g_pCloudManager->ShapeTexel(g_pCloudManager->GetCloudMap()[0], &grey, &alpha);
    // Four bits are kept per channel: alpha goes in the top nibble, and multiplying by 0x111
    // copies the grey into the other three. Alpha 0x80 with grey 0x40 packs to 0x8444.
    EXPECT_EQ(texel, ((alpha / 16) << 12) | (grey / 16) * 0x111);
}

TEST_F(SceneryTest, TheQuadIsMadeAgainAfterADeviceResetWithTheDefaultColours) {
    StartSky();
    ChooseBackground(0, 0, 1, 0);
    BeginFrame();
    g_pSkydomeManager->Render();
    EndFrame();
    ASSERT_NE(g_pSkydomeManager->GetQuad(), nullptr);
    // Vertex 1 lies on the top edge and vertex 0 on the bottom edge, so Render has written the
    // white scheme's top colour here.
    EXPECT_EQ(g_pSkydomeManager->GetQuad()[1].colour, kWhiteTopColour);
    ASSERT_EQ(ResetDisplayDevice(), 0);
    const SkyVertex* quad = g_pSkydomeManager->GetQuad();
    ASSERT_NE(quad, nullptr);
    // White is still chosen, yet the new quad starts with the default colours, because only a
    // Render applies a scheme. The default indices run the other way round from these vertices: 0
    // is the top colour and 1 the bottom.
    EXPECT_EQ(quad[0].colour, CSkydomeManager::GetDefaultColour(1));
    EXPECT_EQ(quad[1].colour, CSkydomeManager::GetDefaultColour(0));
    EXPECT_FLOAT_EQ(quad[1].y, 2000);
    EXPECT_FLOAT_EQ(quad[1].z, 50);
    EXPECT_FLOAT_EQ(quad[0].z, 300);
    // The texture lives on across the reset.
    EXPECT_TRUE(g_pSkydomeManager->IsTextureReady());
    EXPECT_NE(g_pSkydomeManager->GetSkyTexture(), nullptr);
    EXPECT_EQ(CSkydomeManager::GetDefaultColour(6), 0xff000000u);
    EXPECT_EQ(CSkydomeManager::GetDefaultColour(5), kSkyBottomColour);
}

// A millisecond clock the test moves by hand.
uint32_t g_nClockMs = 0;
uint32_t HandClock() { return g_nClockMs; }

TEST_F(SceneryTest, ScrollFollowsTheTimerAcrossAPauseAClockStepAndTheWrap) {
    StartSky();
    g_nClockMs = 1000;
    CTimer& timer = StartTimer(&HandClock);
    const auto frame = [&](uint32_t ms) {
        g_nClockMs += ms;
        timer.FrameUpdate();
        g_pSkydomeManager->Update();
    };
    for (int i = 0; i < 150 * 50; ++i) frame(20);  // 150 s at 50 frames a second
    EXPECT_NEAR(g_pSkydomeManager->GetScrollFraction(), 0.5f, 1e-3);
    const float halfway = g_pSkydomeManager->GetScrollFraction();

    // A paused timer gives frames of no time: nothing moves, however long the pause.
    timer.Stop();
    for (int i = 0; i < 10; ++i) frame(100000);
    timer.Start();
    frame(0);
    EXPECT_FLOAT_EQ(g_pSkydomeManager->GetScrollFraction(), halfway);

    // The clock stepping back gives a negative frame time, which moves nothing.
    g_nClockMs -= 60000;
    timer.FrameUpdate();
    g_pSkydomeManager->Update();
    EXPECT_FLOAT_EQ(g_pSkydomeManager->GetScrollFraction(), halfway);

    // Up to just below the period, then over it: back to the start.
    for (int i = 0; i < 149 * 50; ++i) frame(20);
    EXPECT_NEAR(g_pSkydomeManager->GetScrollFraction(), 299.0f / 300, 1e-3);
    frame(2000);
    EXPECT_EQ(g_pSkydomeManager->GetScrollFraction(), 0.0f);

    // A clock step of days forward is one frame past the period, not a scroll that runs away.
    frame(20);
    frame(3u * 24 * 3600 * 1000);
    EXPECT_EQ(g_pSkydomeManager->GetScrollFraction(), 0.0f);
    frame(30000);
    EXPECT_NEAR(g_pSkydomeManager->GetScrollFraction(), 0.1f, 1e-4);
    StopTimer();
}

TEST(FrameDeltaTest, OnlyFiniteForwardTimeCounts) {
    EXPECT_EQ(UsableFrameDelta(std::numeric_limits<double>::quiet_NaN()), 0.0f);
    EXPECT_EQ(UsableFrameDelta(-0.5), 0.0f);
    EXPECT_EQ(UsableFrameDelta(std::numeric_limits<double>::infinity()), 0.0f);
    // A huge but finite time is capped at a value a float can hold, whereas infinity counts as no
    // time at all.
    EXPECT_EQ(UsableFrameDelta(1e300), 1e30f);
    EXPECT_FLOAT_EQ(UsableFrameDelta(0.016), 0.016f);
}

// The smallest possible view, where the single row's centre lies exactly on the camera's axis: 1 -
// 2 * 0.5 / 1 = 0.
class OnePixelViewTest : public SceneryTest {
protected:
    int Width() const override { return 1; }
    int Height() const override { return 1; }
};

TEST_F(OnePixelViewTest, EverySchemeDrawsIntoASinglePixel) {
    StartSky();
    for (const SchemeCase& c : kSchemes) {
        ChooseBackground(c.sky, c.blue, c.white, c.black);
        g_pCloudManager->Update();
        g_pSkydomeManager->Advance(1.0f / 60);
        BeginFrame(0xFFFF00FF);
        g_pSkydomeManager->Render();
        EndFrame();
        // Any colour other than the magenta clear proves that the quad covered the pixel.
        EXPECT_NE(Rgb(0, 0), 0xFF00FFu) << c.name;
        EXPECT_TRUE(std::isfinite(g_pSkydomeManager->GetScrollFraction()));
    }
}

}  // namespace

namespace {

// The pixel step of the drift follows the quad as the sky camera sees it: where the view's top edge meets
// the quad, its full width (one texture width) spans this many view widths.
TEST(SkyDriftTest, OneTextureWidthSpansTheViewWidthsTheSkyCameraShowsAtTheTopEdge) {
    const gfx::Matrix viewProjection = CSkydomeManager::SkyView() * CSkydomeManager::SkyProjection();
    // The quad's left edge from its bottom corner (-2000, -2000, 300) to its top corner (-2000, 2000, 50).
    const auto onQuad = [](float x, float f) { return gfx::Vec3{x, -2000 + 4000 * f, 300 - 250 * f}; };
    float low = 0, high = 1;
    for (int i = 0; i < 60; ++i) {
        const float mid = (low + high) / 2;
        (gfx::TransformCoord(onQuad(-2000, mid), viewProjection).y < 1.0f ? low : high) = mid;
    }
    const float left = gfx::TransformCoord(onQuad(-2000, low), viewProjection).x;
    const float right = gfx::TransformCoord(onQuad(2000, low), viewProjection).x;
    EXPECT_NEAR(CSkydomeManager::TextureWidthsPerViewWidth(), (right - left) / 2, 1e-3);
    EXPECT_NEAR(CSkydomeManager::TextureWidthsPerViewWidth(), 2.276, 0.01);
}

}  // namespace
