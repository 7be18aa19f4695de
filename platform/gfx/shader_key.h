#pragma once
// The states that change the path of the device's shaders, packed as a key: one program is generated and
// compiled for each key on first use. Everything else the states hold (matrices, colours, light
// positions, reference values) reaches the program as uniform values.
//
// Keys are normalised so that states which draw the same way give the same key: the stages after the
// first disabled one, the arguments an operation does not read and the lighting inputs of unlit vertices
// are all zero.
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <type_traits>

#include "platform/gfx/gfx_types.h"

namespace gfx {

struct ShaderStageKey {
    uint8_t colorOp = 0, colorArg1 = 0, colorArg2 = 0;
    uint8_t alphaOp = 0, alphaArg1 = 0, alphaArg2 = 0;  // alphaOp 0: the alpha is passed on
    uint8_t textured = 0;
    uint8_t texCoord = 0;  // which coordinate set of the vertex (0 or 1)
};

struct ShaderKey {
    static constexpr int kMaxLights = 8;

    // Vertex stage.
    uint8_t pretransformed = 0;
    uint8_t hasNormal = 0, hasDiffuse = 0, hasSpecular = 0;
    uint8_t lighting = 0, normalize = 0, localViewer = 0, litSpecular = 0;
    // Diffuse, ambient, specular, emissive: 0 the material's, 1 the vertex diffuse, 2 the vertex specular.
    std::array<uint8_t, 4> materialSource{};
    uint8_t lightCount = 0;
    std::array<uint8_t, kMaxLights> lightTypes{};  // LightType values of the enabled lights, in order
    // Fragment stage.
    uint8_t stageCount = 0;
    std::array<ShaderStageKey, 2> stages{};
    uint8_t specularAdd = 0;
    uint8_t alphaFunc = 0;  // a CompareFunc value; 0 when no alpha test runs

    bool operator==(const ShaderKey& other) const { return std::memcmp(this, &other, sizeof *this) == 0; }
    bool operator!=(const ShaderKey& other) const { return !(*this == other); }
    size_t Hash() const {
        const auto* p = reinterpret_cast<const uint8_t*>(this);
        uint64_t h = 1469598103934665603ull;
        for (size_t i = 0; i < sizeof *this; ++i) h = (h ^ p[i]) * 1099511628211ull;
        return size_t(h);
    }
};
static_assert(std::has_unique_object_representations_v<ShaderKey>, "a key is compared as bytes: no padding");

// A modulate by an all-ones texture factor is its other argument, so the key names that argument alone and
// the program does one product less per pixel (the sky's second stage is such a modulate). op, arg1 and
// arg2 are a stage's colour or alpha operation and arguments as the key holds them.
inline void SelectInsteadOfWhiteModulate(uint32_t factor, uint8_t* op, uint8_t* arg1, uint8_t* arg2) {
    constexpr uint8_t kModulate = uint8_t(StageOp::Modulate), kSelectArg1 = uint8_t(StageOp::SelectArg1);
    constexpr uint8_t kFactor = uint8_t(stage_arg::Factor);
    if (factor != 0xFFFFFFFFu || *op != kModulate) return;
    if (*arg2 == kFactor) {
        *op = kSelectArg1, *arg2 = 0;
    } else if (*arg1 == kFactor) {
        *op = kSelectArg1, *arg1 = *arg2, *arg2 = 0;
    }
}

}  // namespace gfx
