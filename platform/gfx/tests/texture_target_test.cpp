// Drawing into a texture: blended layers drawn into a cleared texture and laid over the frame in one
// blend look as the layers drawn on the frame; the frame and its viewport are left as they were.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "platform/gfx/device.h"
#include "platform/gfx/headless_device.h"
#include "platform/gfx/tests/rhw_vertex.h"

namespace gfx {
namespace {

constexpr int kWidth = 32, kHeight = 24;


class TextureTargetTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        ASSERT_TRUE(gfx_.Open(kWidth, kHeight, &error)) << error;
        Device& d = dev();
        d.SetRenderState(RenderState::ZEnable, 0u);
        d.SetRenderState(RenderState::Lighting, 0u);
        d.SetRenderState(RenderState::AlphaBlendEnable, 1u);
        d.SetRenderState(RenderState::SrcBlend, BlendFactor::SrcAlpha);
        d.SetRenderState(RenderState::DestBlend, BlendFactor::InvSrcAlpha);
        d.SetTextureStageState(0, StageState::MinFilter, TextureFilter::Point);
        d.SetTextureStageState(0, StageState::MagFilter, TextureFilter::Point);
        d.SetVertexFormat(kRhwFormat);
    }
    Device& dev() { return *gfx_.device; }
    std::unique_ptr<Texture> NewTexture(Format format = Format::A8R8G8B8, uint32_t w = kWidth, uint32_t h = kHeight) {
        return dev().CreateTexture(w, h, 1, format, Pool::Managed);
    }
    void Rect(float x0, float y0, float x1, float y1, Color c, float u0 = 0, float v0 = 0, float u1 = 0,
              float v1 = 0) {
        const RhwVertex v[6] = {{x0, y1, 0, 1, c, u0, v1}, {x0, y0, 0, 1, c, u0, v0}, {x1, y1, 0, 1, c, u1, v1},
                                {x1, y0, 0, 1, c, u1, v0}, {x1, y1, 0, 1, c, u1, v1}, {x0, y0, 0, 1, c, u0, v0}};
        ASSERT_TRUE(dev().DrawPrimitiveUP(PrimitiveType::TriangleList, 2, v, sizeof(RhwVertex)));
    }
    // Two overlapping translucent rectangles, the colour from the vertices.
    void Layers() {
        dev().SetTextureStageState(0, StageState::ColorOp, StageOp::SelectArg1);
        dev().SetTextureStageState(0, StageState::ColorArg1, stage_arg::Diffuse);
        dev().SetTextureStageState(0, StageState::AlphaOp, StageOp::SelectArg1);
        dev().SetTextureStageState(0, StageState::AlphaArg1, stage_arg::Diffuse);
        dev().SetTexture(0, nullptr);
        Rect(2, 3, 20, 15, 0x80FF0000);
        Rect(8, 6, 28, 20, 0xC000FF40);
        Rect(1, 1, 5, 4, 0xFF0000FF);  // opaque, at the top left
    }
    std::vector<Color> Read() {
        std::vector<Color> frame;
        EXPECT_TRUE(dev().ReadFrame(&frame));
        return frame;
    }
    HeadlessDevice gfx_;
};

TEST_F(TextureTargetTest, LayersDrawnIntoATextureAndLaidOverOnceLookAsLayersDrawnOnTheFrame) {
    const Color background = 0xFF336699;
    dev().Clear(clear::Target, background, 1.0f, 0);
    Layers();
    const std::vector<Color> direct = Read();

    std::unique_ptr<Texture> drawn = NewTexture(), shown = NewTexture();
    ASSERT_TRUE(drawn && shown);
    const Viewport frameViewport = dev().GetViewport();
    ASSERT_TRUE(dev().BeginDrawIntoTexture(drawn.get()));
    EXPECT_TRUE(dev().DrawsIntoTexture());
    dev().Clear(clear::Target, 0, 1.0f, 0);
    Layers();
    ASSERT_TRUE(dev().CopyTargetRect({0, 0, kWidth, kHeight}, shown.get(), 0, 0));
    dev().EndDrawIntoTexture();
    EXPECT_FALSE(dev().DrawsIntoTexture());
    EXPECT_EQ(dev().GetViewport().width, frameViewport.width);
    EXPECT_EQ(dev().GetViewport().height, frameViewport.height);
    // The frame was not touched while the texture was drawn into.
    EXPECT_EQ(Read(), direct);

    dev().Clear(clear::Target, background, 1.0f, 0);
    dev().SetRenderState(RenderState::SrcBlend, BlendFactor::One);
    dev().SetTextureStageState(0, StageState::ColorOp, StageOp::SelectArg1);
    dev().SetTextureStageState(0, StageState::ColorArg1, stage_arg::Texture);
    dev().SetTextureStageState(0, StageState::AlphaOp, StageOp::SelectArg1);
    dev().SetTextureStageState(0, StageState::AlphaArg1, stage_arg::Texture);
    dev().SetTexture(0, shown.get());
    // Pixel edges half a pixel from the centres; rows drawn into a texture run bottom-up in its texels.
    Rect(-kColumnShift, -kRowShift, kWidth - kColumnShift, kHeight - kRowShift, 0xFFFFFFFF, 0, 1, 1, 0);
    const std::vector<Color> laid = Read();
    int most = 0;
    for (size_t i = 0; i < direct.size(); ++i) {
        for (int shift : {0, 8, 16}) {
            most = std::max(most, std::abs(int((direct[i] >> shift) & 0xFF) - int((laid[i] >> shift) & 0xFF)));
        }
    }
    EXPECT_LE(most, 2);
    EXPECT_EQ(laid[size_t(2 * kWidth + 2)] & 0xFFFFFF, 0x0000FFu) << "the opaque rectangle stays at the top left";
    EXPECT_EQ(laid[size_t(22 * kWidth + 30)], background);
}

TEST_F(TextureTargetTest, WhatCannotBeDrawnIntoOrCopiedIsRefused) {
    std::unique_ptr<Texture> target = NewTexture(), other = NewTexture();
    std::unique_ptr<Texture> opaque = NewTexture(Format::X8R8G8B8), small = NewTexture(Format::A8R8G8B8, 16, 16);
    EXPECT_FALSE(dev().BeginDrawIntoTexture(nullptr));
    EXPECT_FALSE(dev().BeginDrawIntoTexture(opaque.get()));
    EXPECT_FALSE(dev().CopyTargetRect({0, 0, 4, 4}, other.get(), 0, 0)) << "not drawing into a texture";
    ASSERT_TRUE(dev().BeginDrawIntoTexture(target.get()));
    EXPECT_FALSE(dev().BeginDrawIntoTexture(other.get())) << "already drawing into one";
    const struct {
        Device::TexelRect from;
        Texture* to;
        uint32_t x, y;
    } copies[] = {
        {{0, 0, 4, 4}, target.get(), 0, 0},  // onto itself
        {{30, 0, 4, 4}, other.get(), 0, 0},  // from past the right edge
        {{0, 22, 4, 4}, other.get(), 0, 0},  // from past the bottom
        {{0, 0, 0, 4}, other.get(), 0, 0},   // empty
        {{0, 0, 4, 4}, small.get(), 14, 0},  // to past the edge of a smaller texture
        {{0, 0, 4, 4}, other.get(), 0, 21},  // to past the bottom
        {{0, 0, 4, 4}, nullptr, 0, 0},
    };
    for (const auto& c : copies) EXPECT_FALSE(dev().CopyTargetRect(c.from, c.to, c.x, c.y)) << c.from.x << "," << c.x;
    EXPECT_TRUE(dev().CopyTargetRect({28, 20, 4, 4}, other.get(), 0, 0));
    EXPECT_TRUE(dev().CopyTargetRect({0, 0, 4, 4}, small.get(), 12, 12));
    // Presenting ends it: the next frame is drawn on the frame again.
    ASSERT_TRUE(dev().Present());
    EXPECT_FALSE(dev().DrawsIntoTexture());
    dev().Clear(clear::Target, 0xFF00FF00, 1.0f, 0);
    EXPECT_EQ(dev().ReadPixel(3, 3), 0xFF00FF00u);
    // A texture destroyed while drawn into ends it too.
    ASSERT_TRUE(dev().BeginDrawIntoTexture(other.get()));
    other.reset();
    EXPECT_FALSE(dev().DrawsIntoTexture());
}

}  // namespace
}  // namespace gfx
