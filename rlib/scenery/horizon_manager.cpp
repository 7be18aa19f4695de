/*
 * Builds a ring-shaped relief in polar form: a column is an angle and a row is a step inward from
 * the outer radius. InitManager sets the grid and texture sizes, which Regenerate relies on to
 * make a relief and a fresh texture. CreateRelief records the greatest height as it goes, and
 * ColourByHeight needs that finished maximum, so colouring comes last.
 */
#include "rlib/scenery/horizon_manager.h"

#include <algorithm>
#include <cmath>

#include "data/random.h"
#include "rlib/device_object_hooks.h"
#include "rlib/display_device.h"
#include "rlib/scenery/lattice_noise.h"
#include "rlib/texture_manager.h"

CHorizonManager* g_pHorizonManager = nullptr;

namespace {

constexpr float kTwoPi = 6.283185307f;

struct Ring {
    float outerRadius;
    float step;
};

// Over 24 steps the radius falls from 395 to 275, from 1185 to 825, or from 98.75 to 68.75.
Ring RingOf(int kind) {
    if (kind <= 1) return {395, 5};
    if (kind <= 4) return {1185, 15};
    return {98.75f, 1.25f};
}

// h = noise at the point, times (1.1 + noise) per octave, the coordinates scaled by the factor each time.
float NoiseOctaves(float x, float z, int octaves) {
    float h = LatticeNoise(x, z);
    float scale = 1;
    for (int k = 0; k < octaves; ++k) {
        // The first pass samples the starting point again, as scale is still 1: noise of 0.5 gives
        // 0.5 x 1.6 = 0.8. Being a product, a height of zero stays zero.
        h *= 1.1f + LatticeNoise(x * scale, z * scale);
        scale *= 20;
    }
    return h;
}

// h = noise at the point, plus per octave (noise + 0.5) times the previous term capped at 1.
float RidgedOctaves(float x, float z, int octaves) {
    float h = LatticeNoise(x, z);
    float term = h;
    float scale = 1;
    for (int k = 0; k < octaves; ++k) {
        // The cap stops a run of high noise from compounding. Noise of 0.5 makes the first added
        // term (0.5 + 0.5) x 0.5 = 0.5, and h becomes 1.
        term = (LatticeNoise(x * scale, z * scale) + 0.5f) * std::min(term, 1.0f);
        h += term;
        scale *= 20;
    }
    return h;
}

uint32_t Argb(uint32_t r, uint32_t g, uint32_t b) { return gfx::MakeArgb(255, r, g, b); }

}  // namespace

CHorizonManager::~CHorizonManager() {
    if (m_bHooksRegistered) RegisterDeviceObjectHooks(DeviceObjectOwner::Horizon, {}, {});
    FreeTextures();
}

bool CHorizonManager::InitManager() {
    InitGrid(128, 24, 1);
    m_nTilesAcross = m_nTilesDown = m_nTileCount = 1;
    m_nTextureWidth = m_nTextureHeight = 256;
    RegisterDeviceObjectHooks(
        DeviceObjectOwner::Horizon, [this] { InvalidateDeviceObjects(); }, [this] { RestoreDeviceObjects(); });
    m_bHooksRegistered = true;
    return true;
}

bool CHorizonManager::Regenerate() {
    CreateRelief();
    // Must come before CreateTextures, which overwrites the stored id and would lose the texture
    // still held.
    FreeTextures();
    return CreateTextures();
}

bool CHorizonManager::CreateTextures() {
    if (!g_pTextureManager) return false;
    const gfx::Format format = g_TextureFormats.a8r8g8b8 ? gfx::Format::A8R8G8B8 : gfx::Format::A4R4G4B4;
    m_nTextureIds[0] = g_pTextureManager->CreateTexture(format, "HorizonManager", 232, m_nTextureWidth, m_nTextureHeight);
    return m_nTextureIds[0] != -1;
}

void CHorizonManager::CreateRelief() {
    if (!MakePoints()) return;
    const int columns = GetColumns(), rows = GetRows();
    const Ring ring = RingOf(m_nKind);
    m_fMaximumHeight = 0;
    for (int i = 0; i <= columns; ++i) {
        // Kinds 1 to 5 close the ring: the last column lies on the first.
        const bool closing = m_nKind >= 1 && i == columns;
        // Exactly 0 rather than a rounded full turn, so the seam points coincide and
        // position-based noise gives them equal heights.
        const float angle = closing ? 0.0f : static_cast<float>(i) * kTwoPi / m_fColumns;
        for (int j = 0; j <= rows; ++j) {
            const float r = ring.outerRadius - static_cast<float>(j) * ring.step;
            GridVertex& p = PointToBuild(i, j);
            p = GridVertex{};
            p.x = r * std::sin(angle);
            p.z = r * std::cos(angle);
            const bool innermost = j == rows;
            float h = 0;
            switch (m_nKind) {
                case 0:
                    h = RandomFloat(25);
                    p.y = h - 4;
                    p.colour = Argb(uint32_t(RandomInt(255)), uint32_t(RandomInt(255)), uint32_t(RandomInt(255)));
                    break;
                case 1:
                    // The base falls from 4 at the outer edge to -8 at row 24; noise of 0.5 on the
                    // outer edge gives h = 6.5 and y = 0.5.
                    h = 5 * LatticeNoise(p.x, p.z) + (4 - 0.5f * static_cast<float>(j));
                    p.y = innermost ? -6.0f : h - 6;
                    // Noise repeats at the seam but random numbers do not, so the last column
                    // copies the colour of column 0, built earlier in this loop.
                    p.colour = closing ? Point(0, j).colour : Argb(0, uint32_t(RandomInt(255)), 0);
                    break;
                case 2:
                case 3:
                case 4:
                    h = NoiseOctaves(p.x, p.z, m_nKind == 2 ? 5 : m_nKind == 3 ? 6 : 8);
                    p.y = innermost ? -8.4f : h - 6;
                    p.colour = closing ? Point(0, j).colour : Argb(114, uint32_t(RandomInt(255)), 114);
                    break;
                default:
                    h = RidgedOctaves(p.x, p.z, 8);
                    p.y = innermost ? -6.0f : h - 6;
                    p.colour = closing ? Point(0, j).colour : Argb(114, uint32_t(RandomInt(255)), 114);
                    break;
            }
            // Takes h before the downward shift, and on the innermost row too, where y is fixed
            // for most kinds.
            if (h > m_fMaximumHeight) m_fMaximumHeight = h;
        }
    }
    ColourByHeight();
}

void CHorizonManager::ColourByHeight() {
    const float top = m_fMaximumHeight;
    for (GridVertex& p : m_Points) {
        const auto scaled = [&](float value) {
            // Uses the distance from y = 0, so deep points count like high ones. With top 10 and y
            // 4, scaled(255) is 102, and kinds 3 and 4 get green 153. With top 4 and y -8.4 it
            // would be 535; the cap keeps 255 - scaled(255) from wrapping below zero.
            return top > 0 ? std::min(255u, static_cast<uint32_t>(value * std::fabs(p.y) / top)) : 0u;
        };
        switch (m_nKind) {
            case 2: p.colour = 0xffff0000; break;
            case 3:
            case 4: p.colour = Argb(144, 255 - scaled(255), 144); break;
            case 5: p.colour = Argb(scaled(255), 0, 0); break;
            default: break;  // kinds 0 and 1 keep their random colours
        }
    }
}
