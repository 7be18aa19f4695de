/*
 * Builds the ground's vertices either as a flat sheet or as summed lattice noise, then tints noise
 * relief by height. InitManager sizes the grid before it registers the device hooks, and
 * Regenerate fills the points for the current m_nKind. Update and Render work on that stored grid:
 * the first refreshes the visible cells, the second sets device state and binds the vertex buffer
 * without issuing a draw call.
 */
#include "rlib/scenery/terrain_manager.h"

#include <algorithm>
#include <cmath>

#include "rlib/camera_manager.h"
#include "rlib/device_object_hooks.h"
#include "rlib/display_device.h"
#include "rlib/scenery/cloud_manager.h"
#include "rlib/scenery/lattice_noise.h"
#include "rlib/texture_manager.h"

CTerrainManager* g_pTerrainManager = nullptr;

namespace {

// The factor multiplies the sampling scale from one octave to the next, while amplitude and offset
// apply unchanged in every octave.
struct NoiseRelief {
    float factor;
    int octaves;
    float amplitude;
    float offset;
};

// Kinds 1 to 3.
constexpr NoiseRelief kNoiseReliefs[3] = {{75, 9, 0.5f, 0.17f}, {20, 8, 0.4f, 0.2f}, {20, 4, 0.6f, 0.15f}};

uint32_t Argb(uint32_t r, uint32_t g, uint32_t b) { return gfx::MakeArgb(255, r, g, b); }

}  // namespace

CTerrainManager::~CTerrainManager() {
    // The registered callbacks capture this, so empty ones take their place before the object goes
    // away.
    if (m_bHooksRegistered) RegisterDeviceObjectHooks(DeviceObjectOwner::Terrain, {}, {});
    FreeTextures();
}

bool CTerrainManager::InitManager() {
    InitGrid(64, 64, 0);
    RegisterDeviceObjectHooks(
        DeviceObjectOwner::Terrain, [this] { InvalidateDeviceObjects(); }, [this] { RestoreDeviceObjects(); });
    m_bHooksRegistered = true;
    return true;
}

bool CTerrainManager::Regenerate() {
    CreateRelief();
    FreeTextures();
    return true;  // the terrain makes no textures
}

void CTerrainManager::CreateRelief() {
    if (!MakePoints()) return;
    const int columns = GetColumns(), rows = GetRows();
    // Any kind outside 1 to 3 gets the flat sheet, which also keeps the table index below in
    // range.
    if (m_nKind < 1 || m_nKind > 3) {
        const float a = 200 * m_fCellSize;
        // With 64 columns and a cell size of 1, a is 200 and step 6.25, so x runs from -200 to
        // 200. Rows use the same step, with z falling from a.
        const float step = 2 * a / m_fColumns;
        for (int i = 0; i <= columns; ++i)
            for (int j = 0; j <= rows; ++j) {
                GridVertex& p = PointToBuild(i, j);
                p = GridVertex{};
                p.x = -a + static_cast<float>(i) * step;
                p.y = -2;
                p.z = a - static_cast<float>(j) * step;
                p.colour = 0xffffffff;
            }
        m_fMaximumHeight = 0;
        return;
    }
    const NoiseRelief& relief = kNoiseReliefs[m_nKind - 1];
    const float a = 14 * m_fCellSize;
    const float step = 2 * a / m_fColumns;
    m_fMaximumHeight = 0;
    for (int i = 0; i <= columns; ++i)
        for (int j = 0; j <= rows; ++j) {
            float h = 1;
            float scale = 1;
            // Offsets alone lift kind 2 from 1 to 1 + 8 * 0.2 = 2.6, so zero noise would give y =
            // -2.4. Its sampling scale runs 1, 20, 400 and so on.
            for (int k = 0; k < relief.octaves; ++k) {
                h += relief.amplitude * LatticeNoise(static_cast<float>(i) * scale, static_cast<float>(j) * scale) +
                     relief.offset;
                scale *= relief.factor;
            }
            if (h > m_fMaximumHeight) m_fMaximumHeight = h;
            GridVertex& p = PointToBuild(i, j);
            p = GridVertex{};
            p.x = -a + static_cast<float>(i) * step;
            p.y = h - 5;
            p.z = a - static_cast<float>(j) * step;
            p.colour = 0xffffffff;
        }
    // Needs the finished maximum, hence a second pass over the points.
    ColourByHeight();
}

void CTerrainManager::ColourByHeight() {
    const float top = m_fMaximumHeight;
    for (GridVertex& p : m_Points) {
        const auto scaled = [&](float value) {
            // The maximum was taken before 5 was subtracted, so |y| can exceed it and the result
            // is capped at 255. For kind 2 with top 4, y = -2 gives 255 * 2 / 4, cut to 127. A
            // zero top yields 0 instead of a division by zero.
            return top > 0 ? std::min(255u, static_cast<uint32_t>(value * std::fabs(p.y) / top)) : 0u;
        };
        switch (m_nKind) {
            case 1: p.colour = Argb(255, 200, scaled(120)); break;
            case 2: p.colour = Argb(0, scaled(255), 0); break;
            case 3: p.colour = Argb(0, scaled(150), 0); break;
            default: break;
        }
    }
}

gfx::Vec3 CTerrainManager::FaceNormal(const GridVertex& a, const GridVertex& b, const GridVertex& c) const {
    const gfx::Vec3 n = gfx::Cross(gfx::Vec3{b.x - a.x, b.y - a.y, b.z - a.z}, gfx::Vec3{c.x - a.x, c.y - a.y, c.z - a.z});
    const float length = gfx::Length(n);
    // A triangle with no area has no direction, so it counts as facing up.
    return length > 0 ? n * (1.0f / length) : gfx::Vec3{0, 1, 0};
}

void CTerrainManager::Render() {
    if (!g_pDevice) return;
    gfx::Device& d = *g_pDevice;
    // Back to the scene camera after the sky's, for the objects drawn next.
    if (g_pCameraManager) g_pCameraManager->ApplyTransforms();
    SetDefaultRenderStates();
    d.SetRenderState(gfx::RenderState::Ambient, 0u);
    gfx::Material material;
    material.diffuse = {1, 1, 0, 1};
    material.ambient = {1, 1, 1, 1};
    d.SetMaterial(material);
    d.SetRenderState(gfx::RenderState::SpecularMaterialSource, gfx::MaterialSource::Material);
    d.SetRenderState(gfx::RenderState::EmissiveMaterialSource, gfx::MaterialSource::Material);
    d.SetRenderState(gfx::RenderState::AmbientMaterialSource, gfx::MaterialSource::Material);
    // Diffuse comes from the vertex colours, so the height tint replaces the material's yellow.
    d.SetRenderState(gfx::RenderState::DiffuseMaterialSource, gfx::MaterialSource::Color1);
    d.SetRenderState(gfx::RenderState::CullMode, gfx::CullMode::None);
    d.SetVertexFormat(kGridVertexFormat);
    if (m_nKind == 0 && m_nTextureIds[0] != -1 && g_pTextureManager) {
        g_pTextureManager->SetTexture(m_nTextureIds[0], 0);
        d.SetTexture(1, nullptr);
    }
    if (m_pVertexBuffer) d.SetStreamSource(m_pVertexBuffer.get(), sizeof(GridVertex));
}

bool CTerrainManager::Update() {
    RebuildVisibleCells();
    return true;
}
