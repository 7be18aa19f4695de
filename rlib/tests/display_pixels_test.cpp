// What the standard render states draw, read back from the kept frame of the headless device.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <functional>
#include <vector>

#include "rlib/tests/display_fixture.h"

namespace {

using gfx::Color;
using gfx::Device;
using gfx::RenderState;
using gfx::StageState;

// Copied into the vertex buffer byte for byte, so the field order has to match kScreenFormat: x, y
// and z with rhw, then the diffuse colour, then one pair of texture coordinates.
struct ScreenVertex {
    float x, y, z, rhw;
    Color color;
    float u, v;
};
constexpr uint32_t kScreenFormat =
    gfx::vertex_format::PositionRhw | gfx::vertex_format::Diffuse | gfx::vertex_format::Tex1;

struct GridVertex {
    float x, y, z, nx, ny, nz;
    Color color;
    float u, v;
};
constexpr uint32_t kGridFormat = gfx::vertex_format::Position | gfx::vertex_format::Normal |
                                 gfx::vertex_format::Diffuse | gfx::vertex_format::Tex1;

// Edges are in pixels, with right and bottom exclusive: left 10 and right 20 cover columns 10 to
// 19.
struct Quad {
    float left, top, right, bottom, z;
    Color color;
    bool counterClockwise = false;
};

struct Pixel {
    int x, y;
    Color color;
};

enum class Texture { None, Solid };

// One row of the state table. states runs after the standard states are set, so it lists only what
// differs from them; tolerance is the largest error allowed in one channel.
struct Case {
    const char* name;
    Color clearColor;
    std::function<void(Device&)> states;
    std::vector<Quad> quads;
    std::vector<Pixel> expected;
    Texture texture = Texture::None;
    int tolerance = 0;
};

// Worst difference over the four bytes, not their sum: 0xFF0800F7 against 0xFF0700F8 gives 1. The
// bytes become int first, because unsigned operands would wrap.
int ChannelDistance(Color a, Color b) {
    int worst = 0;
    for (int shift = 0; shift < 32; shift += 8)
        worst = std::max(worst, std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF)));
    return worst;
}

// Draws quads and compares single pixels. A test sets states, draws, then calls ExpectPixels,
// which reads the frame as it stands, so earlier draws still count unless the target is cleared.
class DisplayPixelsTest : public DisplayFixture {
protected:
    // Draws through a default-pool dynamic buffer locked with discard, as the 2D drawing does.
    void DrawQuad(const Quad& q) {
        // Made on first use and then kept, with room for one quad. The reset test remakes it from
        // its hooks, and this check then finds the new one.
        if (!buffer_) buffer_ = g_pDevice->CreateVertexBuffer(6 * sizeof(ScreenVertex), gfx::usage::Dynamic | gfx::usage::WriteOnly, 0, gfx::Pool::Default);
        ScreenVertex bl{q.left, q.bottom, q.z, 1, q.color, 0, 1}, tl{q.left, q.top, q.z, 1, q.color, 0, 0},
            br{q.right, q.bottom, q.z, 1, q.color, 1, 1}, tr{q.right, q.top, q.z, 1, q.color, 1, 0};
        // Both lists cut the quad along the top-left to bottom-right diagonal. bl, tl, br runs up
        // the left edge and then down to the right, which is clockwise on screen; swapping the
        // last two corners of each triangle reverses it.
        ScreenVertex cw[6] = {bl, tl, br, tr, br, tl};
        ScreenVertex ccw[6] = {bl, br, tl, tr, tl, br};
        void* data = nullptr;
        ASSERT_TRUE(buffer_->Lock(0, 0, &data, gfx::lock::Discard));
        std::memcpy(data, q.counterClockwise ? ccw : cw, sizeof cw);
        buffer_->Unlock();
        g_pDevice->SetVertexFormat(kScreenFormat);
        g_pDevice->SetStreamSource(buffer_.get(), sizeof(ScreenVertex));
        ASSERT_TRUE(g_pDevice->DrawPrimitive(gfx::PrimitiveType::TriangleList, 0, 2));
    }

    // Four equal texels, so the colour is the same wherever a quad samples. The caller owns the
    // texture and keeps it alive while it is bound. The loop writes sixteen consecutive bytes,
    // which assumes rows eight bytes apart.
    std::unique_ptr<gfx::Texture> SolidTexture(const uint8_t bgra[4]) {
        auto texture = g_pDevice->CreateTexture(2, 2, 1, gfx::Format::A8R8G8B8, gfx::Pool::Managed);
        gfx::LockedRect rect;
        EXPECT_TRUE(texture->LockRect(0, &rect));
        for (int i = 0; i < 4; ++i) std::memcpy(static_cast<uint8_t*>(rect.bits) + i * 4, bgra, 4);
        texture->UnlockRect(0);
        return texture;
    }

    void ExpectPixels(const char* name, const std::vector<Pixel>& expected, int tolerance) {
        std::vector<Color> frame;
        ASSERT_TRUE(g_pDevice->ReadFrame(&frame));
        for (const Pixel& p : expected) {
            // Rows are stored top first: 19,14 is entry 14 x 64 + 19 = 915. The stride is the
            // fixture's width, so a resized frame needs its own indexing.
            const Color got = frame[size_t(p.y * kWidth + p.x)];
            EXPECT_LE(ChannelDistance(got, p.color), tolerance)
                << name << " at " << p.x << "," << p.y << ": got " << std::hex << got << " want " << p.color;
        }
    }

    std::unique_ptr<gfx::VertexBuffer> buffer_;
};

TEST_F(DisplayPixelsTest, ScreenSpaceDrawingUnderTheStandardStates) {
    constexpr Color kBlue = 0xFF0000FF;
    const auto none = [](Device&) {};
    // Blending gives source x alpha + target x (1 - alpha): red at alpha 8 over blue leaves red 8
    // and blue 255 - 8 = 247, which is 0xFF0800F7. Modulating multiplies channels as fractions of
    // 255: texel green 0x20 with vertex green 0x80 gives 32 x 128 / 255 = 16, or 0x10. Rows with
    // such rounded products allow a tolerance of 1.
    const Case cases[] = {
        {"quad covers exactly its pixels and is never lit", 0xFF000000, none,
         {{10, 5, 20, 15, 0, 0xFF3366CC}},
         {{10, 5, 0xFF3366CC}, {19, 14, 0xFF3366CC}, {9, 5, 0xFF000000}, {20, 5, 0xFF000000},
          {10, 4, 0xFF000000}, {10, 15, 0xFF000000}, {19, 15, 0xFF000000}}},
        {"alpha below the reference 8 is discarded", kBlue, none, {{0, 0, 8, 8, 0, 0x07FF0000}}, {{4, 4, kBlue}}},
        {"alpha at the reference 8 passes and blends", kBlue, none, {{0, 0, 8, 8, 0, 0x08FF0000}},
         {{4, 4, 0xFF0800F7}}, Texture::None, 1},
        {"source-alpha blending", kBlue, none, {{0, 0, 8, 8, 0, 0x80FFFFFF}}, {{4, 4, 0xFF8080FF}}, Texture::None, 1},
        {"vertex colour bytes are B,G,R,A", 0xFF000000, none, {{0, 0, 8, 8, 0, 0xFF112233}}, {{1, 1, 0xFF112233}}},
        {"counter-clockwise faces are culled by default", 0xFF000000, none,
         {{0, 0, 8, 8, 0, 0xFFFFFFFF, true}}, {{4, 4, 0xFF000000}}},
        {"cull mode none draws counter-clockwise faces", 0xFF000000,
         [](Device& d) { d.SetRenderState(RenderState::CullMode, gfx::CullMode::None); },
         {{0, 0, 8, 8, 0, 0xFFFFFFFF, true}}, {{4, 4, 0xFFFFFFFF}}},
        {"cull mode clockwise culls clockwise faces", 0xFF000000,
         [](Device& d) { d.SetRenderState(RenderState::CullMode, gfx::CullMode::Clockwise); },
         {{0, 0, 8, 8, 0, 0xFFFFFFFF}}, {{4, 4, 0xFF000000}}},
        {"depth writes are off by default, so the farther quad still draws", 0xFF000000, none,
         {{0, 0, 8, 8, 0.5f, 0xFFFF0000}, {0, 0, 8, 8, 0.7f, 0xFF00FF00}}, {{4, 4, 0xFF00FF00}}},
        {"with depth writes on the farther quad is hidden", 0xFF000000,
         [](Device& d) { d.SetRenderState(RenderState::ZWriteEnable, 1u); },
         {{0, 0, 8, 8, 0.5f, 0xFFFF0000}, {0, 0, 8, 8, 0.7f, 0xFF00FF00}}, {{4, 4, 0xFFFF0000}}},
        {"the depth test is less-or-equal", 0xFF000000,
         [](Device& d) { d.SetRenderState(RenderState::ZWriteEnable, 1u); },
         {{0, 0, 8, 8, 0.5f, 0xFFFF0000}, {0, 0, 8, 8, 0.5f, 0xFF00FF00}}, {{4, 4, 0xFF00FF00}}},
        {"an unbound texture modulates as white", 0xFF000000, none, {{0, 0, 8, 8, 0, 0xFF804020}},
         {{4, 4, 0xFF804020}}},
        {"texture modulates the diffuse colour", 0xFF000000, none, {{0, 0, 8, 8, 0, 0xFFFF8000}},
         {{4, 4, 0xFF401000}}, Texture::Solid, 1},
        {"select argument 1: the texture, bytes B,G,R,A", 0xFF000000,
         [](Device& d) { d.SetTextureStageState(0, StageState::ColorOp, gfx::StageOp::SelectArg1); },
         {{0, 0, 8, 8, 0, 0xFFFFFFFF}}, {{4, 4, 0xFF402010}}, Texture::Solid},
        {"select argument 1: the diffuse colour", 0xFF000000,
         [](Device& d) {
             d.SetTextureStageState(0, StageState::ColorOp, gfx::StageOp::SelectArg1);
             // The texture is bound here too, so green can only appear if argument 1 really moved
             // to the diffuse colour.
             d.SetTextureStageState(0, StageState::ColorArg1, gfx::stage_arg::Diffuse);
         },
         {{0, 0, 8, 8, 0, 0xFF00FF00}}, {{4, 4, 0xFF00FF00}}, Texture::Solid},
        {"stage 1 modulates the texture factor into the current colour", 0xFF000000,
         [](Device& d) {
             d.SetRenderState(RenderState::TextureFactor, 0xFF808080u);
             d.SetTextureStageState(1, StageState::ColorOp, gfx::StageOp::Modulate);
             d.SetTextureStageState(1, StageState::ColorArg1, gfx::stage_arg::Factor);
             d.SetTextureStageState(1, StageState::ColorArg2, gfx::stage_arg::Current);
         },
         {{0, 0, 8, 8, 0, 0xFFFF8000}}, {{4, 4, 0xFF804000}}, Texture::None, 1},
        {"alpha from the texture through select argument 1", kBlue,
         [](Device& d) {
             d.SetTextureStageState(0, StageState::ColorOp, gfx::StageOp::SelectArg1);
             d.SetTextureStageState(0, StageState::AlphaOp, gfx::StageOp::SelectArg1);
             d.SetTextureStageState(0, StageState::AlphaArg1, gfx::stage_arg::Texture);
         },
         // texture alpha 0x04 is under the reference: the quad vanishes though its vertices are opaque
         {{0, 0, 8, 8, 0, 0xFFFFFFFF}}, {{4, 4, kBlue}}, Texture::Solid},
    };
    const uint8_t texel[4] = {0x10, 0x20, 0x40, 0x04};  // B, G, R, A
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        g_pDevice->Clear(gfx::clear::Target | gfx::clear::ZBuffer, c.clearColor, 1.0f, 0);
        SetDefaultRenderStates();
        auto texture = c.texture == Texture::Solid ? SolidTexture(texel) : nullptr;
        // Modulate keeps alpha from the diffuse colour (alpha op disabled), so the solid texture's low
        // alpha matters only where a case selects it.
        g_pDevice->SetTexture(0, texture.get());
        // Comes after the standard states, which would otherwise overwrite the case's changes, and
        // before the quads that depend on them.
        c.states(*g_pDevice);
        for (const Quad& q : c.quads) DrawQuad(q);
        ExpectPixels(c.name, c.expected, c.tolerance);
        // The texture is destroyed at the end of this pass, so it is unbound first.
        g_pDevice->SetTexture(0, nullptr);
    }
}

TEST_F(DisplayPixelsTest, ClearClearsDepthWhateverTheWriteMask) {
    SetDefaultRenderStates();
    g_pDevice->Clear(gfx::clear::Target | gfx::clear::ZBuffer, 0xFF000000, 1.0f, 0);
    g_pDevice->SetRenderState(RenderState::ZWriteEnable, 1u);
    DrawQuad({0, 0, 8, 8, 0.2f, 0xFFFF0000});
    SetDefaultRenderStates();  // depth writes off again
    // Only depth is named, so the red quad stays in the target and the colour 0 goes unused; green
    // at the end then shows that the second quad passed the depth test.
    g_pDevice->Clear(gfx::clear::ZBuffer, 0, 1.0f, 0);
    DrawQuad({0, 0, 8, 8, 0.5f, 0xFF00FF00});
    ExpectPixels("after clearing depth", {{4, 4, 0xFF00FF00}}, 0);
}

// A lit triangle of grid vertices facing the viewer, drawn with identity transforms.
class LitTriangleTest : public DisplayPixelsTest {
protected:
    // The corners are in clip space and fill the lower-left half of the target. Pixel 8,40 lies
    // inside and 60,4 outside, which gives one drawn and one background sample.
    void DrawTriangle(Color color, bool counterClockwise = false) {
        GridVertex bl{-1, -1, 0.5f, 0, 0, -1, color, 0, 0}, tl{-1, 1, 0.5f, 0, 0, -1, color, 0, 0},
            br{1, -1, 0.5f, 0, 0, -1, color, 0, 0};
        GridVertex v[3] = {bl, tl, br};
        if (counterClockwise) std::swap(v[1], v[2]);
        g_pDevice->SetVertexFormat(kGridFormat);
        ASSERT_TRUE(g_pDevice->DrawPrimitiveUP(gfx::PrimitiveType::TriangleList, 1, v, sizeof(GridVertex)));
    }
};

TEST_F(LitTriangleTest, VertexColourFeedsAllFourMaterialColours) {
    struct LitCase {
        const char* name;
        bool light;
        gfx::ColorValue diffuse, specular;
        Color vertex;
        Color expected;
    };
    // vertex colour c: emissive c + ambient c x 0x80 + diffuse c x Ld (N.L = 1) + specular c x Ls
    const LitCase cases[] = {
        {"no light: emissive plus global ambient", false, {}, {}, 0xFF333333, 0xFF4D4D4D},
        {"a directional light adds diffuse", true, {0.5f, 0.5f, 0.5f, 1}, {0, 0, 0, 0}, 0xFF333333, 0xFF666666},
        {"power 0 makes the specular term the full vertex colour", true, {0.5f, 0.5f, 0.5f, 1},
         {0.25f, 0.25f, 0.25f, 1}, 0xFF333333, 0xFF737373},
        {"bright channels saturate before any light", false, {}, {}, 0xFFC04000, 0xFFFF6000},
    };
    for (const LitCase& c : cases) {
        SCOPED_TRACE(c.name);
        g_pDevice->Clear(gfx::clear::Target | gfx::clear::ZBuffer, 0, 1.0f, 0);
        SetDefaultRenderStates();
        gfx::Light light;
        light.type = gfx::LightType::Directional;
        // Points along +z, against the triangle's normals of -z, so N.L is 1 and the whole diffuse
        // term arrives.
        light.direction = {0, 0, 1};
        light.diffuse = c.diffuse;
        light.specular = c.specular;
        g_pDevice->SetLight(0, light);
        // Called with false too, so a light enabled by an earlier case does not carry over.
        g_pDevice->LightEnable(0, c.light);
        DrawTriangle(c.vertex);
        ExpectPixels(c.name, {{8, 40, c.expected}, {60, 4, 0xFF000000}}, 1);
    }
}

TEST_F(LitTriangleTest, TransformedFacesCullLikeScreenSpaceOnes) {
    SetDefaultRenderStates();
    g_pDevice->SetRenderState(RenderState::Lighting, 0u);
    g_pDevice->Clear(gfx::clear::Target, 0, 1.0f, 0);
    // The culled winding goes first, on the cleared target; drawn second, it would be judged
    // against a pixel already painted green.
    DrawTriangle(0xFFFFFFFF, true);
    ExpectPixels("counter-clockwise", {{8, 40, 0xFF000000}}, 0);
    DrawTriangle(0xFF00FF00);
    ExpectPixels("clockwise", {{8, 40, 0xFF00FF00}}, 0);
}

TEST_F(DisplayPixelsTest, ResetKeepsManagedTexturesAndRecreatesDefaultPoolBuffersThroughTheHooks) {
    // The hooks hold references to these locals, so they must not run once the test body has
    // ended; TearDown clears them before it releases the device.
    std::vector<std::string> calls;
    int liveAtReset = -1;
    // Terrain registers first but is expected second in both phases, so the order follows the
    // owner and not the registration.
    RegisterDeviceObjectHooks(
        DeviceObjectOwner::Terrain, [&] { calls.push_back("release terrain"); },
        [&] { calls.push_back("restore terrain"); });
    RegisterDeviceObjectHooks(
        DeviceObjectOwner::DrawManager,
        [&] {
            calls.push_back("release draw");
            buffer_.reset();
        },
        [&] {
            calls.push_back("restore draw");
            // Counted before this hook creates its buffer, and this is the first restore hook to
            // run, so 0 means that nothing from the default pool outlived the release phase.
            liveAtReset = g_pDevice->DefaultPoolObjectCount();
            buffer_ = g_pDevice->CreateVertexBuffer(6 * sizeof(ScreenVertex), gfx::usage::Dynamic, 0, gfx::Pool::Default);
        });
    const uint8_t texel[4] = {0x00, 0xFF, 0x00, 0xFF};
    auto texture = SolidTexture(texel);
    DrawQuad({0, 0, 4, 4, 0, 0xFFFFFFFF});  // the buffer exists before the reset
    gfx::VertexBuffer* before = buffer_.get();
    ASSERT_NE(before, nullptr);

    surface_->SetSize(80, 60);
    ASSERT_EQ(ResizeDisplayDevice({0, 0, 80, 60}, {100, 50, 180, 110}), 0);
    EXPECT_EQ((std::vector<std::string>{"release draw", "release terrain", "restore draw", "restore terrain"}), calls);
    EXPECT_EQ(liveAtReset, 0);
    EXPECT_EQ(g_pDevice->BackBufferWidth(), 80);
    EXPECT_EQ(g_PresentParams.backBufferHeight, 60u);
    ASSERT_NE(buffer_, nullptr);

    g_pDevice->Clear(gfx::clear::Target, 0, 1.0f, 0);
    SetDefaultRenderStates();
    g_pDevice->SetTexture(0, texture.get());
    g_pDevice->SetTextureStageState(0, StageState::ColorOp, gfx::StageOp::SelectArg1);
    // Lies wholly outside the old 64x48 area, so its pixels exist only in the enlarged frame. Row
    // 55, column 75 is its centre.
    DrawQuad({70, 50, 80, 60, 0, 0xFFFFFFFF});
    std::vector<Color> frame;
    g_pDevice->ReadFrame(&frame);
    ASSERT_EQ(frame.size(), 80u * 60u);
    EXPECT_EQ(frame[55 * 80 + 75], 0xFF00FF00u) << "the managed texture survives";
}

}  // namespace

namespace {

TEST_F(LitTriangleTest, VertexWithoutColourTakesTheMaterialsColours) {
    struct Plain {
        float x, y, z, nx, ny, nz;
    };
    const Plain v[3] = {{-1, -1, 0.5f, 0, 0, -1}, {-1, 1, 0.5f, 0, 0, -1}, {1, -1, 0.5f, 0, 0, -1}};
    g_pDevice->Clear(gfx::clear::Target | gfx::clear::ZBuffer, 0, 1.0f, 0);
    SetDefaultRenderStates();
    gfx::Material material;
    material.diffuse = {0.5f, 0.5f, 0.5f, 1};
    // Three different values show that the channels stay apart: 0.5 x 128 = 64 or 0x40, 0.25 x 128
    // = 32 or 0x20, and 0.
    material.ambient = {0.5f, 0.25f, 0, 1};
    g_pDevice->SetMaterial(material);  // no emissive, no light: ambient x global ambient 0x80
    g_pDevice->SetVertexFormat(gfx::vertex_format::Position | gfx::vertex_format::Normal);
    ASSERT_TRUE(g_pDevice->DrawPrimitiveUP(gfx::PrimitiveType::TriangleList, 1, v, sizeof(Plain)));
    ExpectPixels("material ambient", {{8, 40, 0xFF402000}}, 1);
}

}  // namespace
