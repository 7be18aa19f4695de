#pragma once
// The translucent box drawn round a selected object: chosen faces of a box, two triangles each, through
// the draw manager's single-triangle call.
#include <cstdint>

#include "platform/gfx/math/gfx_math.h"

enum class BoxFace { kMinZ, kMaxZ, kMinY, kMaxY, kMaxX };

constexpr uint32_t kSelectionBoxArgb = 0x60FFFFFF;  // white at alpha 96

void DrawBoxFaces(const gfx::Vec3& min, const gfx::Vec3& max, const BoxFace* faces, int count, uint32_t argb);
