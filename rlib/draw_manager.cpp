/*
 * Draws flat pictures, rectangles and outlines over the scene, and coloured triangles in 3D. The
 * flat calls take fractions of the viewport, turn them into pixel quads and send them through one
 * small vertex buffer that is refilled for each draw. Triangle batches have a buffer of their own
 * and a fixed order: create, begin, add, end, draw. Init registers hooks through which the device
 * layer drops and remakes the flat buffer around a reset. The flat and batch draws return true
 * when there is no device or buffer, so a skipped draw is not an error to the caller.
 */
#include "rlib/draw_manager.h"

#include <cstdio>
#include <cstring>

#include "rlib/device_object_hooks.h"
#include "rlib/display_device.h"
#include "rlib/texture_manager.h"

CDrawManager* g_pDrawManager = nullptr;

void MakeScreenQuad(ScreenVertex* out, float left, float top, float width, float height, uint32_t colour, float u0,
                    float v0, float u1, float v1) {
    const ScreenVertex bl{left, top + height, 0, 1, colour, u0, v1}, tl{left, top, 0, 1, colour, u0, v0},
        br{left + width, top + height, 0, 1, colour, u1, v1}, tr{left + width, top, 0, 1, colour, u1, v0};
    // Both triangles run clockwise on screen, so culling treats the two halves alike.
    out[0] = bl;
    out[1] = tl;
    out[2] = br;
    out[3] = tr;
    out[4] = br;
    out[5] = tl;
}

namespace {

using gfx::RenderState;
using gfx::StageOp;
using gfx::StageState;

// Needs a live device. The size is read again for each draw, so a changed viewport takes effect at
// once.
void ViewportSize(float* width, float* height) {
    const gfx::Viewport& viewport = g_pDevice->GetViewport();
    *width = static_cast<float>(viewport.width);
    *height = static_cast<float>(viewport.height);
}

const gfx::Material kFlatMaterial{{1, 1, 1, 1}, {1, 1, 1, 1}, {0, 0, 0, 0}, {0, 0, 0, 0}, 0};

// SelectArg1 passes one source through unmixed, so texture and vertex colour are never multiplied.
// The choice stays set on the device after the draw.
void SelectStage0(uint32_t colourArg, uint32_t alphaArg) {
    g_pDevice->SetTextureStageState(0, StageState::ColorOp, StageOp::SelectArg1);
    g_pDevice->SetTextureStageState(0, StageState::ColorArg1, colourArg);
    g_pDevice->SetTextureStageState(0, StageState::AlphaOp, StageOp::SelectArg1);
    g_pDevice->SetTextureStageState(0, StageState::AlphaArg1, alphaArg);
}

}  // namespace

CDrawManager::~CDrawManager() {
    // Empty functions replace the hooks. A manager that never registered, or was already released,
    // leaves the slot alone.
    if (m_bHooksRegistered) RegisterDeviceObjectHooks(DeviceObjectOwner::DrawManager, {}, {});
}

// Succeeds even if the buffer could not be made: the flat draws then skip, and the restore hook
// tries again after a reset. The hooks hold this pointer, so the object must stay where it is
// while they are registered.
bool CDrawManager::Init() {
    m_bInverseBlend = false;
    // The device layer drops the 2D buffer before a reset and has it made again after, first of all.
    RegisterDeviceObjectHooks(
        DeviceObjectOwner::DrawManager, [this] { InvalidateDeviceObjects(); }, [this] { InitManager(); });
    m_bHooksRegistered = true;
    InitManager();
    m_SpriteColour = 0;
    return true;
}

bool CDrawManager::InitManager() {
    m_p2DBuffer.reset();
    if (g_pDevice) {
        // The buffer is created without a vertex format because DrawScreenTriangles sets one
        // before drawing.
        m_p2DBuffer = g_pDevice->CreateVertexBuffer(kScreenBufferVertices * sizeof(ScreenVertex),
                                                    gfx::usage::Dynamic | gfx::usage::WriteOnly, 0, gfx::Pool::Default);
    }
    if (!m_p2DBuffer) {
        std::fputs("CDrawManager::InitManager() - didn't create verts\n", stderr);
        return false;
    }
    return true;
}

bool CDrawManager::InvalidateDeviceObjects() {
    m_p2DBuffer.reset();
    return true;
}

bool CDrawManager::ReleaseManager() {
    // The hooks go first, so that a later reset cannot make the buffer again for a released
    // manager.
    RegisterDeviceObjectHooks(DeviceObjectOwner::DrawManager, {}, {});
    m_bHooksRegistered = false;
    // The write pointer leads into the triangle buffer and must not outlive it.
    m_pWrite = nullptr;
    m_pTriangleBuffer.reset();
    return InvalidateDeviceObjects();
}

// Swapped blend factors, when asked for, over the standard ones.
void CDrawManager::ApplyInverseBlend() {
    // With the factors swapped, alpha 255 leaves the background as it was and alpha 0 shows the
    // source in full. Call this after SetDefaultRenderStates(), which would otherwise have the
    // last word.
    if (m_bInverseBlend) {
        g_pDevice->SetRenderState(RenderState::SrcBlend, gfx::BlendFactor::InvSrcAlpha);
        g_pDevice->SetRenderState(RenderState::DestBlend, gfx::BlendFactor::SrcAlpha);
    }
}

bool CDrawManager::DrawScreenTriangles(const ScreenVertex* vertices, int count) {
    void* target = nullptr;
    // The buffer holds 32 vertices, enough for five quads; a larger request is refused whole.
    // Discard gives up the old contents, so the driver need not wait for an earlier draw that
    // still reads them.
    if (!m_p2DBuffer || count > kScreenBufferVertices ||
        !m_p2DBuffer->Lock(0, 0, &target, gfx::lock::Discard)) {
        return false;
    }
    std::memcpy(target, vertices, sizeof(ScreenVertex) * count);
    m_p2DBuffer->Unlock();
    g_pDevice->SetVertexFormat(kScreenVertexFormat);
    g_pDevice->SetStreamSource(m_p2DBuffer.get(), sizeof(ScreenVertex));
    // The count becomes triangles: a quad's 6 vertices make 2, a frame's 24 make 8.
    return g_pDevice->DrawPrimitive(gfx::PrimitiveType::TriangleList, 0, count / 3);
}

bool CDrawManager::FillRect(float x, float y, float width, float height, uint32_t rgb, uint32_t alpha) {
    if (!g_pDevice || !m_p2DBuffer) return true;
    SetDefaultRenderStates();
    ApplyInverseBlend();
    g_pDevice->SetMaterial(kFlatMaterial);
    SelectStage0(gfx::stage_arg::Diffuse, gfx::stage_arg::Diffuse);
    float w, h;
    ViewportSize(&w, &h);
    ScreenVertex quad[6];
    // On an 800 pixel wide viewport, x 0.25 and width 0.5 give a quad from pixel 200 to pixel 600.
    MakeScreenQuad(quad, w * x, h * y, w * width, h * height, MakeVertexColour(rgb, alpha), 0, 0, 0, 0);
    DrawScreenTriangles(quad, 6);
    return true;
}

bool CDrawManager::FillBox(float top, float left, float bottom, float right, uint32_t rgb, uint32_t alpha) {
    // Edges become origin and size: top 0.1, left 0.2, bottom 0.4, right 0.7 is x 0.2, y 0.1,
    // width 0.5, height 0.3.
    return FillRect(left, top, right - left, bottom - top, rgb, alpha);
}

// Shared by both sprite calls. The optional frame is a larger plain quad drawn first, so the
// picture covers its middle and only a border is left showing.
bool CDrawManager::DrawSpriteQuad(int textureId, float x, float y, float width, float height, float u0, float v0,
                                  float u1, float v1, bool frame, uint32_t frameRgb, uint32_t frameAlpha,
                                  bool setMaterial) {
    if (!g_pDevice || !m_p2DBuffer) return true;
    SetDefaultRenderStates();
    if (g_pTextureManager) g_pTextureManager->SetTexture(textureId, 0);
    ApplyInverseBlend();
    g_pDevice->SetRenderState(RenderState::Lighting, 0u);
    if (setMaterial) g_pDevice->SetMaterial(kFlatMaterial);
    float w, h;
    ViewportSize(&w, &h);
    if (frame) {
        SelectStage0(gfx::stage_arg::Diffuse, gfx::stage_arg::Diffuse);
        ScreenVertex quad[6];
        // The border is a tenth of the picture on each side: x 0.5 with width 0.2 gives a frame
        // from 0.48 to 0.72 around a picture from 0.5 to 0.7.
        MakeScreenQuad(quad, w * (x - width / 10), h * (y - height / 10), w * (width + width / 5),
                       h * (height + height / 5), MakeVertexColour(frameRgb, frameAlpha), 0, 0, 0, 0);
        DrawScreenTriangles(quad, 6);
    }
    // Without a sprite colour the texture's own alpha decides; with one, its alpha fades the whole picture.
    const bool tinted = m_SpriteColour != 0;
    SelectStage0(gfx::stage_arg::Texture, tinted ? gfx::stage_arg::Diffuse : gfx::stage_arg::Texture);
    ScreenVertex quad[6];
    // Only the alpha of the sprite colour has an effect, as the colour channels come from the
    // texture: 0x80FF0000 draws at about half strength with no red.
    MakeScreenQuad(quad, w * x, h * y, w * width, h * height, tinted ? m_SpriteColour : 0, u0, v0, u1, v1);
    DrawScreenTriangles(quad, 6);
    // Unbound so that later draws do not go on sampling this picture.
    g_pDevice->SetTexture(0, nullptr);
    return true;
}

bool CDrawManager::DrawSprite(int textureId, float x, float y, float width, float height, bool frame,
                              uint32_t frameRgb, uint32_t frameAlpha) {
    // Crops one percent from each edge, about 2.6 texels of a 256 texel texture, which keeps
    // bilinear filtering away from the border. The material in force is left as it is.
    return DrawSpriteQuad(textureId, x, y, width, height, 0.01f, 0.01f, 0.99f, 0.99f, frame, frameRgb, frameAlpha,
                          false);
}

bool CDrawManager::DrawSpriteUV(int textureId, float x, float y, float width, float height, float uMax, float vMax,
                                bool frame, uint32_t frameRgb, uint32_t frameAlpha) {
    // Starts at the texture's corner, for a picture that fills only part of it: 640 of 1024 texels
    // is a uMax of 0.625.
    return DrawSpriteQuad(textureId, x, y, width, height, 0, 0, uMax, vMax, frame, frameRgb, frameAlpha, true);
}

bool CDrawManager::DrawFrame(float top, float left, float bottom, float right, float thickness, uint32_t rgb,
                             uint32_t alpha) {
    // Unlike the fills, this does not set the default render states, so blending stays as the
    // caller left it.
    if (!g_pDevice || !m_p2DBuffer) return true;
    g_pDevice->SetVertexFormat(kScreenVertexFormat);
    g_pDevice->SetStreamSource(m_p2DBuffer.get(), sizeof(ScreenVertex));
    g_pDevice->SetRenderState(RenderState::SpecularEnable, 0u);
    g_pDevice->SetRenderState(RenderState::Lighting, 0u);
    g_pDevice->SetMaterial(kFlatMaterial);
    SelectStage0(gfx::stage_arg::Diffuse, gfx::stage_arg::Diffuse);
    float w, h;
    ViewportSize(&w, &h);
    // Thickness is a fraction of the viewport height for upright bars too, so all four are equally
    // thick in pixels: 0.01 of 600 is 6.
    const float lx = w * left, ty = h * top, bw = w * (right - left), bh = h * (bottom - top), t = h * thickness;
    const uint32_t colour = MakeVertexColour(rgb, alpha);
    ScreenVertex bars[24];
    MakeScreenQuad(bars, lx, ty, t, bh, colour, 0, 0, 0, 0);            // left
    MakeScreenQuad(bars + 6, lx, ty, bw, t, colour, 0, 0, 0, 0);        // top
    MakeScreenQuad(bars + 12, lx, ty + bh, bw, t, colour, 0, 0, 0, 0);  // below the bottom edge
    MakeScreenQuad(bars + 18, lx + bw, ty, t, bh, colour, 0, 0, 0, 0);  // right of the right edge
    DrawScreenTriangles(bars, 24);
    return true;
}

bool CDrawManager::CreateTriangleBuffer() {
    m_pWrite = nullptr;
    m_nTriangles = 0;
    m_pTriangleBuffer.reset();
    if (!g_pDevice) return false;
    // Room for 6144 triangles of three 36-byte vertices, 663,552 bytes. BeginTriangles does not
    // create the buffer, so this has to come first.
    m_pTriangleBuffer = g_pDevice->CreateVertexBuffer(kTriangleBatchCapacity * 3 * sizeof(GridVertex),
                                                      gfx::usage::Dynamic | gfx::usage::WriteOnly, kGridVertexFormat,
                                                      gfx::Pool::Default);
    return m_pTriangleBuffer != nullptr;
}

bool CDrawManager::BeginTriangles() {
    m_nTriangles = 0;
    m_pWrite = nullptr;
    if (!m_pTriangleBuffer) return false;
    void* target = nullptr;
    if (!m_pTriangleBuffer->Lock(0, 0, &target, gfx::lock::Discard)) {
        // After a failed lock the buffer is given up, and batches stay refused until
        // CreateTriangleBuffer() succeeds again.
        m_pTriangleBuffer.reset();
        return false;
    }
    m_pWrite = static_cast<GridVertex*>(target);
    return true;
}

bool CDrawManager::AddTriangle(const GridVertex& a, const GridVertex& b, const GridVertex& c) {
    // A full batch refuses more rather than writing past the buffer.
    if (!m_pWrite || m_nTriangles >= kTriangleBatchCapacity) return false;
    // The memory is write-only: whole vertices are stored in order and nothing is read back.
    m_pWrite[0] = a;
    m_pWrite[1] = b;
    m_pWrite[2] = c;
    m_pWrite += 3;
    ++m_nTriangles;
    return true;
}

bool CDrawManager::AddColouredTriangle(const gfx::Float3& a, const gfx::Float3& b, const gfx::Float3& c,
                                       uint32_t colourA, uint32_t colourB, uint32_t colourC) {
    // Zeroed first because MakeGridVertex leaves the texture coordinates alone.
    GridVertex va{}, vb{}, vc{};
    MakeGridVertex(&va, a.x, a.y, a.z, colourA);
    MakeGridVertex(&vb, b.x, b.y, b.z, colourB);
    MakeGridVertex(&vc, c.x, c.y, c.z, colourC);
    return AddTriangle(va, vb, vc);
}

bool CDrawManager::EndTriangles() {
    if (!m_pTriangleBuffer || !m_pWrite) return false;
    // Cleared before the unlock, which ends the pointer's validity. A null pointer also tells
    // DrawTriangles that the batch is closed.
    m_pWrite = nullptr;
    if (!m_pTriangleBuffer->Unlock()) {
        m_pTriangleBuffer.reset();
        return false;
    }
    return true;
}

bool CDrawManager::DrawTriangles() {
    // A batch still being written is skipped. The count survives the draw, so a closed batch can
    // be drawn again each frame without refilling.
    if (!g_pDevice || !m_pTriangleBuffer || m_pWrite || m_nTriangles == 0) return true;
    g_pDevice->SetRenderState(RenderState::Lighting, 1u);
    g_pDevice->SetVertexFormat(kGridVertexFormat);
    g_pDevice->SetStreamSource(m_pTriangleBuffer.get(), sizeof(GridVertex));
    g_pDevice->DrawPrimitive(gfx::PrimitiveType::TriangleList, 0, m_nTriangles);
    return true;
}

bool CDrawManager::ReleaseTriangleBuffer() {
    m_pWrite = nullptr;
    m_pTriangleBuffer.reset();
    return true;
}

// Uses a temporary buffer, so it leaves an open batch untouched, at the cost of a buffer creation
// per call. Texture coordinates are not written, and stage 0 takes only the vertex colour.
bool CDrawManager::DrawTriangle(const gfx::Float3& a, const gfx::Float3& b, const gfx::Float3& c, uint32_t argb) {
    if (!g_pDevice) return false;
    std::unique_ptr<gfx::VertexBuffer> buffer = g_pDevice->CreateVertexBuffer(
        3 * sizeof(GridVertex), gfx::usage::Dynamic | gfx::usage::WriteOnly, kGridVertexFormat, gfx::Pool::Default);
    void* target = nullptr;
    if (!buffer || !buffer->Lock(0, 0, &target, gfx::lock::Discard)) return false;
    auto* vertices = static_cast<GridVertex*>(target);
    MakeGridVertex(&vertices[0], a.x, a.y, a.z, argb);
    MakeGridVertex(&vertices[1], b.x, b.y, b.z, argb);
    MakeGridVertex(&vertices[2], c.x, c.y, c.z, argb);
    if (!buffer->Unlock()) return false;
    g_pDevice->SetRenderState(RenderState::Lighting, 0u);
    SelectStage0(gfx::stage_arg::Diffuse, gfx::stage_arg::Diffuse);
    g_pDevice->SetVertexFormat(kGridVertexFormat);
    g_pDevice->SetStreamSource(buffer.get(), sizeof(GridVertex));
    g_pDevice->DrawPrimitive(gfx::PrimitiveType::TriangleList, 0, 1);
    // The stream is detached before the local buffer is destroyed on return.
    g_pDevice->SetStreamSource(nullptr, 0);
    g_pDevice->SetRenderState(RenderState::Lighting, 1u);
    return true;
}

// The normal points straight up the y axis whatever the triangle's slope, so lighting does not
// vary with its tilt.
void CDrawManager::MakeGridVertex(GridVertex* out, float x, float y, float z, uint32_t argb) {
    out->x = x;
    out->y = y;
    out->z = z;
    out->nx = 0;
    out->ny = 1;
    out->nz = 0;
    out->colour = argb;
}
