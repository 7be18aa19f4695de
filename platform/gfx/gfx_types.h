#pragma once
// Value types, state names and flags of our drawing device. The device reproduces the fixed-function
// model the drawing code was written for: ARGB colours stored B,G,R,A in memory, row-vector matrices,
// clockwise front faces, pixel centres at integer coordinates.
#include <cstdint>
#include <type_traits>

// Transforms are the math module's row-vector Matrix: its memory equals a column-major matrix for column
// vectors, so it uploads to the shader unchanged.
#include "platform/gfx/math/gfx_math.h"

namespace gfx {

// 32-bit colour 0xAARRGGBB; little-endian memory order is B, G, R, A.
using Color = uint32_t;

constexpr Color MakeArgb(uint32_t a, uint32_t r, uint32_t g, uint32_t b) {
    return ((a & 0xFF) << 24) | ((r & 0xFF) << 16) | ((g & 0xFF) << 8) | (b & 0xFF);
}

struct ColorValue {
    float r = 0, g = 0, b = 0, a = 0;
};

struct Float3 {
    float x = 0, y = 0, z = 0;
};

struct Size {
    int width = 0;
    int height = 0;
};

struct Viewport {
    uint32_t x = 0, y = 0, width = 0, height = 0;
    float minZ = 0.0f, maxZ = 1.0f;
};

enum class LightType : uint32_t { Point = 1, Spot = 2, Directional = 3 };

// A light in world space. Spot cones: theta the inner, phi the outer full angle in radians.
struct Light {
    LightType type = LightType::Directional;
    ColorValue diffuse, specular, ambient;
    Float3 position;
    Float3 direction{0, 0, 1};
    float range = 0;
    float falloff = 0;
    float attenuation0 = 0, attenuation1 = 0, attenuation2 = 0;
    float theta = 0, phi = 0;
};

struct Material {
    ColorValue diffuse, ambient, specular, emissive;
    float power = 0;
};

enum class RenderState : uint32_t {
    ZEnable,
    ZWriteEnable,
    ZFunc,
    FillMode,
    ShadeMode,
    AlphaTestEnable,
    AlphaRef,
    AlphaFunc,
    AlphaBlendEnable,
    SrcBlend,
    DestBlend,
    CullMode,
    DitherEnable,
    SpecularEnable,
    Lighting,
    Ambient,
    StencilEnable,
    Clipping,
    EdgeAntialias,
    ClipPlaneEnable,
    VertexBlend,
    IndexedVertexBlendEnable,
    FogEnable,
    ColorVertex,
    LocalViewer,
    NormalizeNormals,
    DiffuseMaterialSource,
    SpecularMaterialSource,
    AmbientMaterialSource,
    EmissiveMaterialSource,
    TextureFactor,
    Count
};

enum class FillMode : uint32_t { Point = 1, Wireframe = 2, Solid = 3 };
enum class ShadeMode : uint32_t { Flat = 1, Gouraud = 2 };
// Which winding is culled, as seen on screen.
enum class CullMode : uint32_t { None = 1, Clockwise = 2, CounterClockwise = 3 };
enum class CompareFunc : uint32_t {
    Never = 1, Less, Equal, LessEqual, Greater, NotEqual, GreaterEqual, Always
};
enum class BlendFactor : uint32_t {
    Zero = 1, One, SrcColor, InvSrcColor, SrcAlpha, InvSrcAlpha, DestAlpha, InvDestAlpha,
    DestColor, InvDestColor, SrcAlphaSat
};
enum class MaterialSource : uint32_t { Material = 0, Color1 = 1, Color2 = 2 };
enum class VertexBlend : uint32_t { Disable = 0 };

enum class StageState : uint32_t {
    ColorOp,
    ColorArg1,
    ColorArg2,
    AlphaOp,
    AlphaArg1,
    AlphaArg2,
    TexCoordIndex,
    AddressU,
    AddressV,
    MagFilter,
    MinFilter,
    MipFilter,
    TextureTransformFlags,
    Count
};

enum class StageOp : uint32_t {
    Disable = 1,
    SelectArg1,
    SelectArg2,
    Modulate,
    Modulate2x,
    Modulate4x,
    Add,
    AddSigned,
    AddSigned2x,
    Subtract,
    AddSmooth,
    BlendDiffuseAlpha,
    BlendTextureAlpha,
    BlendFactorAlpha,
    BlendTextureAlphaPm,
    BlendCurrentAlpha,
    BumpEnvMap,      // accepted; drawn as select of the current colour (no bump map support)
    DotProduct3,
};

// Stage arguments: a source in the low bits, optionally or-ed with a modifier.
namespace stage_arg {
constexpr uint32_t Diffuse = 0;
constexpr uint32_t Current = 1;
constexpr uint32_t Texture = 2;
constexpr uint32_t Factor = 3;
constexpr uint32_t Specular = 4;
constexpr uint32_t Complement = 0x10;
constexpr uint32_t AlphaReplicate = 0x20;
}  // namespace stage_arg

enum class TextureFilter : uint32_t { None = 0, Point = 1, Linear = 2, Anisotropic = 3 };
enum class TextureAddress : uint32_t { Wrap = 1, Mirror = 2, Clamp = 3, Border = 4 };
enum class TextureTransform : uint32_t { Disable = 0 };

enum class TransformKind : uint32_t { World, View, Projection, Count };

// Vertex format flags: one position kind, then optional parts in this memory order:
// position (3 floats, or 4 with reciprocal w), normal (3 floats), diffuse ARGB, specular ARGB, texture
// coordinate sets (2 floats each).
namespace vertex_format {
constexpr uint32_t Position = 0x002;
constexpr uint32_t PositionRhw = 0x004;
constexpr uint32_t Normal = 0x010;
constexpr uint32_t Diffuse = 0x040;
constexpr uint32_t Specular = 0x080;
constexpr uint32_t Tex1 = 0x100;
constexpr uint32_t Tex2 = 0x200;
constexpr uint32_t TexCountMask = 0xF00;
constexpr uint32_t TexCountShift = 8;
}  // namespace vertex_format

// Bytes of one vertex of a format; 0 for a format without a position.
uint32_t VertexSize(uint32_t format);

enum class PrimitiveType : uint32_t {
    PointList = 1, LineList, LineStrip, TriangleList, TriangleStrip, TriangleFan
};

enum class Pool : uint32_t { Default, Managed };

namespace usage {
constexpr uint32_t Dynamic = 0x200;
constexpr uint32_t WriteOnly = 0x008;
}  // namespace usage

namespace lock {
constexpr uint32_t ReadOnly = 0x010;
constexpr uint32_t NoSysLock = 0x800;
constexpr uint32_t NoOverwrite = 0x1000;
constexpr uint32_t Discard = 0x2000;
}  // namespace lock

namespace clear {
constexpr uint32_t Target = 1;
constexpr uint32_t ZBuffer = 2;
constexpr uint32_t Stencil = 4;
}  // namespace clear

enum class Format : uint32_t {
    Unknown = 0,
    R8G8B8,
    A8R8G8B8,
    X8R8G8B8,
    R5G6B5,
    X1R5G5B5,
    A1R5G5B5,
    A4R4G4B4,
    A8,
    A8R3G3B2,
    X4R4G4B4,
    Dxt1,
    Dxt2,
    Dxt3,
    Dxt4,
    Dxt5,
    V8U8,
    D16,
    D24S8,
    // Depth formats a display system may offer besides the two our surfaces have.
    D15S1,
    D24X8,
    D24X4S4,
    D32,
};

// Bytes per texel of a texture format we can create, 0 for the others.
uint32_t BytesPerTexel(Format format);

enum class IndexFormat : uint32_t { Index16, Index32 };

// A few enums name their value through an enum class; the device takes the raw number.
template <typename E>
constexpr uint32_t ToValue(E e) {
    static_assert(std::is_enum_v<E>);
    return static_cast<uint32_t>(e);
}

}  // namespace gfx
