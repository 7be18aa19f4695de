/*
 * Computes the lake's geometry and ripple texels as plain values, without touching the device.
 * RippleAt works out one texel from its position alone, BuildLakeBackdrop fills a standing quad at
 * z = 0, and BuildWaterGrid lays its cells in the plane y = 0, from z -1250 to -750.
 */
#include "rlib/scenery/lake_water.h"

#include <cmath>

namespace {

constexpr float kBackdropTopV = 0.57421875f;  // the picture's part above the water line
constexpr float kWaterNearZ = -1250.0f;
constexpr float kWaterDepth = 500.0f;
constexpr float kWaterTopV = 0.7f;

int Term(double value) { return static_cast<int>(std::trunc(value)); }

}  // namespace

// The position is taken from the centre, -0.5 up to just under 0.5, and the rings fade with the
// distance from it while the swells do not. Each term is cut to an integer on its own, so a sum
// stays within 64 + 32 + 16 = 112 either way and fits int8_t. The centre texel (128, 128) gives du
// = 112, dv = 0.
RippleTexel RippleAt(int column, int row) {
    const double x = column / static_cast<double>(kRippleMapSize) - 0.5;
    const double y = row / static_cast<double>(kRippleMapSize) - 0.5;
    const double r = std::sqrt(x * x + y * y);
    const double fade = std::exp(-5 * r);
    const int du = Term(64 * std::cos(300 * r) * fade) + Term(32 * std::cos(150 * (x + y))) +
                   Term(16 * std::cos(140 * (0.85 * x - y)));
    const int dv = Term(64 * std::sin(300 * r) * fade) + Term(32 * std::sin(150 * (x + y))) +
                   Term(16 * std::sin(140 * (0.85 * x - y)));
    return {static_cast<int8_t>(du), static_cast<int8_t>(dv)};
}

void BuildLakeBackdrop(SkyVertex (&quad)[4]) {
    const uint32_t white = 0xFFFFFFFF;
    quad[0] = {-1000, 1000, 0, white, 0, 0};
    quad[1] = {1000, 1000, 0, white, 1, 0};
    quad[2] = {-1000, 0, 0, white, 0, kBackdropTopV};
    quad[3] = {1000, 0, 0, white, 1, kBackdropTopV};
}

std::vector<SkyVertex> BuildWaterGrid(int points) {
    std::vector<SkyVertex> triangles;
    // One point makes no cell, and the step would divide by zero.
    if (points < 2) return triangles;
    const float step = 1.0f / static_cast<float>(points - 1);
    auto at = [&](int i, int j) {
        const float across = static_cast<float>(i) * step, up = static_cast<float>(j) * step;
        return SkyVertex{-1000 + 2000 * across, 0, kWaterNearZ + kWaterDepth * up, 0xFFFFFFFF, across, kWaterTopV * up};
    };
    triangles.reserve(static_cast<size_t>(6 * (points - 1) * (points - 1)));
    for (int j = 0; j + 1 < points; ++j) {
        for (int i = 0; i + 1 < points; ++i) {
            // Clockwise seen from above, the side the camera looks at the water from.
            triangles.push_back(at(i, j));
            triangles.push_back(at(i, j + 1));
            triangles.push_back(at(i + 1, j + 1));
            triangles.push_back(at(i, j));
            triangles.push_back(at(i + 1, j + 1));
            triangles.push_back(at(i + 1, j));
        }
    }
    return triangles;
}
