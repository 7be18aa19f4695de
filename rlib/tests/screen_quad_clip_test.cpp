/*
 * Feeds hand-built screen quads to ClipScreenQuads and compares the vertices that come out. Quad
 * turns a Rect into six vertices through MakeScreenQuad, and Corners reads a Rect back from the
 * result, so expectations can be written as edges and texture coordinates. The first test covers
 * quads that are cut or dropped, the second input that has to pass through unchanged.
 */
#include "rlib/screen_quad_clip.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

constexpr uint32_t kColour = 0x80FF8040;

// The quad's rectangle and texture rectangle as MakeScreenQuad's corners give them back.
struct Rect {
    float left, top, right, bottom, u0, v0, u1, v1;
};

std::vector<ScreenVertex> Quad(const Rect& r) {
    std::vector<ScreenVertex> q(6);
    MakeScreenQuad(q.data(), r.left, r.top, r.right - r.left, r.bottom - r.top, kColour, r.u0, r.v0, r.u1, r.v1);
    return q;
}

// Vertex 1 holds the left and top edges with u0 and v0, vertex 2 the right and bottom edges with
// u1 and v1, so these two give back the whole Rect.
Rect Corners(const ScreenVertex* q) { return {q[1].x, q[1].y, q[2].x, q[2].y, q[1].u, q[1].v, q[2].u, q[2].v}; }

TEST(ScreenQuadClip, QuadsAreCutToTheAreaWithTheirTextureCoordinatesInStep) {
    const gfx::Device::ScreenArea area{0, 0, 100, 50};
    // Texture coordinates move by the share of the quad that is cut off. Across the top edge, 30
    // of 40 rows lie above the area, so v0 goes from 0 to 0.75; over the whole area, 100 of 300
    // columns go on the left, so u0 becomes 1/3. A quad that only touches an edge from outside has
    // no width left and is dropped.
    const struct {
        const char* what;
        Rect in;
        bool kept;
        Rect out;
    } cases[] = {
        {"inside", {10, 10, 20, 30, 0.25f, 0.5f, 0.5f, 1.0f}, true, {10, 10, 20, 30, 0.25f, 0.5f, 0.5f, 1.0f}},
        {"across the left edge", {-10, 10, 10, 20, 0, 0, 1, 1}, true, {0, 10, 10, 20, 0.5f, 0, 1, 1}},
        {"across the right edge", {90, 10, 110, 20, 0, 0, 1, 1}, true, {90, 10, 100, 20, 0, 0, 0.5f, 1}},
        {"across the top edge", {10, -30, 20, 10, 0, 0, 1, 1}, true, {10, 0, 20, 10, 0, 0.75f, 1, 1}},
        {"across the bottom edge", {10, 40, 20, 60, 0, 0.5f, 1, 1}, true, {10, 40, 20, 50, 0, 0.5f, 1, 0.75f}},
        {"over the whole area", {-100, -50, 200, 100, 0, 0, 1, 1}, true, {0, 0, 100, 50, 1 / 3.0f, 1 / 3.0f, 2 / 3.0f, 2 / 3.0f}},
        {"left of it", {-20, 10, -1, 20, 0, 0, 1, 1}, false, {}},
        {"below it", {10, 51, 20, 60, 0, 0, 1, 1}, false, {}},
        {"touching its right edge from outside", {100, 10, 120, 20, 0, 0, 1, 1}, false, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<ScreenVertex> in = Quad(c.in);
        std::vector<ScreenVertex> out;
        ClipScreenQuads(in.data(), 6, area, &out);
        // Asserted rather than expected, because the code below reads out[0] to out[5].
        ASSERT_EQ(out.size(), c.kept ? 6u : 0u);
        if (!c.kept) continue;
        const Rect got = Corners(out.data());
        const float want[] = {c.out.left, c.out.top, c.out.right, c.out.bottom, c.out.u0, c.out.v0, c.out.u1, c.out.v1};
        const float have[] = {got.left, got.top, got.right, got.bottom, got.u0, got.v0, got.u1, got.v1};
        for (int i = 0; i < 8; ++i) EXPECT_NEAR(have[i], want[i], 1e-5f) << i;
        // Still a quad of the same colour and depth, in MakeScreenQuad's order.
        const std::vector<ScreenVertex> remade = Quad(got);
        for (int k = 0; k < 6; ++k) {
            EXPECT_EQ(out[size_t(k)].x, remade[size_t(k)].x) << k;
            EXPECT_EQ(out[size_t(k)].y, remade[size_t(k)].y) << k;
            EXPECT_EQ(out[size_t(k)].colour, kColour);
            EXPECT_EQ(out[size_t(k)].z, 0.0f);
            EXPECT_EQ(out[size_t(k)].rhw, 1.0f);
        }
    }
}

TEST(ScreenQuadClip, AQuadInsideComesOutBitForBitAndOtherTrianglesPassUnchanged) {
    const gfx::Device::ScreenArea area{0, 0, 100, 50};
    // These corners have no exact float value, so recomputing them could change the last bit; the
    // comparisons below are exact to catch that.
    std::vector<ScreenVertex> in = Quad({10.3f, 10.7f, 20.1f, 30.9f, 0.1f, 0.2f, 0.3f, 0.4f});
    // Six vertices that are no screen quad (a corner moved), partly outside, and a tail of three.
    std::vector<ScreenVertex> odd = Quad({-10, 10, 10, 20, 0, 0, 1, 1});
    odd[3].x += 1;
    in.insert(in.end(), odd.begin(), odd.end());
    in.insert(in.end(), odd.begin(), odd.begin() + 3);
    std::vector<ScreenVertex> out;
    ClipScreenQuads(in.data(), int(in.size()), area, &out);
    ASSERT_EQ(out.size(), in.size());
    for (size_t k = 0; k < in.size(); ++k) {
        EXPECT_EQ(out[k].x, in[k].x) << k;
        EXPECT_EQ(out[k].y, in[k].y) << k;
        EXPECT_EQ(out[k].u, in[k].u) << k;
        EXPECT_EQ(out[k].v, in[k].v) << k;
    }
}

}  // namespace
