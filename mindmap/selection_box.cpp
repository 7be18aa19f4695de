#include "mindmap/selection_box.h"

#include "rlib/draw_manager.h"

namespace {

// The four corners of a face, in order round it, as 0/1 picks of the minimum or maximum per axis.
constexpr int kFaceCorners[5][4][3] = {
    {{0, 1, 0}, {1, 1, 0}, {1, 0, 0}, {0, 0, 0}},  // minimum z
    {{0, 1, 1}, {1, 1, 1}, {1, 0, 1}, {0, 0, 1}},  // maximum z
    {{0, 0, 0}, {1, 0, 0}, {1, 0, 1}, {0, 0, 1}},  // minimum y
    {{0, 1, 0}, {1, 1, 0}, {1, 1, 1}, {0, 1, 1}},  // maximum y
    {{1, 1, 0}, {1, 1, 1}, {1, 0, 1}, {1, 0, 0}},  // maximum x
};

}  // namespace

void DrawBoxFaces(const gfx::Vec3& min, const gfx::Vec3& max, const BoxFace* faces, int count, uint32_t argb) {
    if (!g_pDrawManager) return;
    auto corner = [&](const int (&pick)[3]) {
        return gfx::Float3{pick[0] ? max.x : min.x, pick[1] ? max.y : min.y, pick[2] ? max.z : min.z};
    };
    for (int i = 0; i < count; ++i) {
        const auto& c = kFaceCorners[static_cast<int>(faces[i])];
        const gfx::Float3 p0 = corner(c[0]), p1 = corner(c[1]), p2 = corner(c[2]), p3 = corner(c[3]);
        g_pDrawManager->DrawTriangle(p0, p1, p2, argb);
        g_pDrawManager->DrawTriangle(p0, p2, p3, argb);
    }
}
