/*
 * Drives a Device over a 32x24 headless frame and judges it by what can be observed: pixels read
 * back, return values of refused calls, and the device's counters. The fixture opens a fresh
 * device for each test and clears it, so states set in one test do not reach the next. Drawing
 * tests follow one path: set states and vertex format, fill a buffer or a local array, draw, then
 * read pixels. A second fixture builds on the first for triangles the device holds back and joins
 * into one draw; there a read, a clear or a state change between calls is part of what is tested,
 * so the order of calls matters.
 */
#include "platform/gfx/device.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/gfx/gl_api.h"
#include "platform/gfx/headless_device.h"
#include "platform/gfx/tests/rhw_vertex.h"

namespace gfx {
namespace {


// gtest builds a new fixture object for each test, so gfx_ is opened again each time and buffer
// counts, bindings and render states start over. The tests rely on this when they expect absolute
// values, such as a default-pool count of exactly 1.
class DeviceTest : public ::testing::Test {
protected:
    // The ASSERT stops a test whose device did not open before dev() can dereference a missing
    // one. The clear colour is 0, yet later tests expect untouched pixels to read as 0xFF000000,
    // so the frame reads back as opaque whatever alpha it was cleared with.
    void SetUp() override {
        std::string error;
        ASSERT_TRUE(gfx_.Open(32, 24, &error)) << error;
        dev().Clear(clear::Target | clear::ZBuffer, 0, 1.0f, 0);
    }
    // Valid only while gfx_.device is set; a test that resets the device must not call this
    // afterwards.
    Device& dev() { return *gfx_.device; }
    // Draws the half-open rectangle x0..x1, y0..y1 in screen space. Both triangles are wound the
    // same way (bottom-left, top-left, bottom-right, then top-right, bottom-right, top-left), so
    // culling treats them alike. The vertex format is set here and stays set afterwards. A failed
    // ASSERT returns from this helper only: the test is marked as failed but carries on.
    void DrawRect(float x0, float y0, float x1, float y1, Color c, float z = 0) {
        const RhwVertex v[6] = {{x0, y1, z, 1, c, 0, 1}, {x0, y0, z, 1, c, 0, 0}, {x1, y1, z, 1, c, 1, 1},
                                {x1, y0, z, 1, c, 1, 0}, {x1, y1, z, 1, c, 1, 1}, {x0, y0, z, 1, c, 0, 0}};
        dev().SetVertexFormat(kRhwFormat);
        ASSERT_TRUE(dev().DrawPrimitiveUP(PrimitiveType::TriangleList, 2, v, sizeof(RhwVertex)));
    }
    // Owns the device and its surface as separate members, which lets a test destroy the device
    // and still use the GL context.
    HeadlessDevice gfx_;
};

TEST_F(DeviceTest, VertexSizesOfTheFormatsInUse) {
    // Sizes add up from 12 bytes of position, 12 of normal, 4 of diffuse colour and 8 for one
    // texture coordinate pair: 12 + 12 + 4 + 8 = 36, and 24 without the normal. A format without a
    // position has size 0.
    const struct {
        uint32_t format;
        uint32_t bytes;
    } cases[] = {
        {kRhwFormat, 28},
        {vertex_format::Position | vertex_format::Normal | vertex_format::Diffuse | vertex_format::Tex1, 36},
        {vertex_format::Position | vertex_format::Diffuse | vertex_format::Tex1, 24},
        {vertex_format::Position | vertex_format::Normal | vertex_format::Tex1, 32},
        {vertex_format::Normal, 0},
    };
    for (const auto& c : cases) EXPECT_EQ(VertexSize(c.format), c.bytes) << std::hex << c.format;
}

// The viewport at (4, 2) of 8x6 covers columns 4 to 11 and rows 2 to 7. Index 2 * 32 + 4 is
// therefore its first pixel if row 0 is the top of the screen, and the pixels just above, below
// and to the right must keep the first clear's colour. A frame read bottom-up would put the red
// rows elsewhere.
TEST_F(DeviceTest, ReadFrameRunsTopDownAndClearHonoursTheViewport) {
    dev().Clear(clear::Target, 0xFF102030, 1.0f, 0);
    Viewport vp{4, 2, 8, 6, 0, 1};
    ASSERT_TRUE(dev().SetViewport(vp));
    dev().Clear(clear::Target, 0xFFFF0000, 1.0f, 0);
    std::vector<Color> frame;
    ASSERT_TRUE(dev().ReadFrame(&frame));
    ASSERT_EQ(frame.size(), 32u * 24u);
    EXPECT_EQ(frame[2 * 32 + 4], 0xFFFF0000u);    // top-left of the viewport
    EXPECT_EQ(frame[7 * 32 + 11], 0xFFFF0000u);   // bottom-right
    EXPECT_EQ(frame[1 * 32 + 4], 0xFF102030u);    // the row above it
    EXPECT_EQ(frame[8 * 32 + 11], 0xFF102030u);   // the row below
    EXPECT_EQ(dev().ReadPixel(12, 2), 0xFF102030u);
}

// Refused are a viewport of zero width and one starting at column 40 of a 32-wide frame. The one
// at (30, 20) keeps what lies inside: 32 - 30 = 2 columns and 24 - 20 = 4 rows.
TEST_F(DeviceTest, ViewportIsClippedToTheBackBufferAndEmptyOnesAreRefused) {
    EXPECT_FALSE(dev().SetViewport({0, 0, 0, 10, 0, 1}));
    EXPECT_FALSE(dev().SetViewport({40, 0, 5, 5, 0, 1}));
    ASSERT_TRUE(dev().SetViewport({30, 20, 10, 10, 0, 1}));
    EXPECT_EQ(dev().GetViewport().width, 2u);
    EXPECT_EQ(dev().GetViewport().height, 4u);
}

TEST_F(DeviceTest, BufferLocksAreBoundedAndExclusive) {
    auto vb = dev().CreateVertexBuffer(64, usage::Dynamic | usage::WriteOnly, kRhwFormat, Pool::Default);
    ASSERT_TRUE(vb);
    void* p = nullptr;
    // Bytes 60 to 67 run past the 64 the buffer has, and the refusal must leave the buffer
    // unlocked, or the next lock would fail too.
    EXPECT_FALSE(vb->Lock(60, 8, &p));
    // A size of 0 asks for the whole buffer.
    ASSERT_TRUE(vb->Lock(0, 0, &p, lock::Discard));
    void* q = nullptr;
    EXPECT_FALSE(vb->Lock(0, 4, &q)) << "a second lock while locked";
    EXPECT_TRUE(vb->Unlock());
    EXPECT_FALSE(vb->Unlock());
    // Buffers in Pool::Default are counted while they live; destroying the handle has to take the
    // buffer off the count again.
    EXPECT_EQ(dev().DefaultPoolObjectCount(), 1);
    vb.reset();
    EXPECT_EQ(dev().DefaultPoolObjectCount(), 0);
}

TEST_F(DeviceTest, ADiscardingLockOfPartOfABufferKeepsTheRest) {
    // Two rectangles in one buffer; the second is rewritten through a discarding lock of its own range
    // only. The first must still be drawn from what the buffer held.
    auto vb = dev().CreateVertexBuffer(12 * sizeof(RhwVertex), usage::Dynamic | usage::WriteOnly, kRhwFormat,
                                       Pool::Default);
    ASSERT_TRUE(vb);
    auto rect = [](RhwVertex* v, float x0, float y0, float x1, float y1, Color c) {
        const RhwVertex corners[6] = {{x0, y1, 0, 1, c, 0, 0}, {x0, y0, 0, 1, c, 0, 0}, {x1, y1, 0, 1, c, 0, 0},
                                      {x1, y0, 0, 1, c, 0, 0}, {x1, y1, 0, 1, c, 0, 0}, {x0, y0, 0, 1, c, 0, 0}};
        std::memcpy(v, corners, sizeof corners);
    };
    void* p = nullptr;
    ASSERT_TRUE(vb->Lock(0, 0, &p, lock::Discard));
    rect(static_cast<RhwVertex*>(p), 2, 2, 8, 8, 0xFFFF0000);
    rect(static_cast<RhwVertex*>(p) + 6, 12, 2, 18, 8, 0xFF0000FF);
    ASSERT_TRUE(vb->Unlock());
    // The lock starts at vertex 6, byte 168, and p points at the start of the locked range, not of
    // the buffer. That is why the rectangle is written at p without adding 6 as above.
    ASSERT_TRUE(vb->Lock(6 * sizeof(RhwVertex), 6 * sizeof(RhwVertex), &p, lock::Discard));
    rect(static_cast<RhwVertex*>(p), 12, 2, 18, 8, 0xFF00FF00);
    ASSERT_TRUE(vb->Unlock());

    dev().SetRenderState(RenderState::ZEnable, 0u);
    dev().SetTextureStageState(0, StageState::ColorOp, StageOp::SelectArg1);
    dev().SetTextureStageState(0, StageState::ColorArg1, stage_arg::Diffuse);
    dev().SetVertexFormat(kRhwFormat);
    dev().SetStreamSource(vb.get(), sizeof(RhwVertex));
    // Four triangles span all 12 vertices, so a single draw needs both the range just rewritten
    // and the range the discarding lock did not cover.
    ASSERT_TRUE(dev().DrawPrimitive(PrimitiveType::TriangleList, 0, 4));
    EXPECT_EQ(dev().ReadPixel(4, 4), 0xFFFF0000u) << "the part outside the lock";
    EXPECT_EQ(dev().ReadPixel(14, 4), 0xFF00FF00u) << "the rewritten part";
}

// Many small draws a frame through one dynamic buffer, each locked in a way the drawing code uses: each
// must show its own vertices (never an earlier draw's), and GL must be given only the vertices drawn.
TEST_F(DeviceTest, EverySmallLockedDrawOfAFrameShowsItsOwnVertices) {
    // One quad is 6 vertices of 28 bytes, 168 bytes; the upload check at the end of each case
    // counts in this unit.
    constexpr uint32_t kQuad = 6, kQuadBytes = kQuad * sizeof(RhwVertex);
    enum class Lock { DrawnRange, WholeBuffer, Append, AppendDiscardingWhenFull, InPlace, CallerMemory, Indexed };
    const struct {
        const char* what;
        Lock how;
        // Size of the buffers in quads. It has to hold the highest slot a case uses: 40 for one
        // slot per draw, 7 for slots 0 to 6, and 3 for the indexed case, whose indices lie in the
        // third group of six.
        uint32_t bufferQuads;
    } cases[] = {
        {"a discarding lock of the drawn range, wrapping the ring many times", Lock::DrawnRange, 1},
        {"a discarding lock of a large buffer of which a few vertices are written", Lock::WholeBuffer, 400},
        {"appends without discarding", Lock::Append, 40},
        {"appends, discarding at the start when the buffer is full", Lock::AppendDiscardingWhenFull, 7},
        {"rewrites of the same vertices without discarding", Lock::InPlace, 1},
        {"draws from caller memory", Lock::CallerMemory, 1},
        {"indexed draws from dynamic vertex and index buffers", Lock::Indexed, 3},
    };
    dev().SetRenderState(RenderState::ZEnable, 0u);
    dev().SetRenderState(RenderState::CullMode, CullMode::None);
    dev().SetTextureStageState(0, StageState::ColorOp, StageOp::SelectArg1);
    dev().SetTextureStageState(0, StageState::ColorArg1, stage_arg::Diffuse);
    dev().SetVertexFormat(kRhwFormat);
    // 40 rectangles of 3x3 pixels, one to a 4x4 cell of the 32x24 frame, each in its own colour.
    constexpr uint32_t kDraws = 40;
    // The middle pixel of a 3x3 rectangle: draw 9 has column 1 and row 1, so its rectangle covers
    // pixels 4 to 6 both ways and its centre is (5, 5).
    auto centre = [](uint32_t i) { return std::pair<int, int>(int(i % 8) * 4 + 1, int(i / 8) * 4 + 1); };
    // Each draw gets a colour of its own, so stale vertices show up as a wrong colour. For i up to
    // 39 red runs from 10 to 244 and green from 250 down to 55; neither leaves its byte, so no
    // channel spills into the next. More draws could break that.
    auto colour = [](uint32_t i) { return Color(0xFF000000u | ((i * 6 + 10) << 16) | ((250 - i * 5) << 8) | 0x40u); };
    auto quad = [&](uint32_t i, RhwVertex* v) {
        const float x0 = float(i % 8) * 4, y0 = float(i / 8) * 4, x1 = x0 + 3, y1 = y0 + 3;
        const Color c = colour(i);
        const RhwVertex corners[kQuad] = {{x0, y1, 0, 1, c, 0, 0}, {x0, y0, 0, 1, c, 0, 0}, {x1, y1, 0, 1, c, 0, 0},
                                          {x1, y0, 0, 1, c, 0, 0}, {x1, y1, 0, 1, c, 0, 0}, {x0, y0, 0, 1, c, 0, 0}};
        std::memcpy(v, corners, sizeof corners);
    };
    // Fresh buffers are made for each case, so a lock pattern cannot profit from data an earlier
    // case left behind.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto vb = dev().CreateVertexBuffer(c.bufferQuads * kQuadBytes, usage::Dynamic | usage::WriteOnly, kRhwFormat,
                                           Pool::Default);
        auto ib = dev().CreateIndexBuffer(c.bufferQuads * kQuad * 2, usage::Dynamic | usage::WriteOnly,
                                          IndexFormat::Index16, Pool::Default);
        ASSERT_TRUE(vb && ib);
        // The upload count checked after the loop covers this case alone, which holds only if the
        // counters start from zero with the scene.
        dev().BeginScene();
        for (uint32_t i = 0; i < kDraws; ++i) {
            // The frame is wiped before each draw, so anything seen afterwards comes from that
            // draw, and the previous cell must be black again.
            dev().Clear(clear::Target, 0xFF000000, 1.0f, 0);
            void* p = nullptr;
            bool drawn = false;
            // Which quad of the buffer the draw uses. Plain appends take slot i; with discarding,
            // draw 9 takes slot 2 and draws 0, 7, 14 and so on return to slot 0. The other cases
            // stay at 0.
            const uint32_t slot = c.how == Lock::Append ? i : c.how == Lock::AppendDiscardingWhenFull ? i % 7 : 0;
            switch (c.how) {
                case Lock::DrawnRange:
                case Lock::Append:
                case Lock::AppendDiscardingWhenFull:
                case Lock::InPlace: {
                    // Discard goes with the drawn-range case and with the append case whenever it
                    // returns to slot 0, where earlier draws have already used the bytes. Other
                    // appends promise with NoOverwrite to leave drawn vertices alone, and the
                    // in-place case passes no flag, so the device itself must keep earlier draws
                    // intact.
                    const uint32_t flags = c.how == Lock::DrawnRange || (c.how == Lock::AppendDiscardingWhenFull && slot == 0)
                                               ? lock::Discard
                                               : c.how == Lock::InPlace ? 0u : lock::NoOverwrite;
                    ASSERT_TRUE(vb->Lock(slot * kQuadBytes, kQuadBytes, &p, flags));
                    quad(i, static_cast<RhwVertex*>(p));
                    ASSERT_TRUE(vb->Unlock());
                    dev().SetStreamSource(vb.get(), sizeof(RhwVertex));
                    // The start is counted in vertices, not bytes: slot 2 starts at vertex 12,
                    // byte 336.
                    drawn = dev().DrawPrimitive(PrimitiveType::TriangleList, slot * kQuad, 2);
                    break;
                }
                case Lock::WholeBuffer:
                    // The lock covers 400 quads, 67200 bytes, but 168 are written and drawn. The
                    // upload total expects just those 168 for each draw, so the range locked must
                    // not decide what is sent.
                    ASSERT_TRUE(vb->Lock(0, 0, &p, lock::Discard));
                    quad(i, static_cast<RhwVertex*>(p));
                    ASSERT_TRUE(vb->Unlock());
                    dev().SetStreamSource(vb.get(), sizeof(RhwVertex));
                    drawn = dev().DrawPrimitive(PrimitiveType::TriangleList, 0, 2);
                    break;
                // The array goes out of scope at the end of this case, before the pixel is read,
                // so the draw has to be done with the pointer when it returns.
                case Lock::CallerMemory: {
                    RhwVertex v[kQuad];
                    quad(i, v);
                    drawn = dev().DrawPrimitiveUP(PrimitiveType::TriangleList, 2, v, sizeof(RhwVertex));
                    break;
                }
                case Lock::Indexed: {
                    // The quad's vertices in reverse order in the buffer's second quad, indices reversing them.
                    RhwVertex v[kQuad];
                    quad(i, v);
                    ASSERT_TRUE(vb->Lock(kQuadBytes, kQuadBytes, &p, lock::Discard));
                    // Vertex k of the locked range receives v[5 - k]. The index list below holds 5
                    // - k as well, so index position k fetches v[k] and the quad comes out in its
                    // normal order. Ignoring the indices or misplacing either range would give
                    // other triangles or none.
                    for (uint32_t k = 0; k < kQuad; ++k) static_cast<RhwVertex*>(p)[k] = v[kQuad - 1 - k];
                    ASSERT_TRUE(vb->Unlock());
                    // Byte offset 24 is index 12, as indices take 2 bytes each; the draw below
                    // names the same place as start index 2 * kQuad.
                    ASSERT_TRUE(ib->Lock(2 * kQuad * 2, kQuad * 2, &p, lock::Discard));
                    for (uint32_t k = 0; k < kQuad; ++k) static_cast<uint16_t*>(p)[k] = uint16_t(kQuad - 1 - k);
                    ASSERT_TRUE(ib->Unlock());
                    dev().SetStreamSource(vb.get(), sizeof(RhwVertex));
                    // The second argument is the base vertex added to each index: index 0 reads
                    // vertex 6, the first of the range locked above.
                    dev().SetIndices(ib.get(), kQuad);
                    drawn = dev().DrawIndexedPrimitive(PrimitiveType::TriangleList, 0, kQuad, 2 * kQuad, 2);
                    break;
                }
            }
            ASSERT_TRUE(drawn) << "draw " << i;
            const auto [x, y] = centre(i);
            ASSERT_EQ(dev().ReadPixel(x, y), colour(i)) << "draw " << i << " shows its own vertices";
            // A draw that still used the previous vertices would colour this cell. The first draw
            // has no predecessor to check.
            if (i > 0) {
                const auto [px, py] = centre(i - 1);
                ASSERT_EQ(dev().ReadPixel(px, py), 0xFF000000u) << "draw " << i << " showed the one before it";
            }
        }
        // Expected totals are 40 * 168 = 6720 vertex bytes, plus 40 * 12 = 480 index bytes in the
        // indexed case.
        const uint64_t indexBytes = c.how == Lock::Indexed ? kDraws * kQuad * 2 : 0;
        EXPECT_EQ(dev().Counters().uploadedBytes, uint64_t(kDraws) * kQuadBytes + indexBytes)
            << "only the vertices drawn are given to GL";
        dev().EndScene();
        // Both buffers are destroyed as the loop body ends, so they are taken off the device
        // first.
        dev().SetStreamSource(nullptr, 0);
        dev().SetIndices(nullptr, 0);
    }
}

TEST_F(DeviceTest, AGrowingDrawOfADynamicBufferReadsEveryByteTheLocksLeft) {
    // Two rectangles written by two locks, the second never drawn alone: drawing both must give GL the
    // bytes of the second, and the first drawn again from its old place must still be right.
    auto vb = dev().CreateVertexBuffer(12 * sizeof(RhwVertex), usage::Dynamic | usage::WriteOnly, kRhwFormat,
                                       Pool::Default);
    ASSERT_TRUE(vb);
    auto rect = [](RhwVertex* v, float x0, float x1, Color c) {
        const RhwVertex corners[6] = {{x0, 8, 0, 1, c, 0, 0}, {x0, 2, 0, 1, c, 0, 0}, {x1, 8, 0, 1, c, 0, 0},
                                      {x1, 2, 0, 1, c, 0, 0}, {x1, 8, 0, 1, c, 0, 0}, {x0, 2, 0, 1, c, 0, 0}};
        std::memcpy(v, corners, sizeof corners);
    };
    dev().SetRenderState(RenderState::ZEnable, 0u);
    dev().SetRenderState(RenderState::CullMode, CullMode::None);
    dev().SetTextureStageState(0, StageState::ColorOp, StageOp::SelectArg1);
    dev().SetTextureStageState(0, StageState::ColorArg1, stage_arg::Diffuse);
    dev().SetVertexFormat(kRhwFormat);
    dev().SetStreamSource(vb.get(), sizeof(RhwVertex));
    void* p = nullptr;
    // Locks and draws the first half alone, so that GL has been given vertices 0 to 5 and nothing
    // yet from the second half.
    ASSERT_TRUE(vb->Lock(0, 6 * sizeof(RhwVertex), &p, lock::Discard));
    rect(static_cast<RhwVertex*>(p), 2, 8, 0xFFFF0000);
    ASSERT_TRUE(vb->Unlock());
    ASSERT_TRUE(dev().DrawPrimitive(PrimitiveType::TriangleList, 0, 2));
    // NoOverwrite keeps the promise made to the first draw: bytes 168 to 335 were not part of it.
    ASSERT_TRUE(vb->Lock(6 * sizeof(RhwVertex), 6 * sizeof(RhwVertex), &p, lock::NoOverwrite));
    rect(static_cast<RhwVertex*>(p), 12, 18, 0xFF00FF00);
    ASSERT_TRUE(vb->Unlock());
    // Removes the pixels of the earlier draw; both rectangles must now come from the one draw that
    // follows.
    dev().Clear(clear::Target, 0xFF000000, 1.0f, 0);
    ASSERT_TRUE(dev().DrawPrimitive(PrimitiveType::TriangleList, 0, 4));
    EXPECT_EQ(dev().ReadPixel(4, 4), 0xFFFF0000u);
    EXPECT_EQ(dev().ReadPixel(14, 4), 0xFF00FF00u);
    // Rewriting the first rectangle in place moves the buffer; the second comes along from memory.
    ASSERT_TRUE(vb->Lock(0, 6 * sizeof(RhwVertex), &p));
    rect(static_cast<RhwVertex*>(p), 2, 8, 0xFF0000FF);
    ASSERT_TRUE(vb->Unlock());
    dev().Clear(clear::Target, 0xFF000000, 1.0f, 0);
    // The rectangle that was not rewritten is drawn first, from vertex 6. Its bytes were last
    // written two locks ago, so a device that carried over just the latest locked range would show
    // it wrong.
    ASSERT_TRUE(dev().DrawPrimitive(PrimitiveType::TriangleList, 6, 2));
    ASSERT_TRUE(dev().DrawPrimitive(PrimitiveType::TriangleList, 0, 2));
    EXPECT_EQ(dev().ReadPixel(4, 4), 0xFF0000FFu);
    EXPECT_EQ(dev().ReadPixel(14, 4), 0xFF00FF00u);
}

// With six vertices in the stream, two triangles from vertex 0 fit exactly. Starting at vertex 1
// needs seven vertices and three triangles need nine; with no stream bound even one triangle is
// refused.
TEST_F(DeviceTest, DrawsOutsideTheStreamAreRefused) {
    auto vb = dev().CreateVertexBuffer(6 * sizeof(RhwVertex), usage::Dynamic, kRhwFormat, Pool::Default);
    dev().SetVertexFormat(kRhwFormat);
    dev().SetStreamSource(vb.get(), sizeof(RhwVertex));
    EXPECT_TRUE(dev().DrawPrimitive(PrimitiveType::TriangleList, 0, 2));
    EXPECT_FALSE(dev().DrawPrimitive(PrimitiveType::TriangleList, 1, 2));
    EXPECT_FALSE(dev().DrawPrimitive(PrimitiveType::TriangleList, 0, 3));
    dev().SetStreamSource(nullptr, 0);
    EXPECT_FALSE(dev().DrawPrimitive(PrimitiveType::TriangleList, 0, 1));
}

TEST_F(DeviceTest, DrawsWhoseSizesCannotBeMetAreRefused) {
    // Room for six vertices of the format; every case below asks GL for more than is there.
    auto vb = dev().CreateVertexBuffer(6 * sizeof(RhwVertex), usage::Dynamic, kRhwFormat, Pool::Default);
    ASSERT_TRUE(vb);
    dev().SetVertexFormat(kRhwFormat);
    const uint32_t shortStride = sizeof(RhwVertex) - 4;  // the last vertex would end past the buffer
    dev().SetStreamSource(vb.get(), shortStride);
    EXPECT_FALSE(dev().DrawPrimitive(PrimitiveType::TriangleList, 0, 2)) << "stride below the vertex size";
    dev().SetStreamSource(vb.get(), sizeof(RhwVertex));
    // Vertex counts that wrap around 32 bits to a count the buffer holds.
    const struct {
        PrimitiveType type;
        uint32_t primitives;
    } wrapping[] = {
        {PrimitiveType::TriangleList, 0x55555556u},  // 3 x this is 2 modulo 2^32
        {PrimitiveType::LineList, 0x80000002u},      // 2 x this is 4
        {PrimitiveType::TriangleStrip, 0xFFFFFFFFu}, // this + 2 is 1
    };
    const RhwVertex six[6] = {};
    // Both entry points are tried with each count, since DrawPrimitiveUP receives no buffer size
    // to check against: for caller memory, refusal must come from working out the vertex count
    // without wrapping.
    for (const auto& c : wrapping) {
        EXPECT_FALSE(dev().DrawPrimitive(c.type, 0, c.primitives)) << c.primitives;
        EXPECT_FALSE(dev().DrawPrimitiveUP(c.type, c.primitives, six, sizeof(RhwVertex))) << c.primitives;
    }
    // Vertex bytes beyond 32 bits: 0x10000000 triangles of 28-byte vertices.
    EXPECT_FALSE(dev().DrawPrimitiveUP(PrimitiveType::TriangleList, 0x10000000u, six, sizeof(RhwVertex)));
    EXPECT_FALSE(dev().DrawPrimitiveUP(PrimitiveType::TriangleList, 1, six, shortStride));
    // The zeroed vertices all fall on one point, so the triangle covers nothing, yet the call is
    // valid and counts as one primitive. Refused draws must leave the counter alone, or the total
    // would exceed 1.
    EXPECT_TRUE(dev().DrawPrimitiveUP(PrimitiveType::TriangleList, 1, six, sizeof(RhwVertex)));
    EXPECT_EQ(dev().Counters().primitives, 1u) << "only the draw that was made counts";
}

TEST_F(DeviceTest, IndexedDrawsStayInsideTheIndexAndVertexBuffers) {
    auto vb = dev().CreateVertexBuffer(4 * sizeof(RhwVertex), usage::WriteOnly, kRhwFormat, Pool::Managed);
    auto ib = dev().CreateIndexBuffer(6 * sizeof(uint16_t), usage::WriteOnly, IndexFormat::Index16, Pool::Managed);
    ASSERT_TRUE(vb && ib);
    void* p = nullptr;
    ASSERT_TRUE(vb->Lock(0, 0, &p));
    const RhwVertex corners[4] = {{2, 3, 0, 1, 0xFF0000FF, 0, 0}, {6, 3, 0, 1, 0xFF0000FF, 0, 0},
                                  {6, 5, 0, 1, 0xFF0000FF, 0, 0}, {2, 5, 0, 1, 0xFF0000FF, 0, 0}};
    std::memcpy(p, corners, sizeof corners);
    vb->Unlock();
    ASSERT_TRUE(ib->Lock(0, 0, &p));
    // Corners 0 to 3 go round the rectangle from the top left, and the two triangles share the
    // diagonal from 0 to 2.
    const uint16_t indices[6] = {0, 1, 2, 0, 2, 3};
    std::memcpy(p, indices, sizeof indices);
    ib->Unlock();
    dev().SetRenderState(RenderState::ZEnable, 0u);
    dev().SetRenderState(RenderState::CullMode, CullMode::None);
    dev().SetTextureStageState(0, StageState::ColorOp, StageOp::SelectArg1);
    dev().SetTextureStageState(0, StageState::ColorArg1, stage_arg::Diffuse);
    dev().SetVertexFormat(kRhwFormat);
    dev().SetStreamSource(vb.get(), sizeof(RhwVertex));

    // With six indices and four vertices: start 3 with one triangle reads indices 3 to 5, while
    // two triangles would read up to index 8. A base of 1 turns index 3 into vertex 4, one past
    // the end, but the first triangle's indices 0, 1 and 2 become vertices 1 to 3 and fit.
    const struct {
        const char* what;
        uint32_t baseVertex, startIndex, primitives;
        bool drawn;
    } cases[] = {
        {"both triangles", 0, 0, 2, true},
        {"the second triangle", 0, 3, 1, true},
        {"past the index buffer", 0, 3, 2, false},
        {"a count that wraps to a small one", 0, 0, 0x55555556u, false},
        {"a base vertex that moves index 3 past the stream", 1, 0, 2, false},
        {"a base vertex that moves the first triangle's indices to 1..3", 1, 0, 1, true},
    };
    for (const auto& c : cases) {
        dev().SetIndices(ib.get(), c.baseVertex);
        // The vertex count passed is 4 throughout. With a base of 1 that range would end at vertex
        // 4, yet the last case must be drawn, so the limit has to come from the indices actually
        // read and not from this argument.
        EXPECT_EQ(dev().DrawIndexedPrimitive(PrimitiveType::TriangleList, 0, 4, c.startIndex, c.primitives), c.drawn)
            << c.what;
    }
    dev().SetIndices(nullptr, 0);
    EXPECT_FALSE(dev().DrawIndexedPrimitive(PrimitiveType::TriangleList, 0, 4, 0, 2)) << "no index buffer";
    EXPECT_EQ(dev().ReadPixel(3, 4), 0xFF0000FFu) << "the indexed draws reached the frame";
}

TEST_F(DeviceTest, DestroyedTextureIsUnboundAndObjectsOutliveTheDevice) {
    auto tex = dev().CreateTexture(4, 4, 1, Format::A8R8G8B8, Pool::Managed);
    ASSERT_TRUE(tex);
    dev().SetTexture(0, tex.get());
    tex.reset();
    // The device holds a plain pointer to the texture, so destroying the texture must clear the
    // binding; otherwise the device would keep a dangling pointer.
    EXPECT_EQ(dev().GetTexture(0), nullptr);
    auto late = dev().CreateTexture(4, 4, 1, Format::A8R8G8B8, Pool::Managed);
    auto lateBuffer = dev().CreateVertexBuffer(64, 0, kRhwFormat, Pool::Default);
    ASSERT_TRUE(late && lateBuffer);
    // The GL names are taken while the device still exists, to ask GL about them after it and the
    // objects are gone.
    const GLuint texture = late->GlName(), buffer = lateBuffer->GlName();
    gfx_.device.reset();
    // The context lives on with the surface, so a GL call made by the late objects would show.
    ASSERT_TRUE(gfx_.surface->MakeCurrent());
    // Shows that the names are still live before the objects go; without this the checks at the
    // end could not tell who deleted them.
    ASSERT_TRUE(glIsTexture(texture) && glIsBuffer(buffer));
    late.reset();
    lateBuffer.reset();
    EXPECT_TRUE(glIsTexture(texture)) << "a texture outliving its device touched GL";
    EXPECT_TRUE(glIsBuffer(buffer)) << "a buffer outliving its device touched GL";
}

// Asking for 0 levels gives the full chain: 16x4, 8x2, 4x1, 2x1, 1x1, with a side that reaches 1
// staying there. The pitch is 16 texels of 2 bytes. Level 5 is one past the last, and an
// unsupported format or a zero side yields no texture.
TEST_F(DeviceTest, TextureLevelsAndFormats) {
    auto tex = dev().CreateTexture(16, 4, 0, Format::A1R5G5B5, Pool::Managed);
    ASSERT_TRUE(tex);
    EXPECT_EQ(tex->LevelCount(), 5u);
    EXPECT_EQ(tex->Width(4), 1u);
    EXPECT_EQ(tex->Height(4), 1u);
    LockedRect r;
    ASSERT_TRUE(tex->LockRect(0, &r));
    EXPECT_EQ(r.pitch, 32);
    EXPECT_TRUE(tex->UnlockRect(0));
    EXPECT_FALSE(tex->LockRect(5, &r));
    EXPECT_FALSE(dev().CreateTexture(4, 4, 1, Format::Dxt1, Pool::Managed));
    EXPECT_FALSE(dev().CreateTexture(0, 4, 1, Format::A8R8G8B8, Pool::Managed));
}

// A new texture reads as zeros on every level, however many bands of rows its zeros went up in; a
// written level reads back as written, one byte a texel for A8, and a locked level refuses a write.
TEST_F(DeviceTest, NewTexturesReadAsZerosAndWrittenLevelsAsWritten) {
    // The sizes differ on purpose: two large textures, and a 5x3 one whose 10-byte rows are not a
    // multiple of four, where padding assumed by GL's default row alignment would shift the rows.
    const struct {
        Format format;
        uint32_t width, height, bytes;
    } cases[] = {{Format::A8R8G8B8, 300, 200, 4}, {Format::A8, 256, 300, 1}, {Format::A4R4G4B4, 5, 3, 2}};
    for (const auto& c : cases) {
        auto tex = dev().CreateTexture(c.width, c.height, 2, c.format, Pool::Managed);
        ASSERT_TRUE(tex);
        LockedRect r;
        for (uint32_t level = 0; level < 2; ++level) {
            ASSERT_TRUE(tex->LockRect(level, &r, lock::ReadOnly));
            const auto* bits = static_cast<const uint8_t*>(r.bits);
            // Treats the level as one run of bytes, which requires rows to follow each other
            // without padding.
            const size_t size = size_t(tex->Width(level)) * tex->Height(level) * c.bytes;
            EXPECT_EQ(std::count(bits, bits + size, 0), static_cast<long>(size)) << level;
            tex->UnlockRect(level);
        }
        std::vector<uint8_t> texels(size_t(c.width) * c.height * c.bytes);
        // Starts 1, 8, 15 and passes through all 256 byte values before it repeats, so it cannot
        // be mistaken for the zeros the level held before.
        for (size_t i = 0; i < texels.size(); ++i) texels[i] = uint8_t(i * 7 + 1);
        ASSERT_TRUE(tex->WriteLevel(0, texels.data()));
        ASSERT_TRUE(tex->LockRect(0, &r));
        EXPECT_FALSE(tex->WriteLevel(0, texels.data()));
        EXPECT_EQ(std::vector<uint8_t>(static_cast<uint8_t*>(r.bits), static_cast<uint8_t*>(r.bits) + texels.size()),
                  texels);
        tex->UnlockRect(0);
        // The texture has levels 0 and 1, so level 2 is refused.
        EXPECT_FALSE(tex->WriteLevel(2, texels.data()));
    }
}

// In the first case each colour channel averages (0 + 100 + 200 + 100) / 4 = 100. In the second,
// two black and two white texels, stored low byte first, average 15.5 per channel; 15 in each with
// the alpha bit set is 0xBDEF, the bytes EF BD.
TEST_F(DeviceTest, MipLevelsAverageTheLevelAbove) {
    const struct {
        Format format;
        std::vector<uint8_t> level0;  // 2x2 texels
        std::vector<uint8_t> level1;  // the one texel below them
    } cases[] = {
        {Format::A8R8G8B8, {0, 0, 0, 255, 100, 100, 100, 255, 200, 200, 200, 255, 100, 100, 100, 255},
         {100, 100, 100, 255}},
        {Format::A1R5G5B5, {0x00, 0x80, 0xFF, 0xFF, 0x00, 0x80, 0xFF, 0xFF}, {0xEF, 0xBD}},  // half of 31 rounds to 15 in each channel
    };
    for (const auto& c : cases) {
        auto tex = dev().CreateTexture(2, 2, 2, c.format, Pool::Managed);
        ASSERT_TRUE(tex);
        LockedRect r;
        ASSERT_TRUE(tex->LockRect(0, &r));
        std::memcpy(r.bits, c.level0.data(), c.level0.size());
        tex->UnlockRect(0);
        // Works from the texels level 0 holds at this moment, so it comes after the write and its
        // unlock; level 1 is then read back.
        tex->GenerateMipLevels();
        ASSERT_TRUE(tex->LockRect(1, &r, lock::ReadOnly));
        EXPECT_EQ(std::vector<uint8_t>(static_cast<uint8_t*>(r.bits), static_cast<uint8_t*>(r.bits) + c.level1.size()),
                  c.level1);
        tex->UnlockRect(1);
    }
}

// Changes a render state and the viewport first, so the test can tell restored values from
// untouched ones. A zero width is refused; the valid reset puts Lighting back to 1 and opens the
// viewport to the whole new frame of 40 * 30 = 1200 pixels.
TEST_F(DeviceTest, ResetResizesTheFrameAndRestoresInitialStates) {
    dev().SetRenderState(RenderState::Lighting, 0u);
    dev().SetViewport({1, 1, 4, 4, 0, 1});
    EXPECT_FALSE(dev().Reset(0, 10));
    ASSERT_TRUE(dev().Reset(40, 30));
    EXPECT_EQ(dev().BackBufferWidth(), 40);
    EXPECT_EQ(dev().GetRenderState(RenderState::Lighting), 1u);
    EXPECT_EQ(dev().GetViewport().width, 40u);
    EXPECT_EQ(dev().GetViewport().height, 30u);
    std::vector<Color> frame;
    dev().ReadFrame(&frame);
    EXPECT_EQ(frame.size(), 1200u);
}

TEST_F(DeviceTest, ScreenSpaceRectCoversItsPixels) {
    dev().SetRenderState(RenderState::ZEnable, 0u);
    dev().SetTextureStageState(0, StageState::ColorOp, StageOp::SelectArg1);
    dev().SetTextureStageState(0, StageState::ColorArg1, stage_arg::Diffuse);
    DrawRect(2, 3, 6, 5, 0xFF00FF00);
    std::vector<Color> frame;
    dev().ReadFrame(&frame);
    for (int y = 0; y < 24; ++y)
        for (int x = 0; x < 32; ++x) {
            // Left and top edges belong to the rectangle, right and bottom ones do not: 2 to 6
            // fills columns 2 to 5, and 3 to 5 fills rows 3 and 4. The whole frame is compared, so
            // a shift of one pixel on either axis shows on two sides.
            const bool inside = x >= 2 && x < 6 && y >= 3 && y < 5;
            EXPECT_EQ(frame[size_t(y * 32 + x)], inside ? 0xFF00FF00u : 0xFF000000u) << x << "," << y;
        }
}

// Rectangles given one by one to DrawTrianglesJoined, and what each interruption between them does.
class JoinedDrawTest : public DeviceTest {
protected:
    // Leaves a scene open with screen-space format and diffuse colour selected, the states the
    // held rectangles are given under.
    void SetUp() override {
        DeviceTest::SetUp();
        dev().SetRenderState(RenderState::ZEnable, 0u);
        dev().SetVertexFormat(kRhwFormat);
        UseDiffuse();
        dev().BeginScene();
    }
    void UseDiffuse() {
        dev().SetTextureStageState(0, StageState::ColorOp, StageOp::SelectArg1);
        dev().SetTextureStageState(0, StageState::ColorArg1, stage_arg::Diffuse);
    }
    // The array dies when this returns, while its triangles may be drawn much later, so the device
    // must have taken its own copy of the vertices.
    void JoinRect(float x0, float y0, float x1, float y1, Color c) {
        const RhwVertex v[6] = {{x0, y1, 0, 1, c, 0, 1}, {x0, y0, 0, 1, c, 0, 0}, {x1, y1, 0, 1, c, 1, 1},
                                {x1, y0, 0, 1, c, 1, 0}, {x1, y1, 0, 1, c, 1, 1}, {x0, y0, 0, 1, c, 0, 0}};
        ASSERT_TRUE(dev().DrawTrianglesJoined(2, v, sizeof(RhwVertex)));
    }
    // Reading a pixel makes the device draw what it holds first. A test that checks the draw count
    // for held triangles must therefore do so before its first call to this.
    Color At(int x, int y) const { return gfx_.device->ReadPixel(x, y); }
    std::unique_ptr<Texture> OneTexel(Color c) {
        auto t = dev().CreateTexture(1, 1, 1, Format::A8R8G8B8, Pool::Managed);
        SetTexel(*t, c);
        return t;
    }
    // Locking is what tells the device the texels are about to change, so this also serves to
    // rewrite a texture that held rectangles still use.
    static void SetTexel(Texture& t, Color c) {
        LockedRect locked;
        ASSERT_TRUE(t.LockRect(0, &locked));
        std::memcpy(locked.bits, &c, 4);
        t.UnlockRect(0);
    }
};

TEST_F(JoinedDrawTest, RectanglesUnderTheSameStatesAreOneDrawEvenWithStatesSetAndSetBackBetween) {
    const Matrix moved = Translation(3, 4, 5);
    for (int i = 0; i < 10; ++i) {
        JoinRect(float(i * 3), 2, float(i * 3 + 2), 4, 0xFF00FF00);
        // What a text's draw does between two labels: the standard states, then its own again, and
        // the next object's world matrix, which screen-space triangles never read.
        dev().SetTextureStageState(0, StageState::ColorOp, StageOp::Modulate);
        // Each state is back at its earlier value by the next rectangle. Drawing at every change
        // would give ten draws; what counts is whether the states differ when the next triangles
        // arrive.
        dev().SetRenderState(RenderState::AlphaBlendEnable, 1u);
        dev().SetRenderState(RenderState::AlphaBlendEnable, 0u);
        UseDiffuse();
        dev().SetTransform(TransformKind::World, i % 2 ? moved : Identity());
    }
    // Nothing has reached GL yet. The first pixel read below draws all ten rectangles at once, and
    // the following reads find nothing left to draw: one call, 10 * 2 = 20 triangles.
    EXPECT_EQ(dev().Counters().drawCalls, 0u);
    for (int i = 0; i < 10; ++i) EXPECT_EQ(At(i * 3, 3), 0xFF00FF00u) << i;
    EXPECT_EQ(dev().Counters().drawCalls, 1u);
    EXPECT_EQ(dev().Counters().primitives, 20u);
    EXPECT_EQ(At(2, 3), 0xFF000000u);  // between two rectangles
}

TEST_F(JoinedDrawTest, HeldRectanglesAreDrawnUnderTheirOwnStatesBeforeWhatComesAfterThem) {
    struct Case {
        const char* what;
        std::function<void()> between;
        Color expected;  // at the held rectangle
    };
    // Each entry acts while a blue rectangle over pixels 2 to 5 is held. The clear must land on
    // top of it, and the moved viewport, which covers just the right half, must not clip it away.
    const Case cases[] = {
        // A later draw over it under other states covers it; it kept its own colour source.
        {"a later draw over it",
         [this] {
             dev().SetTextureStageState(0, StageState::ColorArg1, stage_arg::Factor);
             dev().SetRenderState(RenderState::TextureFactor, 0xFFFF0000u);
             DrawRect(4, 4, 6, 6, 0);
             UseDiffuse();
         },
         0xFF0000FFu},
        {"a clear after it", [this] { dev().Clear(clear::Target, 0xFF303030, 1.0f, 0); }, 0xFF303030u},
        {"a viewport moved after it",
         [this] { ASSERT_TRUE(dev().SetViewport({16, 0, 16, 24, 0, 1})); }, 0xFF0000FFu},
        {"the scene ended after it", [this] { dev().EndScene(); }, 0xFF0000FFu},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Undoes the viewport case, whose right-half viewport would otherwise limit the next
        // case's clear and rectangle.
        ASSERT_TRUE(dev().SetViewport({0, 0, 32, 24, 0, 1}));
        dev().Clear(clear::Target, 0xFF000000, 1.0f, 0);
        dev().BeginScene();
        JoinRect(2, 2, 6, 6, 0xFF0000FF);
        c.between();
        EXPECT_EQ(At(3, 3), c.expected);
        if (std::string(c.what) == "a later draw over it") { EXPECT_EQ(At(5, 5), 0xFFFF0000u); }
        // The held rectangle is one draw even when a clear hides it; the covering rectangle adds a
        // second. In the last case the scene has already ended, so the counters must keep their
        // values past EndScene.
        EXPECT_EQ(dev().Counters().drawCalls, std::string(c.what) == "a later draw over it" ? 2u : 1u);
        dev().EndScene();
    }
}

TEST_F(JoinedDrawTest, HeldRectanglesSampleTheTexelsTheyWereGivenWith) {
    std::unique_ptr<Texture> texture = OneTexel(0xFFFF0000);
    dev().SetTexture(0, texture.get());
    dev().SetTextureStageState(0, StageState::ColorArg1, stage_arg::Texture);
    JoinRect(2, 2, 6, 6, 0xFFFFFFFF);
    // The lock inside has to push out the first rectangle before the texel changes, or both
    // rectangles would sample green.
    SetTexel(*texture, 0xFF00FF00);  // new texels after the rectangle was given
    JoinRect(8, 2, 12, 6, 0xFFFFFFFF);
    EXPECT_EQ(At(3, 3), 0xFFFF0000u);
    EXPECT_EQ(At(9, 3), 0xFF00FF00u);
    // A texture destroyed while rectangles it textures are held: they are drawn first.
    JoinRect(14, 2, 18, 6, 0xFFFFFFFF);
    texture.reset();
    EXPECT_EQ(At(15, 3), 0xFF00FF00u);
}

TEST_F(JoinedDrawTest, RectanglesInWorldSpaceAreDrawnBeforeTheTransformMoves) {
    struct WorldVertex {
        float x, y, z;
        Color color;
    };
    // World-space positions do go through the matrices, unlike the screen-space format the fixture
    // set, so here a changed world matrix must split the draw.
    dev().SetVertexFormat(vertex_format::Position | vertex_format::Diffuse);
    // The vertices carry no normals; with lighting off, their own colour is what gets drawn.
    dev().SetRenderState(RenderState::Lighting, 0u);
    dev().SetRenderState(RenderState::CullMode, CullMode::None);
    // The identity matrices put the view's x and y in -1..1.
    const Color c = 0xFF00FFFF;
    // Spans -1 to 0 on both axes, the bottom-left quarter since y points up here: columns 0 to 15,
    // rows 12 to 23. Moved by (1, 1) it spans 0 to 1, the top-right quarter.
    const WorldVertex v[6] = {{-1, -1, 0.5f, c}, {-1, 0, 0.5f, c}, {0, -1, 0.5f, c},
                              {0, 0, 0.5f, c},   {0, -1, 0.5f, c}, {-1, 0, 0.5f, c}};
    ASSERT_TRUE(dev().DrawTrianglesJoined(2, v, sizeof(WorldVertex)));
    dev().SetTransform(TransformKind::World, Translation(1, 1, 0));
    ASSERT_TRUE(dev().DrawTrianglesJoined(2, v, sizeof(WorldVertex)));
    EXPECT_EQ(At(4, 20), c);   // the first, in the bottom-left quarter
    EXPECT_EQ(At(20, 4), c);   // the second, moved to the top-right quarter
    EXPECT_EQ(At(20, 20), 0xFF000000u);
    // Joining the two would put both in the same quarter under one matrix; two calls show that the
    // first was drawn before the move.
    EXPECT_EQ(dev().Counters().drawCalls, 2u);
}

// Refused are a count of zero, a null pointer and a stride of 8 where a vertex takes 28 bytes.
// DrawJoined is then called with nothing held and must not make an empty draw.
TEST_F(JoinedDrawTest, BadRectanglesAreRefusedAndHoldNothing) {
    RhwVertex v[3] = {};
    EXPECT_FALSE(dev().DrawTrianglesJoined(0, v, sizeof(RhwVertex)));
    EXPECT_FALSE(dev().DrawTrianglesJoined(1, nullptr, sizeof(RhwVertex)));
    EXPECT_FALSE(dev().DrawTrianglesJoined(1, v, 8));  // a stride below the vertex size
    dev().DrawJoined();
    EXPECT_EQ(dev().Counters().drawCalls, 0u);
}

}  // namespace
}  // namespace gfx
