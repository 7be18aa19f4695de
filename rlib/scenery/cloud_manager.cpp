/*
 * Builds a greyscale cloud map by summing four octaves of noise and writes it, shaped into grey
 * and alpha, into the sky texture. Each octave holds two fixed noise maps and an output that
 * drifts between them. InitManager must run before Step, because it allocates the map and fills
 * the tables; until then Step does nothing. A step moves the cover threshold and the octave
 * timers, then refreshes outputs, sums and texture in that order, each reading the one before. A
 * shared interleave counter picks which sixteenth of the texels is recomputed, so the work is
 * spread over frames.
 */
#include "rlib/scenery/cloud_manager.h"

#include <algorithm>

#include "platform/gfx/texture.h"
#include "platform/sys/ms_clock.h"
#include "rlib/scenery/frame_delta.h"
#include "rlib/scenery/skydome_manager.h"

CCloudManager* g_pCloudManager = nullptr;

namespace {

constexpr int kBaseNoiseSize = 32;
constexpr float kOctavePeriods[kCloudOctaves] = {8.0f, 12.0f, 16.0f, 20.0f};  // sizes 32, 64, 128, 256

// Doubles with each level: 32 << 3 gives 256 for level 3. BlendOctave's wrap mask depends on the
// result being a power of two.
int OctaveSide(int level) { return kBaseNoiseSize << level; }

}  // namespace

CCloudManager::CCloudManager(Clock clock) : m_clock(clock ? clock : &sys::MsClock) {
    for (int level = 0; level < kCloudOctaves; ++level) {
        const size_t texels = size_t(OctaveSide(level)) * size_t(OctaveSide(level));
        m_Octaves[level].a.assign(texels, 0);
        m_Octaves[level].b.assign(texels, 0);
        m_Octaves[level].out.assign(texels, 0);
    }
    SetCoverRange(0.38f, 0.64f, 300.0f);
}

CCloudManager::~CCloudManager() = default;

// Turns cloudiness into a threshold that map values must exceed, so more cloudiness means a lower
// limit. With 0.38 and 0.64 the limits are 0.62 and 0.36, and m_nCover starts at 158 and drifts
// towards 91. The drift restarts from the first limit.
void CCloudManager::SetCoverRange(float cloudinessA, float cloudinessB, float periodSeconds) {
    m_fCoverLimit0 = 1.0f - cloudinessA;
    m_fCoverLimit1 = 1.0f - cloudinessB;
    m_fCoverPeriod = periodSeconds;
    m_fCoverTimer = 0;
    m_bCoverDirection = 1;
    m_nCover = static_cast<int32_t>(std::clamp(m_fCoverLimit0 * 255.0f, 0.0f, 255.0f));
}

bool CCloudManager::InitManager() {
    m_pCloudMap = std::make_unique<uint8_t[]>(size_t(kCloudMapSize) * kCloudMapSize);
    FillSharpnessTable(m_nSharpness);
    FillAlphaTable(m_nAlpha);
    // The counter chooses the noise coordinates of each base map, so it must be zero before the
    // eight maps are made in their fixed order.
    m_nBaseMapCount = 0;
    for (Octave& octave : m_Octaves) octave.direction = 1;
    // Base maps 0 to 3 become the A maps, 4 to 7 the B maps.
    for (int level = 0; level < kCloudOctaves; ++level) CreateOctaveMap(m_Octaves[level].a.data(), level);
    for (int level = 0; level < kCloudOctaves; ++level) CreateOctaveMap(m_Octaves[level].b.data(), level);
    // Step 1 fills every output texel, which the full sum below needs; later steps refresh only a
    // sixteenth at a time.
    for (int level = 0; level < kCloudOctaves; ++level) BlendOctave(level, 1.0f, 1);
    CombineOctaves(true);
    for (Octave& octave : m_Octaves) octave.timer = 0;
    m_nRawMode = 0;
    SetCoverRange(0.38f, 0.64f, 300.0f);
    return true;
}

void CCloudManager::CreateBaseNoise(uint8_t* map, int stride) {
    const int c = m_nBaseMapCount;
    for (int i = 0; i < kBaseNoiseSize; ++i)
        for (int j = 0; j < kBaseNoiseSize; ++j) {
            // Map c samples coordinates 32c to 32c + 31 on both axes (map 3 uses 96 to 127), so no
            // two base maps share a sample position.
            const float value = CloudNoise(kBaseNoiseSize * c + i, kBaseNoiseSize * c + j, m_clock()) * 128.0f;
            map[i * stride + j] = static_cast<uint8_t>(value);
        }
    // Row 0 goes into the last row and into both edge columns, so the tile's edges match when it wraps.
    const int last = kBaseNoiseSize - 1;
    // The first turn sets map[last] to map[0], and the last turn copies that value on, so all four
    // corners end up equal.
    for (int i = 0; i < kBaseNoiseSize; ++i) {
        map[last * stride + i] = map[i];
        map[i * stride] = map[i];
        map[i * stride + last] = map[i];
    }
    ++m_nBaseMapCount;
}

// Doubles the size x size tile in the map's top left corner, in place. The stride stays that of
// the finished map, so successive passes can grow the tile without moving it.
void CCloudManager::UpsampleAndSmooth(uint8_t* map, int stride, int size) {
    const int doubled = 2 * size;
    // The enlarged tile is built in a copy because the smoothing needs unsmoothed neighbours while
    // it overwrites the map.
    std::vector<uint8_t> temp(size_t(doubled) * doubled);
    for (int i = 0; i < doubled; ++i)
        for (int j = 0; j < doubled; ++j) temp[i * doubled + j] = map[((i / 2) % size) * stride + (j / 2) % size];
    const auto at = [&](int i, int j) { return int(temp[((i + doubled) % doubled) * doubled + (j + doubled) % doubled]); };
    for (int i = 0; i < doubled; ++i)
        for (int j = 0; j < doubled; ++j) {
            const int corners = at(i - 1, j - 1) + at(i - 1, j + 1) + at(i + 1, j - 1) + at(i + 1, j + 1);
            const int edges = at(i - 1, j) + at(i + 1, j) + at(i, j - 1) + at(i, j + 1);
            // The weights are 4 x 1 + 4 x 2 + 4 = 16, so the shift by 4 divides by their sum and
            // keeps the brightness, rounded down. Neighbours wrap around, which keeps the tile
            // seamless.
            map[i * stride + j] = static_cast<uint8_t>((corners + 2 * edges + 4 * at(i, j)) >> 4);
        }
}

// Level 0 is the bare 32-texel noise; level 3 takes three passes, 32 to 64 to 128 to 256.
void CCloudManager::CreateOctaveMap(uint8_t* map, int level) {
    const int side = OctaveSide(level);
    CreateBaseNoise(map, side);
    for (int pass = 0; pass < level; ++pass) UpsampleAndSmooth(map, side, OctaveSide(pass));
}

// Here t is the share of the `from` map. As the timer runs, t climbs from 0 to 1; when the
// direction then flips and t returns to 0, the same map becomes `to` with full weight, so the
// output does not jump.
void CCloudManager::BlendOctave(int level, float t, int step) {
    Octave& octave = m_Octaves[level];
    const int side = OctaveSide(level);
    InterleaveOffset offset = BlendInterleave(m_nInterleaveCount);
    // With step 1 the offset only rotates the order of visits, since the mask wraps it; with step
    // 4 it selects one texel of each 4 x 4 group.
    if (step == 1) offset = {1, 1};
    const uint8_t* from = octave.direction ? octave.a.data() : octave.b.data();
    const uint8_t* to = octave.direction ? octave.b.data() : octave.a.data();
    const float rest = 1.0f - t;
    // Sides are powers of two, so the wrap is a mask.
    const int mask = side - 1;
    uint8_t* out = octave.out.data();
    for (int r = 0; r < side; r += step) {
        const int rowStart = ((r + offset.row) & mask) * side;
        for (int c = 0; c < side; c += step) {
            const int p = rowStart + ((c + offset.column) & mask);
            // Each product rounded to a float before the sum.
            const float near = t * static_cast<float>(from[p]);
            const float far = rest * static_cast<float>(to[p]);
            out[p] = static_cast<uint8_t>(near + far);
        }
    }
}

// The largest octave counts fully and the smaller ones by a half, a quarter and an eighth, each
// rounded down before the sum: four values of 100 give 100 + 50 + 25 + 12 = 187.
int CCloudManager::SumAt(int i, int j) const {
    // i and j lie in 0..255, so the smaller octaves' wraps are masks and their divisions shifts.
    return m_Octaves[3].out[size_t(i * 256 + j)] + (m_Octaves[2].out[size_t((i & 127) * 128 + (j & 127))] >> 1) +
           (m_Octaves[1].out[size_t((i & 63) * 64 + (j & 63))] >> 2) +
           (m_Octaves[0].out[size_t((i & 31) * 32 + (j & 31))] >> 3);
}

void CCloudManager::CombineOctaves(bool all) {
    if (!m_pCloudMap) return;
    uint8_t* map = m_pCloudMap.get();
    if (all) {
        for (int i = 0; i < kCloudMapSize; ++i)
            for (int j = 0; j < kCloudMapSize; ++j) map[i * kCloudMapSize + j] = static_cast<uint8_t>(SumAt(i, j));
        return;
    }
    const InterleaveOffset offset = SumInterleave(m_nInterleaveCount);
    for (int a = 0; a < kCloudMapSize / 4; ++a) {
        const int i = (4 * a + offset.row) % kCloudMapSize;
        for (int b = 0; b < kCloudMapSize / 4; ++b) {
            const int j = (4 * b + offset.column) % kCloudMapSize;
            map[i * kCloudMapSize + j] = static_cast<uint8_t>(SumAt(i, j));
        }
    }
}

void CCloudManager::UpdateCover(float seconds) {
    // With equal limits the cover stays as SetCoverRange left it.
    if (m_fCoverLimit0 == m_fCoverLimit1) return;
    m_fCoverTimer += UsableFrameDelta(seconds);
    if (m_fCoverTimer > m_fCoverPeriod) {
        m_fCoverTimer = 0;
        m_bCoverDirection = m_bCoverDirection ? 0 : 1;
    }
    const float u = m_fCoverPeriod > 0 ? m_fCoverTimer / m_fCoverPeriod : 0.0f;
    const float span = m_fCoverLimit1 - m_fCoverLimit0;
    // Both directions meet at the turning points: a run ends at one limit with u near 1, and the
    // next starts at that limit with u = 0.
    const float level = m_bCoverDirection ? m_fCoverLimit0 + u * span : m_fCoverLimit1 - u * span;
    m_nCover = static_cast<int32_t>(std::clamp(level * 255.0f, 0.0f, 255.0f));
}

void CCloudManager::MorphOctaves(float seconds) {
    const float dt = UsableFrameDelta(seconds);
    for (int level = kCloudOctaves - 1; level >= 0; --level) {
        Octave& octave = m_Octaves[level];
        octave.timer += dt;
        // The reset keeps the timer within its period, so the blend share passed on never exceeds
        // 1.
        if (octave.timer > kOctavePeriods[level]) {
            octave.timer = 0;
            octave.direction = octave.direction ? 0 : 1;
        }
        BlendOctave(level, octave.timer / kOctavePeriods[level], 4);
    }
}

// Values at or below the cover all land on table entry 0; with a cover of 158, a value of 200
// reads entry 42. Raw mode skips the threshold and shows the map value itself as grey.
void CCloudManager::ShapeTexel(int value, int* grey, int* alpha) const {
    const int d = std::clamp(value - m_nCover, 0, kCloudTableSize - 1);
    const int g = m_nRawMode ? std::clamp(value, 0, 255) : 255 - m_nSharpness[d];
    *grey = g;
    *alpha = m_nAlpha[255 - g];
}

void CCloudManager::WriteTexels(uint8_t* bits, int pitch, bool argb32) const {
    if (!m_pCloudMap) return;
    // Every texel of a value shapes the same way this frame: shape each value once.
    uint32_t shaped[256];
    for (int v = 0; v < 256; ++v) {
        int grey, alpha;
        ShapeTexel(v, &grey, &alpha);
        // The 16-bit form keeps the top four bits of each channel: alpha 200 and grey 100 become
        // 12 and 6, packed as 0xC666.
        shaped[v] = argb32 ? (uint32_t(alpha) << 24) + uint32_t(grey) * 0x010101u
                           : (uint32_t(alpha / 16) << 12) + uint32_t(grey / 16) * 0x111u;
    }
    const uint8_t* map = m_pCloudMap.get();
    // The map is transposed into the texture: in square blocks, so both the map's column reads and the
    // texture's row writes stay within a few cache lines.
    constexpr int kBlock = 16;
    for (int i0 = 0; i0 < kCloudMapSize; i0 += kBlock)
        for (int j0 = 0; j0 < kCloudMapSize; j0 += kBlock)
            for (int i = i0; i < i0 + kBlock; ++i) {
                // The pitch is in bytes and may exceed the width of the texels, so the row is
                // found before the pointer is cast to the texel type.
                uint8_t* row = bits + size_t(i) * size_t(pitch);
                const uint8_t* column = map + i;
                if (argb32) {
                    uint32_t* texel = reinterpret_cast<uint32_t*>(row);
                    for (int j = j0; j < j0 + kBlock; ++j) texel[j] = shaped[column[j * kCloudMapSize]];
                } else {
                    uint16_t* texel = reinterpret_cast<uint16_t*>(row);
                    for (int j = j0; j < j0 + kBlock; ++j)
                        texel[j] = static_cast<uint16_t>(shaped[column[j * kCloudMapSize]]);
                }
            }
}

// Returns false without touching the texture when it is null, too small, of an unsupported texel
// size or cannot be locked, or when the map has not been created.
bool CCloudManager::WriteTexture(gfx::Texture* texture) const {
    if (!texture || !m_pCloudMap) return false;
    if (texture->Width(0) < kCloudMapSize || texture->Height(0) < kCloudMapSize) return false;
    const bool argb32 = texture->GetFormat() == gfx::Format::A8R8G8B8;
    if (!argb32 && gfx::BytesPerTexel(texture->GetFormat()) != 2) return false;
    gfx::LockedRect rect;
    // The whole level is rewritten, so its old texels need not be kept.
    if (!texture->LockRect(0, &rect, gfx::lock::Discard)) return false;
    WriteTexels(static_cast<uint8_t*>(rect.bits), rect.pitch, argb32);
    texture->UnlockRect(0);
    return true;
}

int CCloudManager::InterleavePasses(float seconds) {
    // A sixtieth of a second is one frame of the continuous loop; sixteen recompute every texel.
    const float frames = UsableFrameDelta(seconds) * 60.0f;
    // Rounds to the nearest whole frame within 1 to 16: a delta worth 6 frames gives 6 passes, one
    // worth 60 gives 16.
    return frames < 1.5f ? 1 : frames >= 16.0f ? 16 : static_cast<int>(frames + 0.5f);
}

void CCloudManager::Step(float seconds, gfx::Texture* texture) {
    if (!texture || !m_pCloudMap) return;
    UpdateCover(seconds);
    MorphOctaves(seconds);
    // The frame loop sleeps while nothing it shows changes, so one step may stand for many frames of a
    // loop that never rests: it recomputes as many sixteenths as they would have, the outputs before the
    // sums that read them, and the texture is as fresh as theirs.
    const int passes = InterleavePasses(seconds);
    // MorphOctaves has already blended at the current count, so this loop adds only the remaining
    // passes, with the timers unchanged.
    for (int pass = 1; pass < passes; ++pass) {
        ++m_nInterleaveCount;
        for (int level = kCloudOctaves - 1; level >= 0; --level)
            BlendOctave(level, m_Octaves[level].timer / kOctavePeriods[level], 4);
    }
    // Rewinds the counter so the sums go through the same counts as the blends. From count 10 with
    // 3 passes, both run at 10, 11 and 12, and the step ends at 13.
    m_nInterleaveCount -= static_cast<uint32_t>(passes - 1);
    CombineOctaves(false);
    for (int pass = 1; pass < passes; ++pass) {
        ++m_nInterleaveCount;
        CombineOctaves(false);
    }
    WriteTexture(texture);
    ++m_nFrameCount;
    ++m_nInterleaveCount;
}

void CCloudManager::Update() {
    // While the sky texture is not ready no step runs, so the timers and the cover stand still.
    if (!g_pSkydomeManager || !g_pSkydomeManager->IsTextureReady()) return;
    Step(SceneryFrameDelta(), g_pSkydomeManager->GetSkyTexture());
}
