#pragma once
// The cloud texture of the Sky scheme. Four octaves of value noise (32, 64, 128 and 256 texels square)
// each morph back and forth between two random maps; their sum is shaped into grey and alpha by a cloud
// cover that itself drifts between two levels, and written into the sky texture every frame. Each frame
// recomputes a sixteenth of every octave and of the sum, on a 4x4 interleave.
#include <cstdint>
#include <memory>
#include <vector>

#include "rlib/scenery/cloud_maths.h"

namespace gfx {
class Texture;
}

constexpr int kCloudMapSize = 256;
constexpr int kCloudOctaves = 4;

class CCloudManager {
public:
    // The millisecond clock the noise hashes in (so its reading seeds the clouds); sys::MsClock unless
    // a test gives its own.
    using Clock = uint32_t (*)();
    explicit CCloudManager(Clock clock = nullptr);
    ~CCloudManager();
    CCloudManager(const CCloudManager&) = delete;
    CCloudManager& operator=(const CCloudManager&) = delete;

    bool InitManager();
    void SetCoverRange(float cloudinessA, float cloudinessB, float periodSeconds);
    float GetCloudiness() const { return (255 - m_nCover) / 255.0f; }
    void SetRawMode(int raw) { m_nRawMode = raw; }
    int GetRawMode() const { return m_nRawMode; }

    // Once per frame, by the frame timer's frame time, into the sky dome's texture.
    void Update();
    // The same by a given frame time into a given texture; nothing at all without a texture.
    void Step(float seconds, gfx::Texture* texture);
    // The sixteenths a step of that many seconds recomputes: one a sixtieth of a second, all sixteen at most.
    static int InterleavePasses(float seconds);

    // Grey and alpha of one cloud-map value under the current cover and mode.
    void ShapeTexel(int value, int* grey, int* alpha) const;
    // The whole map, transposed, into 256x256 texels: 32-bit ARGB, or 16-bit 4-4-4-4 when argb32 is false.
    void WriteTexels(uint8_t* bits, int pitch, bool argb32) const;

    int GetCover() const { return m_nCover; }
    uint32_t GetFrameCount() const { return m_nFrameCount; }
    int GetSharpness(int i) const { return m_nSharpness[i]; }
    int GetAlpha(int i) const { return m_nAlpha[i]; }
    const uint8_t* GetCloudMap() const { return m_pCloudMap.get(); }
    // Level 0..3 (sizes 32, 64, 128, 256).
    const uint8_t* GetOctaveA(int level) const { return m_Octaves[level].a.data(); }
    const uint8_t* GetOctaveB(int level) const { return m_Octaves[level].b.data(); }
    const uint8_t* GetOctaveOutput(int level) const { return m_Octaves[level].out.data(); }
    bool GetOctaveDirection(int level) const { return m_Octaves[level].direction != 0; }
    float GetOctaveTimer(int level) const { return m_Octaves[level].timer; }
    bool GetCoverDirection() const { return m_bCoverDirection != 0; }

    // The steps of a frame and of start-up, open for the tests of each rule.
    void CreateBaseNoise(uint8_t* map, int stride);
    static void UpsampleAndSmooth(uint8_t* map, int stride, int size);
    void CreateOctaveMap(uint8_t* map, int level);
    void BlendOctave(int level, float t, int step);
    void CombineOctaves(bool all);
    void UpdateCover(float seconds);
    void MorphOctaves(float seconds);
    bool WriteTexture(gfx::Texture* texture) const;

private:
    struct Octave {
        std::vector<uint8_t> a, b, out;
        uint8_t direction = 1;
        float timer = 0;
    };
    int SumAt(int i, int j) const;

    Clock m_clock;
    int32_t m_nSharpness[kCloudTableSize] = {};
    int32_t m_nAlpha[kCloudTableSize] = {};
    int32_t m_nBaseMapCount = 0;
    uint32_t m_nFrameCount = 0;
    // The sixteenths recomputed so far, which pick the interleave offsets: the frame count while every
    // step stands for one frame of a sixtieth of a second.
    uint32_t m_nInterleaveCount = 0;
    int32_t m_nCover = 0;
    float m_fCoverLimit1 = 0;
    float m_fCoverLimit0 = 0;
    float m_fCoverTimer = 0;
    float m_fCoverPeriod = 0;
    std::unique_ptr<uint8_t[]> m_pCloudMap;
    Octave m_Octaves[kCloudOctaves];
    uint8_t m_bCoverDirection = 1;
    int32_t m_nRawMode = 0;
};

extern CCloudManager* g_pCloudManager;
