#pragma once
// The pre-transformed vertex the device tests draw screen rectangles with.
#include <cstdint>

#include "platform/gfx/gfx_types.h"

namespace gfx {

struct RhwVertex {
    float x, y, z, rhw;
    Color color;
    float u, v;
};
inline constexpr uint32_t kRhwFormat = vertex_format::PositionRhw | vertex_format::Diffuse | vertex_format::Tex1;

}  // namespace gfx
