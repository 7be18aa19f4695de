// The translucent box round one side of a word, or round both sides together.
#include <algorithm>

#include "mindmap/selection_box.h"
#include "mindmap/word_object.h"
#include "rlib/display_device.h"

void CWordObject::DrawSelectionBox(int side) {
    if (!g_pDevice) return;
    gfx::Vec3 min, max;
    if (side == 0 || side == 1) {
        GetBounds(side, &min, &max);
    } else {
        gfx::Vec3 min1, max1;
        GetBounds(0, &min, &max);
        GetBounds(1, &min1, &max1);
        const float h0 = max.y - min.y, h1 = max1.y - min1.y;
        // Tall enough for the English label hanging below the foreign one.
        const float halfHeight = (h0 + 1.2f * h0 + h1) / 2;
        min = {std::min(min.x, min1.x), -halfHeight, std::min(min.z, min1.z)};
        max = {std::max(max.x, max1.x), halfHeight, std::max(max.z, max1.z)};
    }
    static constexpr BoxFace kFaces[] = {BoxFace::kMinZ, BoxFace::kMaxZ, BoxFace::kMinY, BoxFace::kMaxY};
    g_pDevice->SetRenderState(gfx::RenderState::ZEnable, 0u);
    g_pDevice->SetRenderState(gfx::RenderState::CullMode, gfx::CullMode::None);
    DrawBoxFaces(min, max, kFaces, 4, kSelectionBoxArgb);
    g_pDevice->SetRenderState(gfx::RenderState::CullMode, gfx::CullMode::CounterClockwise);
    g_pDevice->SetRenderState(gfx::RenderState::ZEnable, 1u);
}
