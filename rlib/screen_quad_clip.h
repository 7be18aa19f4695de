#pragma once
#include <vector>

#include "platform/gfx/device.h"
#include "rlib/draw_manager.h"

// Cuts screen quads (six vertices each, laid out as MakeScreenQuad lays them) to an area: a quad wholly
// outside is left out, one across an edge is cut back to it with its texture coordinates moved in step,
// so that it draws the same pixels inside; six vertices that do not form such a quad, and a tail of fewer
// than six, pass unchanged. Appends to *out.
void ClipScreenQuads(const ScreenVertex* in, int count, const gfx::Device::ScreenArea& area, std::vector<ScreenVertex>* out);
