#pragma once
// Flat drawing over the scene in viewport fractions (pictures, filled rectangles, outlines) and batches of
// lit 3D triangles, with the two vertex formats the rest of the engine shares.
#include <cstdint>
#include <memory>

#include "platform/gfx/device.h"

// A pre-transformed vertex: pixels from the top left, never lit.
struct ScreenVertex {
    float x, y, z, rhw;
    uint32_t colour;  // ARGB
    float u, v;
};
static_assert(sizeof(ScreenVertex) == 28);
constexpr uint32_t kScreenVertexFormat =
    gfx::vertex_format::PositionRhw | gfx::vertex_format::Diffuse | gfx::vertex_format::Tex1;  // 0x144

// Six vertices of two triangles over a pixel rectangle, with texture coordinates u0,v0 at its top left
// and u1,v1 at its bottom right: bottom left, top left, bottom right, top right, bottom right, top left.
void MakeScreenQuad(ScreenVertex* out, float left, float top, float width, float height, uint32_t colour, float u0,
                    float v0, float u1, float v1);

// A vertex in world space with a normal, for lit triangles.
struct GridVertex {
    float x, y, z;
    float nx, ny, nz;
    uint32_t colour;  // ARGB
    float u, v;
};
static_assert(sizeof(GridVertex) == 36);
constexpr uint32_t kGridVertexFormat = gfx::vertex_format::Position | gfx::vertex_format::Normal |
                                       gfx::vertex_format::Diffuse | gfx::vertex_format::Tex1;  // 0x152

constexpr int kScreenBufferVertices = 32;
constexpr int kTriangleBatchCapacity = 6144;

// Colour of a vertex from an RGB value (low 24 bits) and a separate alpha byte.
constexpr uint32_t MakeVertexColour(uint32_t rgb, uint32_t alpha) { return (alpha << 24) | (rgb & 0xFFFFFF); }

class CDrawManager {
public:
    CDrawManager() = default;
    // Takes its reset hooks with it: the device layer must never call into a deleted manager.
    ~CDrawManager();
    CDrawManager(const CDrawManager&) = delete;
    CDrawManager& operator=(const CDrawManager&) = delete;

    bool Init();
    bool InitManager();
    bool InvalidateDeviceObjects();
    bool ReleaseManager();

    void SetSpriteAlpha(uint32_t argb) { m_SpriteColour = argb; }
    uint32_t GetSpriteAlpha() const { return m_SpriteColour; }

    bool DrawSprite(int textureId, float x, float y, float width, float height, bool frame, uint32_t frameRgb,
                    uint32_t frameAlpha);
    bool DrawSpriteUV(int textureId, float x, float y, float width, float height, float uMax, float vMax, bool frame,
                      uint32_t frameRgb, uint32_t frameAlpha);
    bool FillRect(float x, float y, float width, float height, uint32_t rgb, uint32_t alpha);
    bool FillBox(float top, float left, float bottom, float right, uint32_t rgb, uint32_t alpha);
    bool DrawFrame(float top, float left, float bottom, float right, float thickness, uint32_t rgb, uint32_t alpha);

    bool CreateTriangleBuffer();
    bool BeginTriangles();
    bool AddTriangle(const GridVertex& a, const GridVertex& b, const GridVertex& c);
    bool AddColouredTriangle(const gfx::Float3& a, const gfx::Float3& b, const gfx::Float3& c, uint32_t colourA,
                             uint32_t colourB, uint32_t colourC);
    bool EndTriangles();
    bool DrawTriangles();
    bool ReleaseTriangleBuffer();
    int GetTriangleCount() const { return m_nTriangles; }

    bool DrawTriangle(const gfx::Float3& a, const gfx::Float3& b, const gfx::Float3& c, uint32_t argb);
    static void MakeGridVertex(GridVertex* out, float x, float y, float z, uint32_t argb);

private:
    bool DrawSpriteQuad(int textureId, float x, float y, float width, float height, float u0, float v0, float u1,
                        float v1, bool frame, uint32_t frameRgb, uint32_t frameAlpha, bool setMaterial);
    bool DrawScreenTriangles(const ScreenVertex* vertices, int count);
    void ApplyInverseBlend();

    bool m_bInverseBlend = false;
    bool m_bHooksRegistered = false;
    std::unique_ptr<gfx::VertexBuffer> m_p2DBuffer;
    std::unique_ptr<gfx::VertexBuffer> m_pTriangleBuffer;
    GridVertex* m_pWrite = nullptr;
    int m_nTriangles = 0;
    uint32_t m_SpriteColour = 0;
};

extern CDrawManager* g_pDrawManager;
