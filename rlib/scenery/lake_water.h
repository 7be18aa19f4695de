#pragma once
// The lake's water as data: the ripple bump map's texels, the backdrop quad and the flat water grid.
#include <cstdint>
#include <vector>

#include "rlib/scenery/sky_vertex.h"

constexpr int kRippleMapSize = 256;

// The ripple's offsets at one texel: rings spreading from the centre with two crossing swells.
struct RippleTexel {
    int8_t du, dv;
};
RippleTexel RippleAt(int column, int row);

// The picture behind the water, from (-1000, 0, 0) to (1000, 1000, 0), as a strip of four vertices.
void BuildLakeBackdrop(SkyVertex (&quad)[4]);
// A flat grid of points x points across x -1000..1000 and z from -1250, as a triangle list (two
// triangles a cell); u runs across 0..1 and v up to 0.7.
std::vector<SkyVertex> BuildWaterGrid(int points);
