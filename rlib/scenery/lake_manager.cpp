/*
 * Builds and draws a bump-mapped water grid with a backdrop picture behind it. InitManager checks
 * the device, sets the stage states and has CreateWater load the picture, fill two vertex buffers
 * and make the ripple map. Update turns the bump matrix with the running time, and Render draws
 * the backdrop first, then the water. A failed InitManager clears g_bLakeEnabled, which makes
 * later Update and Render calls return at once.
 */
#include "rlib/scenery/lake_manager.h"

#include <cmath>
#include <cstring>

#include "rlib/display_device.h"
#include "rlib/scenery/lake_water.h"
#include "rlib/texture_manager.h"
#include "rlib/timer.h"

uint8_t g_bLakeEnabled = 0;
CLakeManager* g_pLakeManager = nullptr;

namespace {

constexpr float kRippleAmplitude = 0.04f;
constexpr float kRippleTurnRate = 9.0f;  // radians a second

// Makes a managed buffer holding a copy of count vertices, or returns null when creating, locking
// or unlocking fails. The buffer is declared with kSkyVertexFormat whatever T is, so T must have
// SkyVertex's layout; the four backdrop vertices take 4 x 24 = 96 bytes.
template <typename T>
std::unique_ptr<gfx::VertexBuffer> FilledBuffer(const T* vertices, size_t count) {
    const auto bytes = static_cast<uint32_t>(count * sizeof(T));
    auto buffer = g_pDevice->CreateVertexBuffer(bytes, gfx::usage::WriteOnly, kSkyVertexFormat, gfx::Pool::Managed);
    void* target = nullptr;
    if (!buffer || !buffer->Lock(0, 0, &target)) return nullptr;
    std::memcpy(target, vertices, bytes);
    if (!buffer->Unlock()) return nullptr;
    return buffer;
}

}  // namespace

CLakeManager::~CLakeManager() {
    if (m_nBackdropTextureId != -1 && g_pTextureManager) g_pTextureManager->ReleaseTexture(m_nBackdropTextureId);
    m_nBackdropTextureId = -1;
    m_pBumpMap.reset();
    // The buffers are unique_ptr members, so with the flag cleared they are still freed, just
    // after this body instead of in it.
    if (IsEnabled()) {
        m_pBackdropBuffer.reset();
        m_pWaterBuffer.reset();
    }
}

bool CLakeManager::InitManager() {
    if (!IsEnabled()) return false;
    // The water needs bump-environment mapping and bump-map textures. Our device reports neither, so an
    // enabled lake switches itself off here.
    if (!g_DeviceCaps.bumpEnvMap || !g_TextureFormats.v8u8) {
        g_bLakeEnabled = 0;
        return false;
    }
    SetWaterStates();
    if (!CreateWater()) {
        g_bLakeEnabled = 0;
        return false;
    }
    return true;
}

void CLakeManager::SetWaterStates() {
    if (!g_pDevice) return;
    // The bump matrix has no device state of ours: it stays with the lake (GetBumpMatrix).
    g_pDevice->SetTextureStageState(0, gfx::StageState::AddressU, gfx::TextureAddress::Clamp);
    g_pDevice->SetTextureStageState(0, gfx::StageState::AddressV, gfx::TextureAddress::Clamp);
    g_pDevice->SetTextureStageState(0, gfx::StageState::ColorOp, gfx::StageOp::BumpEnvMap);
    g_pDevice->SetTextureStageState(0, gfx::StageState::ColorArg1, gfx::stage_arg::Texture);
    g_pDevice->SetTextureStageState(0, gfx::StageState::ColorArg2, gfx::stage_arg::Current);
}

bool CLakeManager::CreateRippleBumpMap() {
    m_pBumpMap.reset();
    if (!g_pDevice) return false;
    auto map = g_pDevice->CreateTexture(kRippleMapSize, kRippleMapSize, 1, gfx::Format::V8U8, gfx::Pool::Managed);
    if (!map) return false;
    gfx::LockedRect locked{};
    if (!map->LockRect(0, &locked)) return false;
    auto* bytes = static_cast<uint8_t*>(locked.bits);
    for (int row = 0; row < kRippleMapSize; ++row) {
        // Rows start pitch bytes apart, which may be more than the 256 x 2 = 512 bytes of texels
        // in one, so each row's address is worked out from the pitch.
        auto* texel = reinterpret_cast<int8_t*>(bytes + static_cast<size_t>(row) * locked.pitch);
        for (int column = 0; column < kRippleMapSize; ++column) {
            const RippleTexel ripple = RippleAt(column, row);
            texel[2 * column] = ripple.du;
            texel[2 * column + 1] = ripple.dv;
        }
    }
    if (!map->UnlockRect(0)) return false;
    // Stored only once it is filled and unlocked; after a failure above, m_pBumpMap stays null.
    m_pBumpMap = std::move(map);
    return true;
}

bool CLakeManager::CreateWater() {
    if (!g_pDevice) return false;
    if (g_pTextureManager && m_nBackdropTextureId == -1) {
        m_nBackdropTextureId = g_pTextureManager->AddTexture("lake.bmp", "__FILE__", 317, -1, -1);
    }
    SkyVertex quad[4];
    BuildLakeBackdrop(quad);
    m_pBackdropBuffer = FilledBuffer(quad, 4);
    // Two points across give one cell, 6 vertices and 2 triangles; eight give 7 x 7 cells, 294
    // vertices and 98 triangles.
    const int points = g_DeviceCaps.cubeMap ? 2 : 8;
    const std::vector<SkyVertex> water = BuildWaterGrid(points);
    m_pWaterBuffer = FilledBuffer(water.data(), water.size());
    m_nPointsAcross = m_nPointsDown = points;
    m_nTriangleCount = static_cast<int>(water.size() / 3);
    const bool bumpMap = CreateRippleBumpMap();
    return bumpMap && m_pBackdropBuffer && m_pWaterBuffer;
}

void CLakeManager::Render() {
    if (!IsEnabled() || !g_pDevice || !m_pWaterBuffer || !m_pBackdropBuffer) return;
    g_pDevice->SetVertexFormat(kSkyVertexFormat);
    if (g_pTextureManager) g_pTextureManager->SetTexture(m_nBackdropTextureId, 0);
    g_pDevice->SetStreamSource(m_pBackdropBuffer.get(), sizeof(SkyVertex));
    g_pDevice->DrawPrimitive(gfx::PrimitiveType::TriangleStrip, 0, 2);
    SetWaterStates();
    g_pDevice->SetTexture(0, m_pBumpMap.get());
    g_pDevice->SetStreamSource(m_pWaterBuffer.get(), sizeof(SkyVertex));
    g_pDevice->DrawPrimitive(gfx::PrimitiveType::TriangleList, 0, static_cast<uint32_t>(m_nTriangleCount));
    g_pDevice->SetStreamSource(nullptr, 0);
}

bool CLakeManager::Update() {
    if (!IsEnabled()) return false;
    const float t = g_pTimer ? g_pTimer->GetRunTime() : 0.0f;
    // The matrix is a rotation scaled by 0.04, so the offsets keep their length while their
    // direction turns, once in 2 pi / 9, about 0.7 seconds. The angle comes from the total run
    // time, not from a sum of frames; at t = 0 the matrix is 0.04, 0, 0, 0.04.
    const float c = std::cos(kRippleTurnRate * t), s = std::sin(kRippleTurnRate * t);
    m_fBumpMatrix[0] = kRippleAmplitude * c;
    m_fBumpMatrix[1] = -kRippleAmplitude * s;
    m_fBumpMatrix[2] = kRippleAmplitude * s;
    m_fBumpMatrix[3] = kRippleAmplitude * c;
    return true;
}
