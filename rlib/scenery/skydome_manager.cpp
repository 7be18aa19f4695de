/*
 * Draws the background quad and keeps what it needs: a dynamic buffer of four vertices, the id of
 * the cloud texture and the scroll clock. Update advances the clock; Render picks the colours from
 * the options, rewrites the quad with them and the drift, then draws it plain or with the clouds.
 * DrawCloudOverlay draws the same quad again, so it depends on the last rewrite. The device object
 * hooks set in InitManager drop and remake the buffer, while the texture id stays as it is.
 */
#include "rlib/scenery/skydome_manager.h"

#include <cmath>
#include <cstring>

#include "data/options_data.h"
#include "rlib/device_object_hooks.h"
#include "rlib/display_device.h"
#include "rlib/scenery/frame_delta.h"
#include "rlib/texture_manager.h"

CSkydomeManager* g_pSkydomeManager = nullptr;

namespace {

using gfx::RenderState;
using gfx::StageOp;
using gfx::StageState;
namespace arg = gfx::stage_arg;

// Bottom left, top left, bottom right, top right: a strip of two triangles.
void FillQuad(SkyVertex (&quad)[4], uint32_t top, uint32_t bottom, float uOffset) {
    // The top edge leans towards the camera, z 50 against 300. The offset is added to both ends,
    // so the quad always spans one whole texture width: with 0.25, u runs from 0.25 to 1.25.
    quad[0] = {-2000, -2000, 300, bottom, 0 + uOffset, 1};
    quad[1] = {-2000, 2000, 50, top, 0 + uOffset, 0};
    quad[2] = {2000, -2000, 300, bottom, 1 + uOffset, 1};
    quad[3] = {2000, 2000, 50, top, 1 + uOffset, 0};
}

void SetLinearFilters(gfx::Device& d) {
    for (int stage = 0; stage < 2; ++stage) {
        d.SetTextureStageState(stage, StageState::MinFilter, gfx::TextureFilter::Linear);
        d.SetTextureStageState(stage, StageState::MagFilter, gfx::TextureFilter::Linear);
    }
}

}  // namespace

SkyScheme ChosenSkyScheme() {
    if (g_OptionsData.bBackgroundSky == 1) return SkyScheme::Sky;
    if (g_OptionsData.bBackgroundBlack == 1) return SkyScheme::Black;
    if (g_OptionsData.bBackgroundBlue == 1) return SkyScheme::Blue;
    if (g_OptionsData.bBackgroundWhite == 1) return SkyScheme::White;
    return SkyScheme::None;
}

CSkydomeManager::~CSkydomeManager() {
    // The hooks capture this, so they are replaced by empty ones before the object goes. An object
    // that never ran InitManager leaves the registered hooks alone.
    if (m_bHooksRegistered) RegisterDeviceObjectHooks(DeviceObjectOwner::SkyDome, {}, {});
    ReleaseTexture();
    InvalidateDeviceObjects();
}

// Index 0 and below give the sky's top colour, 1 to 5 its bottom colour and the rest opaque black.
uint32_t CSkydomeManager::GetDefaultColour(int index) {
    if (index < 1) return kSkyTopColour;
    if (index < 6) return kSkyBottomColour;
    return 0xff000000;
}

bool CSkydomeManager::InitManager() {
    m_nTextureId = -1;
    // The scroll is set before the texture is asked for, so it runs whether or not the texture exists.
    m_fScrollTime = 0;
    m_fScrollPeriod = kSkyScrollPeriod;
    m_fScrollFraction = 0;
    // Registered before the buffer is made, so if that fails a later restore tries again. Only the
    // texture decides the result.
    RegisterDeviceObjectHooks(
        DeviceObjectOwner::SkyDome, [this] { InvalidateDeviceObjects(); }, [this] { RestoreDeviceObjects(); });
    m_bHooksRegistered = true;
    CreateVertexBuffer();
    return CreateSkyTexture();
}

bool CSkydomeManager::CreateVertexBuffer() {
    m_pVertexBuffer.reset();
    if (!g_pDevice) return false;
    m_pVertexBuffer = g_pDevice->CreateVertexBuffer(4 * sizeof(SkyVertex), gfx::usage::Dynamic | gfx::usage::WriteOnly,
                                                    kSkyVertexFormat, gfx::Pool::Default);
    if (!m_pVertexBuffer) return false;
    // Filled at once with the Sky colours and no drift, so that GetQuad has defined vertices
    // before the first Render.
    return SetGradientColours(GetDefaultColour(0), GetDefaultColour(1), 0);
}

bool CSkydomeManager::CreateSkyTexture() {
    m_nCount1 = 1;
    m_nCount2 = 1;
    m_nTextureWidth = kSkyTextureSize;
    m_nTextureHeight = kSkyTextureSize;
    ReleaseTexture();
    if (g_pTextureManager) {
        const gfx::Format format = g_TextureFormats.a8r8g8b8 ? gfx::Format::A8R8G8B8 : gfx::Format::A4R4G4B4;
        m_nTextureId = g_pTextureManager->CreateTexture(format, "SkydomeManager", 248, kSkyTextureSize, kSkyTextureSize);
    }
    m_bTextureReady = m_nTextureId != -1 ? 1 : 0;
    return m_bTextureReady != 0;
}

bool CSkydomeManager::InvalidateDeviceObjects() {
    m_pVertexBuffer.reset();
    return true;
}

// The remade quad has the default colours; the next Render that draws writes the scheme's own and
// the drift again. The result is true even when no buffer could be made.
bool CSkydomeManager::RestoreDeviceObjects() {
    CreateVertexBuffer();
    return true;
}

gfx::Texture* CSkydomeManager::GetSkyTexture() const {
    return g_pTextureManager && m_nTextureId != -1 ? g_pTextureManager->GetTexture(m_nTextureId) : nullptr;
}

void CSkydomeManager::ReleaseTexture() {
    // An id that was never handed out is not the cache's to release.
    if (m_nTextureId != -1 && g_pTextureManager) g_pTextureManager->ReleaseTexture(m_nTextureId);
    m_nTextureId = -1;
    m_bTextureReady = 0;
}

bool CSkydomeManager::BindSkyTexture(int stage) const {
    if (m_nTextureId == -1 || !g_pTextureManager) return false;
    return g_pTextureManager->SetTexture(m_nTextureId, stage) == 0;
}

const SkyVertex* CSkydomeManager::GetQuad() const {
    return m_pVertexBuffer ? reinterpret_cast<const SkyVertex*>(m_pVertexBuffer->Contents()) : nullptr;
}

bool CSkydomeManager::SetGradientColours(uint32_t top, uint32_t bottom, float uOffset) {
    void* target = nullptr;
    if (!m_pVertexBuffer || !m_pVertexBuffer->Lock(0, 0, &target, gfx::lock::Discard)) return false;
    SkyVertex quad[4];
    FillQuad(quad, top, bottom, uOffset);
    std::memcpy(target, quad, sizeof(quad));
    m_pVertexBuffer->Unlock();
    return true;
}

void CSkydomeManager::Render() {
    uint32_t top = 0, bottom = 0;
    const SkyScheme scheme = ChosenSkyScheme();
    switch (scheme) {
        case SkyScheme::Sky:
        case SkyScheme::Blue: top = kSkyTopColour, bottom = kSkyBottomColour; break;
        case SkyScheme::Black: top = kBlackTopColour, bottom = kBlackBottomColour; break;
        case SkyScheme::White: top = kWhiteTopColour, bottom = kWhiteBottomColour; break;
        case SkyScheme::None: return;
    }
    if (!g_pDevice || !m_pVertexBuffer) return;
    // The clouds drift by their texture coordinates: u + fraction, which the wrapping address mode repeats.
    SetGradientColours(top, bottom, scheme == SkyScheme::Sky ? m_fScrollFraction : 0.0f);
    // Without its texture the Sky scheme stays a plain gradient rather than whatever an empty stage gives.
    if (scheme == SkyScheme::Sky && GetSkyTexture())
        DrawGradientWithClouds();
    else
        DrawGradient();
}

gfx::Matrix CSkydomeManager::SkyView() { return gfx::LookAtLH({0, 400, -1650}, {0, 0, 0}, {0, 1, 0}); }
// Divides the quad's half width by half the width the view covers where its top edge meets the
// quad. At depth 1609 that half is 1609 x 0.546 = 879, and 2000 / 879 gives about 2.28: at 300
// seconds a texture width, clouds there cross the view in about 132 seconds.
float CSkydomeManager::TextureWidthsPerViewWidth() {
    // The sky camera of SkyView and SkyProjection: its axis from the eye to the origin, and the ray along
    // the top edge of its view, half the field of view above the axis.
    const float eyeY = 400, eyeZ = -1650, halfWidth = 2000;
    const float tanHalfFov = std::tan(0.5f);
    const float length = std::sqrt(eyeY * eyeY + eyeZ * eyeZ);
    const float axisY = -eyeY / length, axisZ = -eyeZ / length;
    // The axis plus tan(half angle) times the unit vector at right angles to it. Its part along
    // the axis is 1, which makes the multiplier found below a depth.
    const float rayY = axisY + axisZ * tanHalfFov, rayZ = axisZ - axisY * tanHalfFov;
    // The quad's plane through its corners: z + y / 16 = 175. The ray's distance along the axis is its depth.
    const float depth = (175 - (eyeZ + eyeY / 16)) / (rayZ + rayY / 16);
    return halfWidth / (depth * tanHalfFov);
}

// The quad's corners lie about 1275 to 2460 deep along the sky camera's axis, well inside the near
// and far planes of 1 and 10000.
gfx::Matrix CSkydomeManager::SkyProjection() { return gfx::PerspectiveFovLH(1.0f, 1.0f, 1.0f, 10000.0f); }

// Has to come before a draw method's own states, which SetDefaultRenderStates could overwrite. It
// replaces all three transforms and does not put them back; g_pDevice must not be null.
void CSkydomeManager::ApplySkyCamera() {
    g_pDevice->SetTransform(gfx::TransformKind::World, gfx::Identity());
    g_pDevice->SetTransform(gfx::TransformKind::View, SkyView());
    g_pDevice->SetTransform(gfx::TransformKind::Projection, SkyProjection());
    // Depth is tested but not written under these, so everything drawn later lies in front of the sky.
    SetDefaultRenderStates();
}

void CSkydomeManager::DrawQuad() {
    g_pDevice->SetStreamSource(m_pVertexBuffer.get(), sizeof(SkyVertex));
    g_pDevice->DrawPrimitive(gfx::PrimitiveType::TriangleStrip, 0, 2);
}

void CSkydomeManager::DrawGradient() {
    gfx::Device& d = *g_pDevice;
    ApplySkyCamera();
    d.SetRenderState(RenderState::Lighting, 0u);
    d.SetRenderState(RenderState::AlphaTestEnable, 1u);
    d.SetRenderState(RenderState::AlphaBlendEnable, 1u);
    SetLinearFilters(d);
    d.SetRenderState(RenderState::CullMode, gfx::CullMode::None);
    d.SetVertexFormat(kSkyVertexFormat);
    // With no texture, colour and alpha both come from the vertices. Every scheme's colours have
    // alpha ff, so the alpha is full across the quad.
    d.SetTexture(0, nullptr);
    d.SetTextureStageState(0, StageState::ColorOp, StageOp::SelectArg1);
    d.SetTextureStageState(0, StageState::ColorArg1, arg::Diffuse);
    d.SetTextureStageState(0, StageState::AlphaOp, StageOp::SelectArg1);
    d.SetTextureStageState(0, StageState::AlphaArg1, arg::Diffuse);
    DrawQuad();
}

void CSkydomeManager::DrawGradientWithClouds() {
    gfx::Device& d = *g_pDevice;
    ApplySkyCamera();
    d.SetRenderState(RenderState::Lighting, 0u);
    // The texture's alpha mixes clouds and gradient inside the stages here and is not used against
    // what the frame already holds, so test and blend are off.
    d.SetRenderState(RenderState::AlphaTestEnable, 0u);
    d.SetRenderState(RenderState::AlphaBlendEnable, 0u);
    SetLinearFilters(d);
    d.SetRenderState(RenderState::CullMode, gfx::CullMode::None);
    d.SetVertexFormat(kSkyVertexFormat);
    BindSkyTexture(0);
    if (g_DeviceCaps.blendTextureAlpha) {
        // texture x texture alpha + gradient x (1 - texture alpha)
        d.SetRenderState(RenderState::TextureFactor, 0xffffffffu);
        d.SetTextureStageState(0, StageState::ColorOp, StageOp::BlendTextureAlpha);
        d.SetTextureStageState(0, StageState::ColorArg1, arg::Texture);
        d.SetTextureStageState(0, StageState::ColorArg2, arg::Diffuse);
        d.SetTextureStageState(0, StageState::AlphaOp, StageOp::SelectArg1);
        d.SetTextureStageState(0, StageState::AlphaArg1, arg::Texture);
        d.SetTextureStageState(1, StageState::ColorOp, StageOp::Modulate);
        d.SetTextureStageState(1, StageState::ColorArg1, arg::Current);
        d.SetTextureStageState(1, StageState::ColorArg2, arg::Factor);
        d.SetTextureStageState(1, StageState::AlphaOp, StageOp::Modulate);
        d.SetTextureStageState(1, StageState::AlphaArg1, arg::Current);
        d.SetTextureStageState(1, StageState::AlphaArg2, arg::Factor);
    } else {
        // Without the blend the clouds are added to the gradient.
        d.SetTextureStageState(0, StageState::ColorOp, StageOp::SelectArg1);
        d.SetTextureStageState(0, StageState::ColorArg1, arg::Texture);
        d.SetTextureStageState(0, StageState::AlphaOp, StageOp::SelectArg1);
        d.SetTextureStageState(0, StageState::AlphaArg1, arg::Texture);
        d.SetTextureStageState(1, StageState::ColorOp, StageOp::Add);
        d.SetTextureStageState(1, StageState::ColorArg1, arg::Current);
        d.SetTextureStageState(1, StageState::ColorArg2, arg::Diffuse);
        d.SetTextureStageState(1, StageState::AlphaOp, StageOp::SelectArg1);
        d.SetTextureStageState(1, StageState::AlphaArg1, arg::Current);
    }
    DrawQuad();
}

void CSkydomeManager::DrawCloudOverlay() {
    if (ChosenSkyScheme() != SkyScheme::Sky || !IsTextureReady() || !g_pDevice || !m_pVertexBuffer) return;
    gfx::Device& d = *g_pDevice;
    ApplySkyCamera();
    // The quad has no normals: lit, it would show the ambient light instead of its colours.
    d.SetRenderState(RenderState::Lighting, 0u);
    d.SetRenderState(RenderState::AlphaTestEnable, 1u);
    d.SetRenderState(RenderState::AlphaBlendEnable, 1u);
    SetLinearFilters(d);
    d.SetRenderState(RenderState::CullMode, gfx::CullMode::None);
    d.SetVertexFormat(kSkyVertexFormat);
    // On failure nothing is drawn, but the sky's transforms and render states are already on the
    // device.
    if (!BindSkyTexture(0)) return;
    if (g_DeviceCaps.blendTextureAlpha) {
        // In stage 0 Current is the vertex colour, so the clouds are mixed with the gradient first
        // and then blended over the frame by the same alpha.
        d.SetTextureStageState(0, StageState::ColorOp, StageOp::BlendTextureAlpha);
        d.SetTextureStageState(0, StageState::ColorArg1, arg::Texture);
        d.SetTextureStageState(0, StageState::ColorArg2, arg::Current);
    } else {
        // The texture factor is whatever the caller left on the device.
        d.SetTextureStageState(0, StageState::ColorOp, StageOp::Add);
        d.SetTextureStageState(0, StageState::ColorArg1, arg::Texture);
        d.SetTextureStageState(0, StageState::ColorArg2, arg::Factor);
    }
    // The texture's alpha is what the alpha test and the blend over the frame weigh.
    d.SetTextureStageState(0, StageState::AlphaOp, StageOp::SelectArg1);
    d.SetTextureStageState(0, StageState::AlphaArg1, arg::Texture);
    DrawQuad();
}

bool CSkydomeManager::Update() { return Advance(SceneryFrameDelta()); }

// The clock starts again at 0 once it passes the period, dropping the remainder. Fractions 1 and 0
// show the same picture because the texture repeats, so the restart hardly shows. After 75 of 300
// seconds the fraction is 0.25; a period of 0 gives 0 instead of dividing.
bool CSkydomeManager::Advance(float seconds) {
    m_fScrollTime += UsableFrameDelta(seconds);
    if (m_fScrollTime > m_fScrollPeriod) m_fScrollTime = 0;
    m_fScrollFraction = m_fScrollPeriod > 0 ? m_fScrollTime / m_fScrollPeriod : 0.0f;
    return true;
}
