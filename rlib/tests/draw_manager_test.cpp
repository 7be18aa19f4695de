// What the draw manager puts on the screen, read back from the headless device at 800x600.
#include "rlib/tests/picture_engine_fixture.h"

namespace {

// Sets the screen to 800x600, so the fractions passed to the draw calls turn into whole pixels:
// 0.25 is 200 across and 150 down.
class DrawManagerTest : public PictureEngineTest {
protected:
    int Width() const override { return 800; }
    int Height() const override { return 600; }
    // Writes the picture under common/ and loads it back through the texture manager. The result
    // is the id that DrawSprite and DrawSpriteUV take.
    int AddPng(const std::string& name, const image::Picture& picture) {
        WritePng("common/" + name, picture);
        return g_pTextureManager->AddTexture(("common/" + name).c_str(), __FILE__, __LINE__, kDefaultTextureSize,
                                             kDefaultTextureSize);
    }
};

struct Probe {
    int x, y;
    uint32_t rgb;
};

// The alpha byte is masked off, so a probe's rgb is colour alone. Call this after EndFrame, once
// the frame is complete. EXPECT rather than ASSERT lets the later probes report too.
void ExpectPixels(const std::vector<Probe>& probes, const char* what) {
    for (const Probe& p : probes) {
        EXPECT_EQ(g_pDevice->ReadPixel(p.x, p.y) & 0xFFFFFF, p.rgb) << what << " at " << p.x << "," << p.y;
    }
}

}  // namespace

TEST_F(DrawManagerTest, FillBoxCoversItsPixelRectangle) {
    BeginFrame();
    // The order is top, left, bottom, right: 0.2 * 800 = 160 to 0.6 * 800 = 480 across, and 0.1 *
    // 600 = 60 to 0.3 * 600 = 180 down, the far edges excluded.
    g_pDrawManager->FillBox(0.1f, 0.2f, 0.3f, 0.6f, 0x3060C0, 255);
    EndFrame();
    // Pixels x 160..479 and y 60..179 are filled, their neighbours are not.
    ExpectPixels({{160, 60, 0x3060C0}, {479, 179, 0x3060C0}, {300, 100, 0x3060C0}, {159, 100, 0}, {480, 100, 0},
                  {300, 59, 0}, {300, 180, 0}},
                 "box");
}

TEST_F(DrawManagerTest, TranslucentFillBlendsOverTheFrame) {
    BeginFrame(0xFF0000FF);
    // Alpha 128 of 255 gives red 0x80 and leaves 0x7F of the blue beneath. The tolerance of 2
    // allows for rounding.
    g_pDrawManager->FillRect(0, 0, 1, 1, 0xFF0000, 128);
    EndFrame();
    EXPECT_TRUE(Near(Rgb(400, 300), 0x80007F, 2)) << std::hex << Rgb(400, 300);
}

TEST_F(DrawManagerTest, SpriteShowsTheWholePictureInItsRectangle) {
    const int id = AddPng("quads.png", Quadrants(64, 64, 0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFFFFFF00));
    BeginFrame();
    // A sprite takes its left, top, width and height, unlike FillBox: it covers 200 to 600 across
    // and 150 to 450 down. Quadrants lists its colours top left, top right, bottom left, bottom
    // right.
    g_pDrawManager->DrawSprite(id, 0.25f, 0.25f, 0.5f, 0.5f, false, 0, 0);
    EndFrame();
    ExpectPixels({{250, 200, 0xFF0000}, {550, 200, 0x00FF00}, {250, 400, 0x0000FF}, {550, 400, 0xFFFF00},
                  {199, 300, 0}, {601, 300, 0}, {400, 149, 0}, {400, 451, 0}},
                 "sprite");
    EXPECT_EQ(g_pDevice->GetTexture(0), nullptr);  // the stage is left unbound
}

TEST_F(DrawManagerTest, SpriteFrameReachesATenthBeyondEachSide) {
    const int id = AddPng("white.png", Solid(8, 8, 0xFFFFFFFF));
    BeginFrame();
    // The margin is a tenth of the sprite's own size, 0.1 * 0.2 = 0.02. Vertically that puts the
    // top edge at 0.38 * 600 = 228, between the probes at 227 and 229.
    g_pDrawManager->DrawSprite(id, 0.5f, 0.4f, 0.2f, 0.2f, true, 0x00C000, 255);
    EndFrame();
    // The frame runs from 0.48 to 0.72 of the width (pixels 384..575) and 0.38 to 0.62 of the height.
    ExpectPixels({{385, 300, 0x00C000}, {574, 300, 0x00C000}, {383, 300, 0}, {577, 300, 0}, {480, 229, 0x00C000},
                  {480, 227, 0}, {480, 300, 0xFFFFFF}},
                 "framed sprite");
}

TEST_F(DrawManagerTest, SpritePartStretchesTheLeftOfThePicture) {
    const int id = AddPng("halves.png", Quadrants(64, 8, 0xFFFF0000, 0xFF0000FF, 0xFFFF0000, 0xFF0000FF));
    BeginFrame();
    // 0.45 of 64 texels is 28.8, short of texel 32 where blue begins, so filtering at the right
    // side of the screen cannot mix blue in.
    g_pDrawManager->DrawSpriteUV(id, 0, 0, 1, 1, 0.45f, 1, false, 0, 0);
    EndFrame();
    // (The outermost pixels blend with the wrapped-around right edge under linear filtering.)
    ExpectPixels({{100, 300, 0xFF0000}, {400, 300, 0xFF0000}, {780, 300, 0xFF0000}}, "left half only");
}

TEST_F(DrawManagerTest, SpriteColourFadesAndTextureAlphaCutsOut) {
    image::Picture picture = Solid(8, 8, 0xFFFFFFFF);
    for (int y = 0; y < 8; ++y)
        for (int x = 4; x < 8; ++x) picture.Pixel(x, y)[3] = 0;  // right half transparent
    const int id = AddPng("half.png", picture);
    BeginFrame();
    g_pDrawManager->DrawSprite(id, 0, 0, 1, 0.5f, false, 0, 0);  // the texture's alpha decides
    // The setting stays in the manager for the draws that follow, which is why it is put back to 0
    // after the second sprite.
    g_pDrawManager->SetSpriteAlpha(0x80FFFFFF);                  // half opacity whatever the texture says
    g_pDrawManager->DrawSprite(id, 0, 0.5f, 1, 0.5f, false, 0, 0);
    g_pDrawManager->SetSpriteAlpha(0);
    EndFrame();
    EXPECT_EQ(Rgb(100, 150), 0xFFFFFFu);
    EXPECT_EQ(Rgb(700, 150), 0u);
    // White at 0x80 of 0xFF over black gives 0x80 in both halves, including the half whose own
    // alpha is 0.
    EXPECT_TRUE(Near(Rgb(100, 450), 0x808080, 2)) << std::hex << Rgb(100, 450);
    EXPECT_TRUE(Near(Rgb(700, 450), 0x808080, 2)) << std::hex << Rgb(700, 450);
}

TEST_F(DrawManagerTest, FrameDrawsFourBarsOutsideTheBox) {
    BeginFrame();
    // The box is 200 to 600 by 150 to 450. The lit probes lie five pixels to the right of or below
    // its edges, while 195, five pixels left of it, stays black.
    g_pDrawManager->DrawFrame(0.25f, 0.25f, 0.75f, 0.75f, 0.02f, 0xFFFFFF, 255);  // bars 12 pixels thick
    EndFrame();
    ExpectPixels({{205, 300, 0xFFFFFF}, {400, 155, 0xFFFFFF}, {400, 455, 0xFFFFFF}, {605, 300, 0xFFFFFF},
                  {400, 300, 0}, {195, 300, 0}, {400, 470, 0}},
                 "frame");
}

TEST_F(DrawManagerTest, TriangleBatchAndSingleTriangleDrawInWorldSpace) {
    // Identity transforms: world coordinates are clip coordinates.
    const gfx::Matrix identity = gfx::Identity();
    for (auto kind : {gfx::TransformKind::World, gfx::TransformKind::View, gfx::TransformKind::Projection})
        g_pDevice->SetTransform(kind, identity);
    ASSERT_TRUE(g_pDrawManager->CreateTriangleBuffer());
    ASSERT_TRUE(g_pDrawManager->BeginTriangles());
    GridVertex a{}, b{}, c{}, d{};
    // The four corners span x from -1 to 0 in clip space, which is the left half of the screen at
    // full height.
    CDrawManager::MakeGridVertex(&a, -1, 1, 0.5f, 0xFFFFFFFF);
    CDrawManager::MakeGridVertex(&b, 0, 1, 0.5f, 0xFFFFFFFF);
    CDrawManager::MakeGridVertex(&c, -1, -1, 0.5f, 0xFFFFFFFF);
    CDrawManager::MakeGridVertex(&d, 0, -1, 0.5f, 0xFFFFFFFF);
    EXPECT_TRUE(g_pDrawManager->AddTriangle(a, b, c));  // clockwise on screen: kept by the cull mode
    EXPECT_TRUE(g_pDrawManager->AddTriangle(b, d, c));
    ASSERT_TRUE(g_pDrawManager->EndTriangles());
    // The refused call must leave the count at the two triangles already stored.
    EXPECT_FALSE(g_pDrawManager->AddTriangle(a, b, c));  // not while unlocked
    EXPECT_EQ(g_pDrawManager->GetTriangleCount(), 2);

    BeginFrame();
    SetDefaultRenderStates();
    g_pDrawManager->DrawTriangles();
    // In pixels the corners are (480, 60), (720, 60) and (600, 240), so the probe at (600, 150)
    // falls inside and (600, 500) outside.
    g_pDrawManager->DrawTriangle({0.2f, 0.8f, 0.5f}, {0.8f, 0.8f, 0.5f}, {0.5f, 0.2f, 0.5f}, 0xFF00C000);
    EndFrame();
    g_pDrawManager->ReleaseTriangleBuffer();
    // White saturates whatever the lights add; the single triangle is unlit and exact.
    ExpectPixels({{200, 300, 0xFFFFFF}, {600, 500, 0}, {600, 150, 0x00C000}}, "triangles");
}

TEST_F(DrawManagerTest, AFullBatchRefusesMoreTriangles) {
    ASSERT_TRUE(g_pDrawManager->CreateTriangleBuffer());
    ASSERT_TRUE(g_pDrawManager->BeginTriangles());
    // Zeroed vertices are enough, because nothing is drawn here and the limit depends on the
    // number of triangles alone.
    const GridVertex v{};
    for (int i = 0; i < kTriangleBatchCapacity; ++i) ASSERT_TRUE(g_pDrawManager->AddTriangle(v, v, v));
    EXPECT_FALSE(g_pDrawManager->AddTriangle(v, v, v));
    EXPECT_EQ(g_pDrawManager->GetTriangleCount(), kTriangleBatchCapacity);
    EXPECT_TRUE(g_pDrawManager->EndTriangles());
}

TEST_F(DrawManagerTest, TheScreenBufferComesBackAfterADeviceReset) {
    // The fill after the reset needs the vertex buffer again, so it shows black if the buffer was
    // not rebuilt.
    ASSERT_EQ(ResetDisplayDevice(), 0);
    BeginFrame();
    g_pDrawManager->FillRect(0, 0, 0.5f, 0.5f, 0xFF8000, 255);
    EndFrame();
    EXPECT_EQ(Rgb(100, 100), 0xFF8000u);
}

TEST_F(DrawManagerTest, AResetAfterTheManagerIsDeletedCallsNothingOfIt) {
    // Shutdown deletes the manager without releasing it first; a later reset must not reach it.
    delete g_pDrawManager;
    g_pDrawManager = nullptr;
    // Counted after the delete and before the reset, so an equal count afterwards means the reset
    // remade just what existed without the manager.
    const int liveBefore = g_pDevice->DefaultPoolObjectCount();
    ASSERT_EQ(ResetDisplayDevice(), 0);
    EXPECT_EQ(g_pDevice->DefaultPoolObjectCount(), liveBefore) << "no screen buffer was made for a deleted manager";
}
