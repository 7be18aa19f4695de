#pragma once
// GLSL 330 sources of the program that reproduces the fixed-function pipeline subset.
namespace gfx {
extern const char* const kFixedFunctionVertexShader;
extern const char* const kFixedFunctionFragmentShader;
constexpr int kMaxLights = 8;
constexpr int kLightVec4s = 7;  // vec4 slots per light in the packed light table
}  // namespace gfx
