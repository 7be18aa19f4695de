#pragma once
// The GLSL 3.30 sources of one shader key: fixed-function vertex processing (transform, per-vertex
// lighting in eye space) and the texture stages, specular add and alpha test, with only the paths the
// key asks for.
#include <string>

#include "platform/gfx/shader_key.h"

namespace gfx {

// Values a light takes in the lights uniform array: position + type, direction + range, diffuse,
// specular, ambient, attenuation + falloff, cos(theta/2), cos(phi/2).
constexpr int kLightVec4s = 7;

// Pixel centres sit on integer coordinates, so screen-space positions move half a pixel right and down.
// Downward slightly less than half, so an edge through a row of centres keeps the row below it (top-left
// fill rule on a top-down screen) and not the row above, as GL's bottom-up rule would.
constexpr float kColumnShift = 0.5f;
constexpr float kRowShift = 0.5f - 1.0f / 64.0f;

std::string VertexShaderSource(const ShaderKey& key);
std::string FragmentShaderSource(const ShaderKey& key);

}  // namespace gfx
