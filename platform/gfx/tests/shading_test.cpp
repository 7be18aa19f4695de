// What the device's generated shaders draw: lights of each kind, under a view that is not the identity,
// specular on and off, lit vertex alpha; texture addressing, magnification filters and the 16-bit and
// alpha-less formats; and the program cache behind them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <vector>

#include "platform/gfx/device.h"
#include "platform/gfx/headless_device.h"

namespace gfx {
namespace {

constexpr int kWidth = 64, kHeight = 48;
constexpr float kPi = 3.14159265f;

int ChannelDistance(Color a, Color b) {
    int worst = 0;
    for (int shift = 0; shift < 24; shift += 8)
        worst = std::max(worst, std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF)));
    return worst;
}

class ShadingTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        ASSERT_TRUE(gfx_.Open(kWidth, kHeight, &error)) << error;
    }
    Device& dev() { return *gfx_.device; }
    HeadlessDevice gfx_;
};

// A lit right triangle at depth 0.5 facing the viewer, with identity transforms in eye space: its vertices
// (-1,-1), (-1,1), (1,-1) are all at distance 2 from a light at (0, 0, 0.5 - sqrt 2), which sees them at
// 45 degrees off the normal, so every vertex gets the same colour and the triangle is flat.
struct LitVertex {
    float x, y, z, nx, ny, nz;
    Color color;
};
constexpr float kRoot2 = 1.41421356f;
const Vec3 kEqualLight{0, 0, 0.5f - kRoot2};

struct LightCase {
    const char* name;
    std::function<void(Light&)> light;
    Color expected;
    // Transforms of the case; the world matrix undoes the view, so the vertices stay where they were in
    // eye space while the light given in world space must go through the view.
    Matrix view = Identity();
    bool specular = false;
};

Light PointLight(Vec3 at) {
    Light l;
    l.type = LightType::Point;
    l.position = {at.x, at.y, at.z};
    l.diffuse = {1, 1, 1, 1};
    l.range = 10;
    l.attenuation0 = 1;
    return l;
}

// cos 45 degrees of N.L, times 255.
constexpr Color kFullAt45 = 0xFFB4B4B4;

TEST_F(ShadingTest, LightsOfEachKindLightTheirShareOfTheTriangle) {
    const Matrix turned = Translation(2, -1, 3) * RotationY(kPi / 3);
    const LightCase cases[] = {
        {"point light, constant attenuation", [](Light&) {}, kFullAt45},
        {"point light, quadratic attenuation halves it at distance 2",
         [](Light& l) {
             l.attenuation0 = 0;
             l.attenuation2 = 0.5f;
         },
         0xFF5A5A5A},
        {"point light, linear attenuation", [](Light& l) { l.attenuation1 = 1; }, 0xFF3C3C3C},
        {"point light just out of range", [](Light& l) { l.range = 1.9f; }, 0xFF000000},
        {"point light just in range", [](Light& l) { l.range = 2.1f; }, kFullAt45},
        {"spot light, vertices inside the inner cone",
         [](Light& l) {
             l.type = LightType::Spot;
             l.direction = {0, 0, 1};
             l.theta = kPi * 2 / 3;
             l.phi = kPi * 7 / 9;
             l.falloff = 1;
         },
         kFullAt45},
        {"spot light, vertices outside the outer cone",
         [](Light& l) {
             l.type = LightType::Spot;
             l.direction = {0, 0, 1};
             l.theta = kPi * 2 / 9;
             l.phi = kPi / 3;
             l.falloff = 1;
         },
         0xFF000000},
        // (cos 45 - cos 60) / (cos 30 - cos 60) of the full light.
        {"spot light, vertices between the cones fall off",
         [](Light& l) {
             l.type = LightType::Spot;
             l.direction = {0, 0, 1};
             l.theta = kPi / 3;
             l.phi = kPi * 2 / 3;
             l.falloff = 1;
         },
         0xFF666666},
        {"directional light along the view", [](Light& l) {
             l.type = LightType::Directional;
             l.direction = {0, 0, 1};
             l.diffuse = {0.5f, 0.25f, 1, 1};
         },
         0xFF8040FF},
        {"point light under a turned and moved view", [](Light&) {}, kFullAt45, turned},
        {"directional light under a turned view",
         [](Light& l) {
             l.type = LightType::Directional;
             l.direction = {0, 0, 1};
             l.diffuse = {0.5f, 0.5f, 0.5f, 1};
         },
         0xFF808080, RotationY(kPi / 3)},
        {"specular on adds the light's specular (power 0: full highlight)",
         [](Light& l) {
             l.type = LightType::Directional;
             l.direction = {0, 0, 1};
             l.diffuse = {0.5f, 0.5f, 0.5f, 1};
             l.specular = {0.25f, 0.25f, 0.25f, 1};
         },
         0xFFC0C0C0, Identity(), true},
        {"specular off leaves it out",
         [](Light& l) {
             l.type = LightType::Directional;
             l.direction = {0, 0, 1};
             l.diffuse = {0.5f, 0.5f, 0.5f, 1};
             l.specular = {0.25f, 0.25f, 0.25f, 1};
         },
         0xFF808080, Identity(), false},
    };
    for (const LightCase& c : cases) {
        SCOPED_TRACE(c.name);
        dev().Clear(clear::Target | clear::ZBuffer, 0xFF000000, 1.0f, 0);
        // The material's own colours: white diffuse and specular, no ambient, no emissive.
        dev().SetRenderState(RenderState::ColorVertex, 0u);
        dev().SetRenderState(RenderState::CullMode, CullMode::None);
        dev().SetRenderState(RenderState::SpecularEnable, c.specular ? 1u : 0u);
        Material material;
        material.diffuse = {1, 1, 1, 1};
        material.specular = {1, 1, 1, 1};
        dev().SetMaterial(material);
        Light light = PointLight(kEqualLight);
        c.light(light);
        // Given in world space: where the view will put it back in front of the triangle.
        const Matrix undo = *Inverse(c.view);
        const Vec3 position = TransformCoord({light.position.x, light.position.y, light.position.z}, undo);
        const Vec3 direction = TransformNormal({light.direction.x, light.direction.y, light.direction.z}, undo);
        light.position = {position.x, position.y, position.z};
        light.direction = {direction.x, direction.y, direction.z};
        dev().SetTransform(TransformKind::View, c.view);
        dev().SetTransform(TransformKind::World, undo);
        ASSERT_TRUE(dev().SetLight(0, light));
        ASSERT_TRUE(dev().LightEnable(0, true));
        const LitVertex v[3] = {{-1, -1, 0.5f, 0, 0, -1, 0}, {-1, 1, 0.5f, 0, 0, -1, 0}, {1, -1, 0.5f, 0, 0, -1, 0}};
        dev().SetVertexFormat(vertex_format::Position | vertex_format::Normal);
        ASSERT_TRUE(dev().DrawPrimitiveUP(PrimitiveType::TriangleList, 1, v, sizeof(LitVertex)));
        // Inside the triangle (lower left), and outside it, where the clear shows.
        EXPECT_LE(ChannelDistance(dev().ReadPixel(8, 40), c.expected), 2)
            << std::hex << dev().ReadPixel(8, 40) << " want " << c.expected;
        EXPECT_EQ(dev().ReadPixel(60, 4), 0xFF000000u);
        dev().LightEnable(0, false);
    }
}

TEST_F(ShadingTest, LitVertexAlphaIsTheDiffuseSourcesAlpha) {
    dev().Clear(clear::Target | clear::ZBuffer, 0xFF0000FF, 1.0f, 0);
    dev().SetRenderState(RenderState::CullMode, CullMode::None);
    dev().SetRenderState(RenderState::AlphaBlendEnable, 1u);
    dev().SetRenderState(RenderState::SrcBlend, BlendFactor::SrcAlpha);
    dev().SetRenderState(RenderState::DestBlend, BlendFactor::InvSrcAlpha);
    dev().SetTextureStageState(0, StageState::AlphaOp, StageOp::SelectArg1);
    dev().SetTextureStageState(0, StageState::AlphaArg1, stage_arg::Diffuse);
    Light light;
    light.diffuse = {1, 1, 1, 1};  // directional along the view: N.L = 1
    dev().SetLight(0, light);
    dev().LightEnable(0, true);
    // Lit to white from the vertex colour, half transparent: half white over the blue clear.
    const LitVertex v[3] = {{-1, -1, 0.5f, 0, 0, -1, 0x80FFFFFF},
                            {-1, 1, 0.5f, 0, 0, -1, 0x80FFFFFF},
                            {1, -1, 0.5f, 0, 0, -1, 0x80FFFFFF}};
    dev().SetVertexFormat(vertex_format::Position | vertex_format::Normal | vertex_format::Diffuse);
    ASSERT_TRUE(dev().DrawPrimitiveUP(PrimitiveType::TriangleList, 1, v, sizeof(LitVertex)));
    EXPECT_LE(ChannelDistance(dev().ReadPixel(8, 40), 0xFF8080FF), 1) << std::hex << dev().ReadPixel(8, 40);
}

// Screen-space quads over the whole view with a texture stretched across them.
struct TexturedVertex {
    float x, y, z, rhw;
    Color color;
    float u, v;
};

class SamplingTest : public ShadingTest {
protected:
    // One row of texels (32-bit B, G, R, A, or 16-bit words).
    template <typename Texel>
    std::unique_ptr<Texture> Row(Format format, std::vector<Texel> texels) {
        auto texture = dev().CreateTexture(uint32_t(texels.size()), 1, 1, format, Pool::Managed);
        EXPECT_TRUE(texture);
        LockedRect rect;
        EXPECT_TRUE(texture->LockRect(0, &rect));
        std::memcpy(rect.bits, texels.data(), texels.size() * sizeof(Texel));
        texture->UnlockRect(0);
        return texture;
    }

    // Stage 0 selects the texture's colour and alpha unless the caller set the stages up itself.
    void DrawTextured(Texture* texture, float uMax, bool selectTexture = true) {
        dev().SetTexture(0, texture);
        if (selectTexture) {
            dev().SetTextureStageState(0, StageState::ColorOp, StageOp::SelectArg1);
            dev().SetTextureStageState(0, StageState::AlphaOp, StageOp::SelectArg1);
        }
        const float w = kWidth, h = kHeight;
        const TexturedVertex v[6] = {{0, h, 0, 1, 0xFFFFFFFF, 0, 1},    {0, 0, 0, 1, 0xFFFFFFFF, 0, 0},
                                     {w, h, 0, 1, 0xFFFFFFFF, uMax, 1}, {w, 0, 0, 1, 0xFFFFFFFF, uMax, 0},
                                     {w, h, 0, 1, 0xFFFFFFFF, uMax, 1}, {0, 0, 0, 1, 0xFFFFFFFF, 0, 0}};
        dev().SetVertexFormat(vertex_format::PositionRhw | vertex_format::Diffuse | vertex_format::Tex1);
        ASSERT_TRUE(dev().DrawPrimitiveUP(PrimitiveType::TriangleList, 2, v, sizeof(TexturedVertex)));
        dev().SetTexture(0, nullptr);
    }
};

// Pixel column x of the view samples u = x / 64 * uMax.
TEST_F(SamplingTest, AddressingWrapsMirrorsOrClampsBeyondTheEdge) {
    constexpr Color kRed = 0xFFFF0000, kGreen = 0xFF00FF00;
    auto texture = Row<uint32_t>(Format::A8R8G8B8, {kRed, kGreen});
    struct Case {
        const char* name;
        TextureAddress address;
        Color at40, at56;  // u = 1.25 and 1.75
    };
    const Case cases[] = {
        {"wrap repeats", TextureAddress::Wrap, kRed, kGreen},
        {"mirror reflects", TextureAddress::Mirror, kGreen, kRed},
        {"clamp holds the edge texel", TextureAddress::Clamp, kGreen, kGreen},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        dev().Clear(clear::Target, 0, 1.0f, 0);
        dev().SetTextureStageState(0, StageState::AddressU, c.address);
        DrawTextured(texture.get(), 2.0f);
        EXPECT_EQ(dev().ReadPixel(8, 20), kRed);
        EXPECT_EQ(dev().ReadPixel(24, 20), kGreen);
        EXPECT_EQ(dev().ReadPixel(40, 20), c.at40);
        EXPECT_EQ(dev().ReadPixel(56, 20), c.at56);
    }
}

TEST_F(SamplingTest, MagnificationSamplesWithTheFilterTheStageAsksFor) {
    auto texture = Row<uint32_t>(Format::A8R8G8B8, {0xFF000000, 0xFFFFFFFF});
    dev().SetTextureStageState(0, StageState::AddressU, TextureAddress::Clamp);
    struct Case {
        const char* name;
        TextureFilter filter;
        Color at24, at40;  // u = 0.375 and 0.625: a quarter of the way from one texel centre to the next
    };
    const Case cases[] = {
        {"point takes the nearest texel", TextureFilter::Point, 0xFF000000, 0xFFFFFFFF},
        {"linear blends the two nearest", TextureFilter::Linear, 0xFF404040, 0xFFBFBFBF},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        dev().SetTextureStageState(0, StageState::MagFilter, c.filter);
        DrawTextured(texture.get(), 1.0f);
        EXPECT_LE(ChannelDistance(dev().ReadPixel(24, 20), c.at24), 2) << std::hex << dev().ReadPixel(24, 20);
        EXPECT_LE(ChannelDistance(dev().ReadPixel(40, 20), c.at40), 2) << std::hex << dev().ReadPixel(40, 20);
        EXPECT_EQ(dev().ReadPixel(4, 20), 0xFF000000u);
        EXPECT_EQ(dev().ReadPixel(60, 20), 0xFFFFFFFFu);
    }
}

// One texel of each format, blended by its alpha over a blue clear: formats without alpha are opaque
// whatever their unused bits hold.
TEST_F(SamplingTest, SixteenBitAndAlphaLessFormatsGiveTheirColourAndAlpha) {
    struct Case {
        const char* name;
        Format format;
        uint32_t texel;  // a word for the 16-bit formats
        Color expected;
    };
    const Case cases[] = {
        {"R5G6B5: red full, green half, opaque", Format::R5G6B5, (31u << 11) | (32u << 5), 0xFFFF8200},
        {"X1R5G5B5: the unused bit is not alpha", Format::X1R5G5B5, (31u << 5) | 16u, 0xFF00FF84},
        {"A1R5G5B5 with its alpha bit set", Format::A1R5G5B5, 0x8000u | (31u << 10), 0xFFFF0000},
        {"A1R5G5B5 without it is transparent", Format::A1R5G5B5, 31u << 10, 0xFF0000FF},
        {"A4R4G4B4: alpha 8 of 15", Format::A4R4G4B4, 0x8F00u, 0xFF880077},
        {"X8R8G8B8: the unused byte is not alpha", Format::X8R8G8B8, 0x00402010u, 0xFF402010},
        {"A8R8G8B8: alpha half", Format::A8R8G8B8, 0x80FF0000u, 0xFF80007F},
        {"A8: black with its alpha, as A8R8G8B8 with colour 0", Format::A8, 0xC0u, 0xFF00003F},
    };
    dev().SetRenderState(RenderState::AlphaBlendEnable, 1u);
    dev().SetRenderState(RenderState::SrcBlend, BlendFactor::SrcAlpha);
    dev().SetRenderState(RenderState::DestBlend, BlendFactor::InvSrcAlpha);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(Device::IsTextureFormatSupported(c.format));
        dev().Clear(clear::Target, 0xFF0000FF, 1.0f, 0);
        const bool wide = c.format == Format::A8R8G8B8 || c.format == Format::X8R8G8B8;
        auto texture = wide                       ? Row<uint32_t>(c.format, {c.texel})
                       : c.format == Format::A8 ? Row<uint8_t>(c.format, {uint8_t(c.texel)})
                                                : Row<uint16_t>(c.format, {uint16_t(c.texel)});
        DrawTextured(texture.get(), 1.0f);
        EXPECT_LE(ChannelDistance(dev().ReadPixel(32, 24), c.expected), 2)
            << std::hex << dev().ReadPixel(32, 24) << " want " << c.expected;
    }
}

TEST_F(SamplingTest, EachShadingPathIsCompiledOnceAndKept) {
    auto texture = Row<uint32_t>(Format::A8R8G8B8, {0xFFFF0000});
    DrawTextured(texture.get(), 1.0f);
    const uint64_t compiled = dev().ShaderCompileCount();
    for (int frame = 0; frame < 3; ++frame) DrawTextured(texture.get(), 1.0f);
    EXPECT_EQ(dev().ShaderCompileCount(), compiled) << "the same states reuse their program";

    // A value (the reference of the alpha test) is a uniform; a test function is a path.
    dev().SetRenderState(RenderState::AlphaTestEnable, 1u);
    dev().SetRenderState(RenderState::AlphaFunc, CompareFunc::GreaterEqual);
    dev().SetRenderState(RenderState::AlphaRef, 8u);
    DrawTextured(texture.get(), 1.0f);
    EXPECT_EQ(dev().ShaderCompileCount(), compiled + 1);
    dev().SetRenderState(RenderState::AlphaRef, 200u);
    DrawTextured(texture.get(), 1.0f);
    EXPECT_EQ(dev().ShaderCompileCount(), compiled + 1);
    EXPECT_EQ(dev().ReadPixel(32, 24), 0xFFFF0000u);
    // The reference reached the program: an alpha of 255 fails a less-than test whatever the reference.
    dev().Clear(clear::Target, 0xFF0000FF, 1.0f, 0);
    dev().SetRenderState(RenderState::AlphaFunc, CompareFunc::Less);
    DrawTextured(texture.get(), 1.0f);
    EXPECT_EQ(dev().ReadPixel(32, 24), 0xFF0000FFu);

    // Going back to earlier states finds their programs kept.
    dev().SetRenderState(RenderState::AlphaTestEnable, 0u);
    DrawTextured(texture.get(), 1.0f);
    EXPECT_EQ(dev().ShaderCompileCount(), compiled + 2);
}

TEST_F(SamplingTest, TheCacheKeepsABoundedNumberOfProgramsAndRebuildsEvictedOnes) {
    auto texture = Row<uint32_t>(Format::A8R8G8B8, {0xFF00FF00});
    dev().SetRenderState(RenderState::AlphaTestEnable, 1u);
    // Many distinct paths: stage 1's colour operation and arguments over the texture.
    int paths = 0;
    for (uint32_t op = uint32_t(StageOp::SelectArg1); op <= uint32_t(StageOp::AddSmooth); ++op)
        for (uint32_t func = uint32_t(CompareFunc::Less); func <= uint32_t(CompareFunc::GreaterEqual); ++func) {
            dev().SetTextureStageState(1, StageState::ColorOp, op);
            dev().SetRenderState(RenderState::AlphaFunc, func);
            DrawTextured(texture.get(), 1.0f);
            ++paths;
        }
    ASSERT_GT(size_t(paths), ShaderCache::kCapacity);
    EXPECT_EQ(dev().ShaderProgramCount(), ShaderCache::kCapacity);
    // The first paths went first; drawing one again compiles it again and draws right: stage 1 selects
    // its texture, which is unbound and so white, and alpha 255 passes less-or-equal 255.
    dev().Clear(clear::Target, 0, 1.0f, 0);
    dev().SetTextureStageState(1, StageState::ColorOp, StageOp::SelectArg1);
    dev().SetRenderState(RenderState::AlphaFunc, CompareFunc::LessEqual);
    dev().SetRenderState(RenderState::AlphaRef, 255u);
    const uint64_t before = dev().ShaderCompileCount();
    DrawTextured(texture.get(), 1.0f);
    EXPECT_EQ(dev().ShaderCompileCount(), before + 1);
    EXPECT_EQ(dev().ShaderProgramCount(), ShaderCache::kCapacity);
    EXPECT_EQ(dev().ReadPixel(32, 24), 0xFFFFFFFFu);
}

// Every operation, every argument form and every mix of lights makes shaders the driver accepts: a draw
// whose program could not be built is refused.
// A modulate by a white texture factor and a later stage that passes the colour on are left out of the
// program; what they draw must not change. The reference draws the same products with the factor's
// complement of black, which is the same 1.0 in a form the program keeps.
TEST_F(SamplingTest, WhiteFactorModulatesAndPassThroughStagesDrawTheirOldPixels) {
    auto texture = Row<uint32_t>(Format::A8R8G8B8, {0x80FF4020, 0x00000000, 0xFF10E0F0, 0x40808080});
    dev().SetTextureStageState(0, StageState::MagFilter, TextureFilter::Linear);
    struct Op {
        StageOp op;
        uint32_t a1, a2;
    };
    struct Stage {
        Op color, alpha;
    };
    struct Case {
        const char* name;
        Stage s0, s1;
    };
    constexpr uint32_t F = stage_arg::Factor, C = stage_arg::Current, T = stage_arg::Texture, D = stage_arg::Diffuse;
    const Op kPass{StageOp::SelectArg1, C, 0};
    const Case cases[] = {
        {"the sky: texture over diffuse by its alpha, then current x factor",
         {{StageOp::BlendTextureAlpha, T, D}, {StageOp::SelectArg1, T, 0}},
         {{StageOp::Modulate, C, F}, {StageOp::Modulate, C, F}}},
        {"factor first", {{StageOp::Modulate, F, T}, {StageOp::Modulate, F, D}}, {kPass, kPass}},
        {"alpha alone", {{StageOp::SelectArg1, T, 0}, {StageOp::Modulate, D, F}}, {kPass, kPass}},
        {"a pass-through after a sum that leaves the range",
         {{StageOp::Add, T, D}, {StageOp::Add, T, D}}, {kPass, kPass}},
        {"a pass-through by the second argument",
         {{StageOp::Subtract, D, T}, {StageOp::Modulate, T, D}},
         {{StageOp::SelectArg2, T, C}, {StageOp::SelectArg2, D, C}}},
    };
    const float w = kWidth, h = kHeight;
    const TexturedVertex v[4] = {{0, h, 0, 1, 0xFF2040C0, 0, 1}, {0, 0, 0, 1, 0xC02040C0, 0, 0},
                                 {w, h, 0, 1, 0x90E0B030, 1, 1}, {w, 0, 0, 1, 0xFFE0B030, 1, 0}};
    auto setOp = [&](int stage, StageState op, StageState a1, StageState a2, Op o, bool reference) {
        // The reference spells a factor argument as the complement of a black factor, and a second stage
        // that selects the current colour as its product with that 1.0.
        const bool selectsCurrent =
            (o.op == StageOp::SelectArg1 && o.a1 == C) || (o.op == StageOp::SelectArg2 && o.a2 == C);
        if (reference && stage == 1 && selectsCurrent) o = {StageOp::Modulate, C, F};
        const auto arg = [&](uint32_t a) { return reference && a == F ? F | stage_arg::Complement : a; };
        dev().SetTextureStageState(stage, op, o.op);
        dev().SetTextureStageState(stage, a1, arg(o.a1));
        dev().SetTextureStageState(stage, a2, arg(o.a2));
    };
    auto draw = [&](const Case& c, bool reference) {
        const Stage* stages[2] = {&c.s0, &c.s1};
        for (int s = 0; s < 2; ++s) {
            setOp(s, StageState::ColorOp, StageState::ColorArg1, StageState::ColorArg2, stages[s]->color, reference);
            setOp(s, StageState::AlphaOp, StageState::AlphaArg1, StageState::AlphaArg2, stages[s]->alpha, reference);
        }
        dev().SetRenderState(RenderState::TextureFactor, reference ? 0x00000000u : 0xFFFFFFFFu);
        // The alpha shows in the pixels through the blend over a coloured target.
        dev().Clear(clear::Target, 0xFF3366CC, 1.0f, 0);
        dev().SetTexture(0, texture.get());
        dev().SetVertexFormat(vertex_format::PositionRhw | vertex_format::Diffuse | vertex_format::Tex1);
        EXPECT_TRUE(dev().DrawPrimitiveUP(PrimitiveType::TriangleStrip, 2, v, sizeof(TexturedVertex)));
        std::vector<Color> pixels;
        for (int y = 0; y < kHeight; y += 5)
            for (int x = 0; x < kWidth; ++x) pixels.push_back(dev().ReadPixel(x, y));
        return pixels;
    };
    dev().SetRenderState(RenderState::AlphaBlendEnable, 1u);
    dev().SetRenderState(RenderState::SrcBlend, BlendFactor::SrcAlpha);
    dev().SetRenderState(RenderState::DestBlend, BlendFactor::InvSrcAlpha);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<Color> reference = draw(c, true);
        const std::vector<Color> drawn = draw(c, false);
        ASSERT_EQ(drawn.size(), reference.size());
        for (size_t i = 0; i < drawn.size(); ++i)
            ASSERT_EQ(drawn[i], reference[i]) << "pixel " << i % kWidth << ", row " << 5 * (i / kWidth);
    }

    // The sky's second stage draws with the program of its first stage alone; a factor that is not white
    // still modulates.
    const Case& sky = cases[0];
    const Case skyAlone{"", sky.s0, {kPass, kPass}};
    draw(skyAlone, false);
    const uint64_t compiled = dev().ShaderCompileCount();
    const std::vector<Color> white = draw(sky, false);
    EXPECT_EQ(dev().ShaderCompileCount(), compiled);
    dev().SetTextureStageState(1, StageState::ColorOp, StageOp::Modulate);
    dev().SetTextureStageState(1, StageState::ColorArg1, stage_arg::Current);
    dev().SetTextureStageState(1, StageState::ColorArg2, stage_arg::Factor);
    dev().SetTextureStageState(1, StageState::AlphaOp, StageOp::SelectArg1);
    dev().SetTextureStageState(1, StageState::AlphaArg1, stage_arg::Current);
    dev().SetRenderState(RenderState::TextureFactor, 0xFF000000u);
    dev().SetRenderState(RenderState::AlphaBlendEnable, 0u);
    dev().Clear(clear::Target, 0xFF3366CC, 1.0f, 0);
    dev().SetTexture(0, texture.get());
    ASSERT_TRUE(dev().DrawPrimitiveUP(PrimitiveType::TriangleStrip, 2, v, sizeof(TexturedVertex)));
    for (int x = 0; x < kWidth; x += 9) {
        EXPECT_NE(white[size_t(x)] & 0xFFFFFF, 0u) << x;
        EXPECT_EQ(dev().ReadPixel(x, 0) & 0xFFFFFF, 0u) << x;
    }
    dev().SetTexture(0, nullptr);
}

TEST_F(SamplingTest, EveryStageOperationArgumentAndLightMixCompiles) {
    auto texture = Row<uint32_t>(Format::A8R8G8B8, {0xFF808080});
    dev().SetTexture(1, texture.get());
    std::vector<uint32_t> forms;
    for (uint32_t source = 0; source <= 5; ++source)
        for (uint32_t modifier : {0u, stage_arg::Complement, stage_arg::AlphaReplicate,
                                  stage_arg::Complement | stage_arg::AlphaReplicate})
            forms.push_back(source | modifier);
    auto stage = [&](int s, uint32_t op, uint32_t a1, uint32_t a2) {
        dev().SetTextureStageState(s, StageState::ColorOp, op);
        dev().SetTextureStageState(s, StageState::ColorArg1, a1);
        dev().SetTextureStageState(s, StageState::ColorArg2, a2);
        dev().SetTextureStageState(s, StageState::AlphaOp, op);
        dev().SetTextureStageState(s, StageState::AlphaArg1, a2);
        dev().SetTextureStageState(s, StageState::AlphaArg2, a1);
    };
    dev().SetRenderState(RenderState::SpecularEnable, 1u);
    for (uint32_t op = ToValue(StageOp::SelectArg1); op <= ToValue(StageOp::DotProduct3) + 1; ++op) {
        SCOPED_TRACE(op);
        stage(0, op, stage_arg::Texture, stage_arg::Diffuse);
        stage(1, op, stage_arg::Current, stage_arg::Specular | stage_arg::Complement);
        DrawTextured(texture.get(), 1.0f, false);
    }
    for (size_t i = 0; i < forms.size(); ++i) {
        SCOPED_TRACE(forms[i]);
        stage(0, ToValue(StageOp::Modulate), forms[i], forms[(i + 7) % forms.size()]);
        stage(1, ToValue(StageOp::BlendCurrentAlpha), forms[(i + 3) % forms.size()], forms[i]);
        DrawTextured(texture.get(), 1.0f, false);
    }
    dev().SetTexture(1, nullptr);

    // Lit, with one to eight lights of mixed kinds and every material source.
    const LightType kinds[3] = {LightType::Point, LightType::Spot, LightType::Directional};
    dev().SetRenderState(RenderState::NormalizeNormals, 1u);
    dev().SetRenderState(RenderState::AmbientMaterialSource, MaterialSource::Color2);
    dev().SetRenderState(RenderState::EmissiveMaterialSource, MaterialSource::Color1);
    struct Vertex {
        float x, y, z, nx, ny, nz;
        Color diffuse, specular;
    };
    const Vertex v[3] = {{-1, -1, 0.5f, 0, 0, -1, 0xFFFFFFFF, 0xFF000000},
                         {-1, 1, 0.5f, 0, 0, -1, 0xFFFFFFFF, 0xFF000000},
                         {1, -1, 0.5f, 0, 0, -1, 0xFFFFFFFF, 0xFF000000}};
    dev().SetVertexFormat(vertex_format::Position | vertex_format::Normal | vertex_format::Diffuse |
                          vertex_format::Specular);
    stage(0, ToValue(StageOp::Modulate), stage_arg::Diffuse, stage_arg::Specular);
    stage(1, ToValue(StageOp::Disable), 0, 0);
    for (int count = 1; count <= 8; ++count) {
        SCOPED_TRACE(count);
        Light light = PointLight(kEqualLight);
        light.type = kinds[count % 3];
        ASSERT_TRUE(dev().SetLight(count - 1, light));
        ASSERT_TRUE(dev().LightEnable(count - 1, true));
        dev().SetRenderState(RenderState::LocalViewer, uint32_t(count % 2));
        EXPECT_TRUE(dev().DrawPrimitiveUP(PrimitiveType::TriangleList, 1, v, sizeof(Vertex)));
    }
}

}  // namespace
}  // namespace gfx
