#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <set>
#include <utility>
#include <vector>

#include "rlib/scenery/cloud_manager.h"
#include "rlib/scenery/cloud_maths.h"
#include "rlib/tests/display_fixture.h"

namespace {

uint32_t FixedClock() { return 12345; }
uint32_t OtherClock() { return 777; }

TEST(CloudMathsTest, NoiseFollowsItsHash) {
    // Values worked out by hand from the hash: h(0) = 1376312589, h(8193) = 1316808037.
    EXPECT_NEAR(CloudNoise(0, 0, 0), std::fabs(1.0 - 1376312589.0 / 1073741824.0), 1e-6);
    EXPECT_NEAR(CloudNoise(1, 0, 0), std::fabs(1.0 - 1316808037.0 / 1073741824.0), 1e-6);
    EXPECT_NEAR(CloudNoise(3, 5, 1000), 0.6239623, 1e-6);
    // The clock term moves the noise: the same point differs from one millisecond to the next.
    EXPECT_NE(CloudNoise(3, 5, 1000), CloudNoise(3, 5, 1001));
    // Far corners of the 32-bit range wrap instead of overflowing, and stay in 0..1.
    for (int32_t x : {std::numeric_limits<int32_t>::max(), std::numeric_limits<int32_t>::min(), -1}) {
        const float v = CloudNoise(x, x, 0xffffffffu);
        EXPECT_GE(v, 0.0f);
        EXPECT_LE(v, 1.0f);
    }
}

TEST(CloudMathsTest, PowerBySquaring) {
    EXPECT_FLOAT_EQ(PowerInt(2, 10), 1024);
    EXPECT_FLOAT_EQ(PowerInt(2, -2), 0.25f);
    EXPECT_FLOAT_EQ(PowerInt(0.5f, 0), 1);
    EXPECT_FLOAT_EQ(PowerInt(3, 5), 243);
}

TEST(CloudMathsTest, ShapingTablesHaveTheirKnownEntries) {
    int32_t sharpness[kCloudTableSize], alpha[kCloudTableSize];
    FillSharpnessTable(sharpness);
    FillAlphaTable(alpha);
    const int firstSharpness[] = {255, 239, 225, 211, 199, 187};
    for (int i = 0; i < 6; ++i) EXPECT_EQ(sharpness[i], firstSharpness[i]) << i;
    EXPECT_EQ(sharpness[89], 1);
    for (int i = 90; i < kCloudTableSize; ++i) EXPECT_EQ(sharpness[i], 0) << i;
    const int firstAlpha[] = {255, 253, 252, 251};
    for (int i = 0; i < 4; ++i) EXPECT_EQ(alpha[i], firstAlpha[i]) << i;
    EXPECT_EQ(alpha[15], 236);
    for (int i = 253; i < kCloudTableSize; ++i) EXPECT_EQ(alpha[i], 71) << i;
}

TEST(CloudMathsTest, EachInterleaveVisitsEveryOffsetOnceInSixteenFrames) {
    for (auto interleave : {&BlendInterleave, &SumInterleave}) {
        std::set<std::pair<int, int>> seen;
        for (uint32_t k = 0; k < 16; ++k) {
            const InterleaveOffset o = interleave(k);
            ASSERT_GE(o.column, 0);
            ASSERT_LT(o.column, 4);
            ASSERT_GE(o.row, 0);
            ASSERT_LT(o.row, 4);
            seen.insert({o.column, o.row});
            // The frame count only matters modulo 16, also across its own wrap.
            EXPECT_EQ(interleave(k + 16).column, o.column);
            EXPECT_EQ(interleave(k + 0xfffffff0u).row, o.row);
        }
        EXPECT_EQ(seen.size(), 16u);
    }
    EXPECT_EQ(BlendInterleave(1).column, 1);
    EXPECT_EQ(BlendInterleave(4).column, 2);
    EXPECT_EQ(SumInterleave(0).row, 1);
}

class CloudManagerTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(clouds.InitManager()); }
    CCloudManager clouds{&FixedClock};
};

TEST_F(CloudManagerTest, ShapingFollowsTheCoverAndRawMode) {
    ASSERT_EQ(clouds.GetCover(), 158);
    EXPECT_NEAR(clouds.GetCloudiness(), (255 - 158) / 255.0f, 1e-6);
    struct Case {
        int raw, value, grey, alpha;
    };
    const Case cases[] = {
        {0, 200, 255 - clouds.GetSharpness(42), clouds.GetAlpha(clouds.GetSharpness(42))},
        {0, 100, 0, 71},   // under the cover: clear sky, black with alpha 71
        {0, 158, 0, 71},   // at the cover
        {1, 0, 0, 71},
        {1, 240, 240, 236},
        {1, 100, 100, clouds.GetAlpha(155)},
    };
    for (const Case& c : cases) {
        clouds.SetRawMode(c.raw);
        int grey = -1, alpha = -1;
        clouds.ShapeTexel(c.value, &grey, &alpha);
        EXPECT_EQ(grey, c.grey) << c.raw << " " << c.value;
        EXPECT_EQ(alpha, c.alpha) << c.raw << " " << c.value;
    }
}

TEST_F(CloudManagerTest, OctavesStayInRangeAndTheMapIsTheirSum) {
    for (int level = 0; level < kCloudOctaves; ++level) {
        const int side = 32 << level;
        for (int p = 0; p < side * side; ++p) {
            ASSERT_LE(clouds.GetOctaveA(level)[p], 128);
            ASSERT_LE(clouds.GetOctaveB(level)[p], 128);
            // Start-up blends each output fully towards its A map.
            ASSERT_EQ(clouds.GetOctaveOutput(level)[p], clouds.GetOctaveA(level)[p]);
        }
    }
    const uint8_t* map = clouds.GetCloudMap();
    for (int i = 0; i < 256; i += 7)
        for (int j = 0; j < 256; j += 5) {
            const int sum = clouds.GetOctaveOutput(3)[i * 256 + j] + clouds.GetOctaveOutput(2)[(i % 128) * 128 + j % 128] / 2 +
                            clouds.GetOctaveOutput(1)[(i % 64) * 64 + j % 64] / 4 +
                            clouds.GetOctaveOutput(0)[(i % 32) * 32 + j % 32] / 8;
            ASSERT_EQ(map[i * 256 + j], sum) << i << "," << j;
            ASSERT_LE(map[i * 256 + j], 240);
        }
    // The raw 32x32 noise tile repeats its first row along its last row and both edge columns.
    const uint8_t* base = clouds.GetOctaveA(0);
    for (int i = 0; i < 32; ++i) {
        EXPECT_EQ(base[31 * 32 + i], base[i]);
        EXPECT_EQ(base[i * 32 + 31], base[i]);
    }
}

TEST_F(CloudManagerTest, TheSameClockGivesTheSameCloudsAndAnotherDifferentOnes) {
    CCloudManager same(&FixedClock), other(&OtherClock);
    same.InitManager();
    other.InitManager();
    EXPECT_EQ(std::memcmp(same.GetCloudMap(), clouds.GetCloudMap(), 65536), 0);
    EXPECT_NE(std::memcmp(other.GetCloudMap(), clouds.GetCloudMap(), 65536), 0);
}

TEST_F(CloudManagerTest, CoverSweepsDownAndBackUpOverFiveMinutes) {
    for (int s = 0; s < 150; ++s) clouds.UpdateCover(1.0f);
    EXPECT_NEAR(clouds.GetCover(), 124, 1);
    for (int s = 0; s < 150; ++s) clouds.UpdateCover(1.0f);
    EXPECT_EQ(clouds.GetCover(), 91);
    EXPECT_TRUE(clouds.GetCoverDirection());
    clouds.UpdateCover(1.0f);  // past the period: the sweep turns and starts again from the far end
    EXPECT_FALSE(clouds.GetCoverDirection());
    EXPECT_EQ(clouds.GetCover(), 91);
    for (int s = 0; s < 150; ++s) clouds.UpdateCover(1.0f);
    EXPECT_NEAR(clouds.GetCover(), 124, 1);

    clouds.SetCoverRange(0.5f, 0.5f, 300);
    const int frozen = clouds.GetCover();
    for (int s = 0; s < 400; ++s) clouds.UpdateCover(1.0f);
    EXPECT_EQ(clouds.GetCover(), frozen);
}

TEST_F(CloudManagerTest, TexelsAreTheTransposedShapedMapInEitherFormat) {
    std::vector<uint32_t> wide(256 * 256);
    std::vector<uint16_t> narrow(256 * 256);
    for (int raw : {0, 1}) {
        clouds.SetRawMode(raw);
        clouds.WriteTexels(reinterpret_cast<uint8_t*>(wide.data()), 256 * 4, true);
        clouds.WriteTexels(reinterpret_cast<uint8_t*>(narrow.data()), 256 * 2, false);
        for (int i = 0; i < 256; ++i)
            for (int j = 0; j < 256; ++j) {
                int grey, alpha;
                clouds.ShapeTexel(clouds.GetCloudMap()[j * 256 + i], &grey, &alpha);
                ASSERT_EQ(wide[i * 256 + j], (uint32_t(alpha) << 24) | uint32_t(grey) * 0x010101u) << i << "," << j;
                ASSERT_EQ(narrow[i * 256 + j], ((alpha / 16) << 12) | (grey / 16) * 0x111) << i << "," << j;
            }
    }
}

TEST_F(CloudManagerTest, BrokenFrameTimesNeverRunTheTimersAwayOrOutOfRange) {
    for (float dt : {std::numeric_limits<float>::quiet_NaN(), -5.0f, std::numeric_limits<float>::infinity(), 1e30f,
                     0.0f}) {
        clouds.UpdateCover(dt);
        clouds.MorphOctaves(dt);
        for (int level = 0; level < kCloudOctaves; ++level) {
            EXPECT_TRUE(std::isfinite(clouds.GetOctaveTimer(level))) << dt;
            EXPECT_GE(clouds.GetOctaveTimer(level), 0.0f) << dt;
            EXPECT_LE(clouds.GetOctaveTimer(level), 20.0f) << dt;
        }
        EXPECT_GE(clouds.GetCover(), 91) << dt;
        EXPECT_LE(clouds.GetCover(), 158) << dt;
    }
}

// Frames of the generator into real textures of the headless device.
class CloudTextureTest : public DisplayFixture {
protected:
    std::unique_ptr<gfx::Texture> MakeTexture(gfx::Format format) {
        return g_pDevice->CreateTexture(256, 256, 1, format, gfx::Pool::Managed);
    }
    static std::vector<uint8_t> Texels(gfx::Texture* texture) {
        gfx::LockedRect rect;
        EXPECT_TRUE(texture->LockRect(0, &rect, gfx::lock::ReadOnly));
        const size_t bytes = size_t(rect.pitch) * 256;
        std::vector<uint8_t> copy(static_cast<uint8_t*>(rect.bits), static_cast<uint8_t*>(rect.bits) + bytes);
        texture->UnlockRect(0);
        return copy;
    }
    static uint32_t Checksum(const std::vector<uint8_t>& bytes) {
        uint32_t h = 2166136261u;
        for (uint8_t b : bytes) h = (h ^ b) * 16777619u;
        return h;
    }
};

TEST_F(CloudTextureTest, AFixedClockGivesAFixedSequenceOfTextures) {
    // A regression check of the whole algorithm: noise, octaves, morphs, cover, shaping and the transposed
    // write, over forty frames of a sixtieth of a second in shaped and then raw mode. A change in any rule
    // changes these sums.
    CCloudManager clouds(&FixedClock);
    clouds.InitManager();
    auto wide = MakeTexture(gfx::Format::A8R8G8B8);
    auto narrow = MakeTexture(gfx::Format::A4R4G4B4);
    std::vector<uint32_t> sums;
    for (int frame = 0; frame < 40; ++frame) {
        if (frame == 30) clouds.SetRawMode(1);
        clouds.Step(1.0f / 60, wide.get());
        if (frame % 10 == 9) sums.push_back(Checksum(Texels(wide.get())));
    }
    EXPECT_EQ(clouds.GetFrameCount(), 40u);
    clouds.Step(1.0f / 60, narrow.get());
    sums.push_back(Checksum(Texels(narrow.get())));
    const std::vector<uint32_t> expected = {2614457598u, 3636451891u, 3641339931u, 2714871924u, 3667901283u};
    EXPECT_EQ(sums, expected);
}

TEST_F(CloudTextureTest, SixteenFramesRecomputeEveryTexelOfOctavesAndMapOnce) {
    CCloudManager clouds(&FixedClock);
    clouds.InitManager();
    auto texture = MakeTexture(gfx::Format::A8R8G8B8);
    // With no time passing each visited texel of an output lands exactly on its B map.
    const auto onB = [&](int level) {
        const int side = 32 << level;
        int count = 0, differing = 0;
        for (int p = 0; p < side * side; ++p) {
            if (clouds.GetOctaveA(level)[p] == clouds.GetOctaveB(level)[p]) continue;
            ++differing;
            if (clouds.GetOctaveOutput(level)[p] == clouds.GetOctaveB(level)[p]) ++count;
        }
        return std::pair{count, differing};
    };
    int previous[kCloudOctaves] = {};
    for (int frame = 1; frame <= 16; ++frame) {
        clouds.Step(0.0f, texture.get());
        for (int level = 0; level < kCloudOctaves; ++level) {
            const auto [count, differing] = onB(level);
            const int added = count - previous[level];
            // A sixteenth of the texels per frame, a different sixteenth each time.
            EXPECT_GT(added, differing / 32) << "frame " << frame << " level " << level;
            EXPECT_LT(added, differing / 8) << "frame " << frame << " level " << level;
            previous[level] = count;
            if (frame == 16) {
                EXPECT_EQ(count, differing) << level;
            }
        }
    }
    // The map is summed a sixteenth a frame too, each sixteenth from the outputs of its own frame: once
    // the outputs stand still, the fifteen sixteenths summed before them are brought up to date in the
    // next fifteen frames.
    const auto stale = [&] {
        int count = 0;
        for (int i = 0; i < 256; ++i)
            for (int j = 0; j < 256; ++j) {
                const int sum = clouds.GetOctaveOutput(3)[i * 256 + j] +
                                clouds.GetOctaveOutput(2)[(i % 128) * 128 + j % 128] / 2 +
                                clouds.GetOctaveOutput(1)[(i % 64) * 64 + j % 64] / 4 +
                                clouds.GetOctaveOutput(0)[(i % 32) * 32 + j % 32] / 8;
                if (clouds.GetCloudMap()[i * 256 + j] != sum) ++count;
            }
        return count;
    };
    EXPECT_GT(stale(), 0);
    for (int frame = 17; frame <= 31; ++frame) clouds.Step(0.0f, texture.get());
    EXPECT_EQ(stale(), 0);
}

TEST(CloudInterleaveTest, AStepRecomputesTheSixteenthsOfTheFramesItStandsFor) {
    const struct {
        float seconds;
        int passes;
    } cases[] = {{0.0f, 1}, {1.0f / 60, 1}, {1.0f / 30, 2}, {0.1f, 6}, {0.25f, 15}, {0.27f, 16}, {5.0f, 16},
                 {-1.0f, 1}, {std::nanf(""), 1}};
    for (const auto& c : cases) EXPECT_EQ(CCloudManager::InterleavePasses(c.seconds), c.passes) << c.seconds;
}

// The frame loop sleeps while the picture stands still, so a frame may come a quarter of a second after
// the last: it must leave the texture as fresh as a loop of sixty frames a second, with no sixteenth of
// the texels left from before.
TEST_F(CloudTextureTest, AStepAfterALongPauseLeavesNoTexelStale) {
    CCloudManager clouds(&FixedClock);
    clouds.InitManager();
    auto texture = MakeTexture(gfx::Format::A8R8G8B8);
    for (int frame = 0; frame < 20; ++frame) clouds.Step(1.0f / 60, texture.get());
    clouds.Step(0.5f, texture.get());
    EXPECT_EQ(clouds.GetFrameCount(), 21u) << "one update, however many sixteenths";
    constexpr float kPeriods[kCloudOctaves] = {8.0f, 12.0f, 16.0f, 20.0f};
    for (int level = 0; level < kCloudOctaves; ++level) {
        const int side = 32 << level;
        std::vector<uint8_t> out(clouds.GetOctaveOutput(level), clouds.GetOctaveOutput(level) + side * side);
        clouds.BlendOctave(level, clouds.GetOctaveTimer(level) / kPeriods[level], 1);
        EXPECT_EQ(std::memcmp(out.data(), clouds.GetOctaveOutput(level), out.size()), 0) << "level " << level;
    }
    std::vector<uint8_t> map(clouds.GetCloudMap(), clouds.GetCloudMap() + 65536);
    clouds.CombineOctaves(true);
    EXPECT_EQ(std::memcmp(map.data(), clouds.GetCloudMap(), map.size()), 0);
}

TEST_F(CloudTextureTest, WithoutATextureNothingHappensAtAll) {
    CCloudManager clouds(&FixedClock);
    clouds.InitManager();
    std::vector<uint8_t> before(clouds.GetCloudMap(), clouds.GetCloudMap() + 65536);
    clouds.Step(1.0f, nullptr);
    clouds.Update();  // no sky dome in this program
    EXPECT_EQ(clouds.GetFrameCount(), 0u);
    EXPECT_EQ(clouds.GetOctaveTimer(3), 0.0f);
    EXPECT_EQ(std::memcmp(before.data(), clouds.GetCloudMap(), 65536), 0);
    // A texture too small for the map is left alone rather than written past its end.
    auto small = g_pDevice->CreateTexture(64, 64, 1, gfx::Format::A8R8G8B8, gfx::Pool::Managed);
    EXPECT_FALSE(clouds.WriteTexture(small.get()));
}

}  // namespace
