/*
 * Cuts a vertex list to a screen area six at a time: a group that forms an axis-aligned rectangle
 * of one colour and depth is dropped, copied as it stands or rebuilt from its overlap with the
 * area. Output keeps the input order. The input must not lie inside *out, since growing that
 * vector can move its storage.
 */
#include "rlib/screen_quad_clip.h"

#include <algorithm>

namespace {

bool SameVertex(const ScreenVertex& a, const ScreenVertex& b) {
    return a.x == b.x && a.y == b.y && a.z == b.z && a.rhw == b.rhw && a.colour == b.colour && a.u == b.u &&
           a.v == b.v;
}

// Bottom-left, top-left, bottom-right, top-right, bottom-right, top-left, one colour and depth, left of
// right and above bottom.
bool IsScreenQuad(const ScreenVertex* q) {
    const ScreenVertex &bl = q[0], &tl = q[1], &br = q[2], &tr = q[3];
    if (!SameVertex(q[4], br) || !SameVertex(q[5], tl)) return false;
    for (const ScreenVertex* v : {&tl, &br, &tr}) {
        if (v->colour != bl.colour || v->z != bl.z || v->rhw != bl.rhw) return false;
    }
    return bl.x == tl.x && br.x == tr.x && bl.y == br.y && tl.y == tr.y && bl.u == tl.u && br.u == tr.u &&
           bl.v == br.v && tl.v == tr.v && tl.x < br.x && tl.y < bl.y;
}

}  // namespace

void ClipScreenQuads(const ScreenVertex* in, int count, const gfx::Device::ScreenArea& area, std::vector<ScreenVertex>* out) {
    int i = 0;
    for (; i + 6 <= count; i += 6) {
        const ScreenVertex* q = in + i;
        if (!IsScreenQuad(q)) {
            out->insert(out->end(), q, q + 6);
            continue;
        }
        const ScreenVertex &bl = q[0], &tl = q[1], &br = q[2];
        const float left = std::max(tl.x, area.left), right = std::min(br.x, area.right);
        const float top = std::max(tl.y, area.top), bottom = std::min(bl.y, area.bottom);
        // Strict comparisons also drop a quad that merely touches: one ending at x 10 where the
        // area begins at 10.
        if (!(left < right) || !(top < bottom)) continue;
        if (left == tl.x && right == br.x && top == tl.y && bottom == bl.y) {
            out->insert(out->end(), q, q + 6);
            continue;
        }
        // IsScreenQuad has ruled out zero width and height, so neither division is by zero. With x
        // 0 to 100 and u 0 to 1, a cut at 25 gives u 0.25.
        const auto u_at = [&](float x) { return tl.u + (br.u - tl.u) * ((x - tl.x) / (br.x - tl.x)); };
        const auto v_at = [&](float y) { return tl.v + (bl.v - tl.v) * ((y - tl.y) / (bl.y - tl.y)); };
        const size_t at = out->size();
        out->resize(at + 6);
        MakeScreenQuad(out->data() + at, left, top, right - left, bottom - top, tl.colour, u_at(left), v_at(top),
                       u_at(right), v_at(bottom));
        // MakeScreenQuad is not passed the depth values, so they are carried over from the source
        // quad.
        for (size_t k = at; k < at + 6; ++k) {
            (*out)[k].z = tl.z;
            (*out)[k].rhw = tl.rhw;
        }
    }
    out->insert(out->end(), in + i, in + count);
}
