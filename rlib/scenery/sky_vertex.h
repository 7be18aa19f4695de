#pragma once
// The vertex of the sky quad and the globes: a position, an ARGB colour and one texture coordinate.
#include <cstdint>

#include "platform/gfx/gfx_types.h"

struct SkyVertex {
    float x, y, z;
    uint32_t colour;  // ARGB
    float u, v;
};
static_assert(sizeof(SkyVertex) == 24);
constexpr uint32_t kSkyVertexFormat =
    gfx::vertex_format::Position | gfx::vertex_format::Diffuse | gfx::vertex_format::Tex1;  // 0x142
