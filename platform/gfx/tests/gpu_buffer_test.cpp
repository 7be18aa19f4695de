/*
 * Checks vertex buffers by filling them with coloured rectangles, drawing them on a headless
 * device and reading pixels back. The fixture opens a fresh 32x24 device for each test and sets
 * states under which a covered pixel shows its vertex colour exactly. The left rectangle covers
 * pixel (4, 4) and the right one (14, 4), so each of the two pixels tells which part of a buffer
 * reached the draw. Some buffers give up their memory copy first; others must keep it, and a
 * dynamic one draws through a ring whose size is followed from draw to draw.
 */
#include "platform/gfx/gpu_buffer.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "platform/gfx/device.h"
#include "platform/gfx/headless_device.h"
#include "platform/gfx/tests/rhw_vertex.h"

namespace gfx {
namespace {

// Writes six vertices, so v needs room for that many. The two triangles share the diagonal from
// (x0, y0) to (x1, y1).
void Rect(RhwVertex* v, float x0, float y0, float x1, float y1, Color c) {
    const RhwVertex corners[6] = {{x0, y1, 0, 1, c, 0, 0}, {x0, y0, 0, 1, c, 0, 0}, {x1, y1, 0, 1, c, 0, 0},
                                  {x1, y0, 0, 1, c, 0, 0}, {x1, y1, 0, 1, c, 0, 0}, {x0, y0, 0, 1, c, 0, 0}};
    std::memcpy(v, corners, sizeof corners);
}

class ReleasedCopyTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        ASSERT_TRUE(gfx_.Open(32, 24, &error)) << error;
        Device& d = *gfx_.device;
        d.Clear(clear::Target | clear::ZBuffer, 0, 1.0f, 0);
        // Every rectangle lies at z 0; with the depth test off, none can be rejected by what an
        // earlier draw left, so Draw clears the colour alone.
        d.SetRenderState(RenderState::ZEnable, 0u);
        // Passing the diffuse colour through unmodified is what lets the tests compare pixels for
        // equality instead of within a tolerance.
        d.SetTextureStageState(0, StageState::ColorOp, StageOp::SelectArg1);
        d.SetTextureStageState(0, StageState::ColorArg1, stage_arg::Diffuse);
        d.SetVertexFormat(kRhwFormat);
    }
    // Two rectangles, red at the left and blue at the right, in a static buffer without its memory copy.
    std::unique_ptr<VertexBuffer> TwoRects() {
        auto vb = gfx_.device->CreateVertexBuffer(12 * sizeof(RhwVertex), usage::WriteOnly, kRhwFormat, Pool::Managed);
        void* p = nullptr;
        // Any failure here comes back as nullptr, which callers must check before they dereference
        // the result.
        if (!vb || !vb->Lock(0, 0, &p)) return nullptr;
        Rect(static_cast<RhwVertex*>(p), 2, 2, 8, 8, 0xFFFF0000);
        Rect(static_cast<RhwVertex*>(p) + 6, 12, 2, 18, 8, 0xFF0000FF);
        // Unlock has to come first, because ReleaseMemoryCopy refuses a buffer that is still
        // locked.
        if (!vb->Unlock() || !vb->ReleaseMemoryCopy()) return nullptr;
        return vb;
    }
    // Expects twelve vertices in the buffer: four triangles, two for each rectangle. A failed
    // assertion leaves only this helper, and the calling test goes on to its pixel checks.
    void Draw(VertexBuffer& vb) {
        gfx_.device->Clear(clear::Target, 0, 1.0f, 0);
        gfx_.device->SetStreamSource(&vb, sizeof(RhwVertex));
        ASSERT_TRUE(gfx_.device->DrawPrimitive(PrimitiveType::TriangleList, 0, 4));
    }
    HeadlessDevice gfx_;
};

TEST_F(ReleasedCopyTest, DrawsWhatGlHoldsWithoutAMemoryCopy) {
    auto vb = TwoRects();
    ASSERT_TRUE(vb);
    EXPECT_EQ(vb->Contents(), nullptr);
    EXPECT_EQ(vb->SizeInBytes(), 12 * sizeof(RhwVertex)) << "draws still check their range against it";
    Draw(*vb);
    EXPECT_EQ(gfx_.device->ReadPixel(4, 4), 0xFFFF0000u);
    EXPECT_EQ(gfx_.device->ReadPixel(14, 4), 0xFF0000FFu);
    gfx_.device->SetStreamSource(vb.get(), sizeof(RhwVertex));
    // Starting at vertex 1, four triangles need vertices 1 to 12, but the buffer ends at vertex
    // 11, so the draw must be refused although there is no memory copy to measure.
    EXPECT_FALSE(gfx_.device->DrawPrimitive(PrimitiveType::TriangleList, 1, 4)) << "past the end";
}

TEST_F(ReleasedCopyTest, LaterLocksReadBackTheirRangeAndRewriteOnlyIt) {
    const struct {
        const char* what;
        uint32_t flags;
    } cases[] = {{"plain lock", 0}, {"discarding lock", lock::Discard}};
    // Each case builds its own buffer, so the second does not start from the green rectangle the
    // first one wrote.
    for (const auto& c : cases) {
        auto vb = TwoRects();
        ASSERT_TRUE(vb) << c.what;
        void* p = nullptr;
        ASSERT_TRUE(vb->Lock(6 * sizeof(RhwVertex), 6 * sizeof(RhwVertex), &p, c.flags)) << c.what;
        // A discarding lock gives up the old contents, so only the plain lock's bytes are
        // compared. They are copied out before Rect overwrites them.
        if (!(c.flags & lock::Discard)) {
            RhwVertex held[6];
            std::memcpy(held, p, sizeof held);
            EXPECT_EQ(held[0].x, 12.0f) << c.what << ": the lock hands out the bytes GL holds";
            EXPECT_EQ(held[0].color, 0xFF0000FFu) << c.what;
        }
        Rect(static_cast<RhwVertex*>(p), 12, 2, 18, 8, 0xFF00FF00);
        ASSERT_TRUE(vb->Unlock()) << c.what;
        EXPECT_EQ(vb->Contents(), nullptr) << c.what << ": the range is let go again";
        Draw(*vb);
        EXPECT_EQ(gfx_.device->ReadPixel(4, 4), 0xFFFF0000u) << c.what << ": the part outside the lock";
        EXPECT_EQ(gfx_.device->ReadPixel(14, 4), 0xFF00FF00u) << c.what << ": the rewritten part";
    }
}

// Release is refused for two separate reasons: the first buffer is dynamic, the second has a lock
// open. In both cases the refusal must leave Contents usable.
TEST_F(ReleasedCopyTest, DynamicAndLockedBuffersKeepTheirCopy) {
    auto dynamic = gfx_.device->CreateVertexBuffer(6 * sizeof(RhwVertex), usage::Dynamic | usage::WriteOnly,
                                                   kRhwFormat, Pool::Default);
    ASSERT_TRUE(dynamic);
    EXPECT_FALSE(dynamic->ReleaseMemoryCopy());
    EXPECT_NE(dynamic->Contents(), nullptr);
    auto locked = gfx_.device->CreateVertexBuffer(6 * sizeof(RhwVertex), usage::WriteOnly, kRhwFormat, Pool::Managed);
    ASSERT_TRUE(locked);
    void* p = nullptr;
    ASSERT_TRUE(locked->Lock(0, 0, &p));
    // The pointer from Lock is still in use here, and the refusal must not disturb the Unlock that
    // follows.
    EXPECT_FALSE(locked->ReleaseMemoryCopy());
    EXPECT_TRUE(locked->Unlock());
    EXPECT_NE(locked->Contents(), nullptr);
}

// A dynamic buffer's ring is given by the draws: none before one, a small one for a few quads, more when
// they read more, and every draw shows the bytes its locks left, also when the grown ring wraps.
TEST_F(ReleasedCopyTest, ADynamicRingIsSizedByWhatIsDrawnAndGrowsWithIt) {
    // The buffer holds twice as many quads as the largest draw reads, which keeps a ring sized by
    // draws distinguishable from one sized by the buffer.
    constexpr uint32_t kQuads = 4000, kDrawn = 2000, kQuadBytes = 6 * sizeof(RhwVertex);
    auto vb = gfx_.device->CreateVertexBuffer(kQuads * kQuadBytes, usage::Dynamic | usage::WriteOnly, kRhwFormat,
                                              Pool::Default);
    ASSERT_TRUE(vb);
    void* p = nullptr;
    ASSERT_TRUE(vb->Lock(0, kQuadBytes, &p, lock::Discard));
    Rect(static_cast<RhwVertex*>(p), 2, 2, 8, 8, 0xFFFF0000);
    ASSERT_TRUE(vb->Unlock());
    EXPECT_EQ(vb->RingSizeInBytes(), 0u) << "nothing drawn yet";
    gfx_.device->SetStreamSource(vb.get(), sizeof(RhwVertex));
    ASSERT_TRUE(gfx_.device->DrawPrimitive(PrimitiveType::TriangleList, 0, 2));
    EXPECT_EQ(gfx_.device->ReadPixel(4, 4), 0xFFFF0000u);
    const uint32_t small = vb->RingSizeInBytes();
    EXPECT_GE(small, kQuadBytes);
    EXPECT_LT(small, kQuads * kQuadBytes) << "a ring for the quad drawn, not for the whole buffer";

    // Quad kDrawn - 1, drawn with every one before it: the ring grows to hold them.
    ASSERT_TRUE(vb->Lock((kDrawn - 1) * kQuadBytes, kQuadBytes, &p, lock::NoOverwrite));
    Rect(static_cast<RhwVertex*>(p), 12, 2, 18, 8, 0xFF0000FF);
    ASSERT_TRUE(vb->Unlock());
    gfx_.device->Clear(clear::Target, 0, 1.0f, 0);
    ASSERT_TRUE(gfx_.device->DrawPrimitive(PrimitiveType::TriangleList, 0, 2 * kDrawn));
    // The first quad was written under an earlier lock and not touched since, so red here shows
    // that growing the ring carried over the older bytes too.
    EXPECT_EQ(gfx_.device->ReadPixel(4, 4), 0xFFFF0000u);
    EXPECT_EQ(gfx_.device->ReadPixel(14, 4), 0xFF0000FFu);
    const uint32_t grown = vb->RingSizeInBytes();
    EXPECT_GE(grown, kDrawn * kQuadBytes);

    // Frames that rewrite both quads through a discarding lock of everything drawn wrap the grown ring
    // several times; each shows its own colours.
    const uint32_t frames = 3 * grown / (kDrawn * kQuadBytes) + 2;
    // Each frame streams kDrawn quads. If the grown ring held exactly that many, the count would
    // be 3 + 2 = 5 frames; at twice the size it would be 6 + 2 = 8. Either way more than three
    // rings' worth is written.
    for (uint32_t frame = 0; frame < frames; ++frame) {
        // The left colour changes on every frame and the right one on a cycle of three, so a draw
        // that read the previous frame's bytes would fail at the left pixel.
        const Color left = frame % 2 ? 0xFF00FF00u : 0xFFFFFF00u, right = frame % 3 ? 0xFFFF00FFu : 0xFF00FFFFu;
        ASSERT_TRUE(vb->Lock(0, kDrawn * kQuadBytes, &p, lock::Discard));
        Rect(static_cast<RhwVertex*>(p), 2, 2, 8, 8, left);
        Rect(static_cast<RhwVertex*>(p) + 6 * (kDrawn - 1), 12, 2, 18, 8, right);
        ASSERT_TRUE(vb->Unlock());
        gfx_.device->Clear(clear::Target, 0, 1.0f, 0);
        ASSERT_TRUE(gfx_.device->DrawPrimitive(PrimitiveType::TriangleList, 0, 2 * kDrawn));
        ASSERT_EQ(gfx_.device->ReadPixel(4, 4), left) << "frame " << frame;
        ASSERT_EQ(gfx_.device->ReadPixel(14, 4), right) << "frame " << frame;
    }
    EXPECT_EQ(vb->RingSizeInBytes(), grown) << "a ring never shrinks";
    // The buffer is destroyed when the test body ends, before the fixture's device, so it is
    // unbound while it still exists.
    gfx_.device->SetStreamSource(nullptr, 0);
}

}  // namespace
}  // namespace gfx
