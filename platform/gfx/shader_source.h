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

std::string VertexShaderSource(const ShaderKey& key);
std::string FragmentShaderSource(const ShaderKey& key);

}  // namespace gfx
