#include "sound/waveform_cache.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <vector>

#include "sound/tests/reference_waveform.h"
#include "sound/tests/sound_test_fixture.h"

namespace {

// The three tones of the sound fixture, and three more rows over parts of them, so that more recordings
// than the cache holds are at hand.
class WaveformCacheTest : public SoundTest {
protected:
    static constexpr int kRows = 6;

    void SetUp() override {
        SoundTest::SetUp();
        sound_fixture::SetRow(3, "words", 100, 3000);
        sound_fixture::SetRow(4, "words", 5000, 9000);
        sound_fixture::SetRow(5, "words", 1000, 12000);
        g_LessonData.nSoundCount = kRows;
        m_out = std::make_unique<CWaveformData>();
    }

    static std::vector<float> Values(const CWaveformData& w) {
        return std::vector<float>(w.fMagnitudes, w.fMagnitudes + w.nCount);
    }
    static std::vector<float> Reference(int sound) {
        return sound_fixture::ReferenceMagnitudes(g_LessonData.sounds[sound]);
    }
    // Frames of prefetching, each allowed no time (one read), until everything asked for is there.
    static int PrefetchAll(CWaveformCache& cache, std::vector<int> sounds) {
        int frames = 1;
        while (!cache.Prefetch(sounds, 0) && frames < 1000) ++frames;
        return frames;
    }

    std::unique_ptr<CWaveformData> m_out;
};

TEST_F(WaveformCacheTest, EveryWayOfDecodingGivesTheMagnitudesOfTheOnePassDecode) {
    for (int sound = 0; sound < kRows; ++sound) {
        SCOPED_TRACE(sound);
        const std::vector<float> want = Reference(sound);
        ASSERT_GT(want.size(), 100u);
        // The static decoder in one call.
        ASSERT_TRUE(g_SpeechDecoder.MakeWaveform(m_out.get(), sound));
        EXPECT_EQ(Values(*m_out), want);
        // In steps of a few reads.
        for (int reads : {1, 2, 7}) {
            CSpeechDecoder decoder;
            ASSERT_TRUE(decoder.BeginWaveform(m_out.get(), sound));
            int steps = 1;
            while (!decoder.StepWaveform(reads) && steps < 1000) ++steps;
            EXPECT_FALSE(decoder.IsDecodingRange());
            if (reads == 1) {
                EXPECT_GT(steps, 2) << "the range took a single step";
            }
            EXPECT_EQ(Values(*m_out), want) << reads << " reads a step";
        }
        // Through the cache: decoded at the load, prefetched over frames, half prefetched then finished.
        CWaveformCache cold;
        ASSERT_TRUE(cold.MakeWaveform(m_out.get(), sound));
        EXPECT_EQ(Values(*m_out), want);
        ASSERT_TRUE(cold.MakeWaveform(m_out.get(), sound));  // the copy kept
        EXPECT_EQ(Values(*m_out), want);
        CWaveformCache warm;
        EXPECT_GT(PrefetchAll(warm, {sound}), 3);
        EXPECT_TRUE(warm.Holds(sound));
        ASSERT_TRUE(warm.MakeWaveform(m_out.get(), sound));
        EXPECT_EQ(Values(*m_out), want);
        CWaveformCache half;
        const int one[] = {sound};
        EXPECT_FALSE(half.Prefetch(one, 0));
        EXPECT_FALSE(half.Prefetch(one, 0));
        EXPECT_FALSE(half.Holds(sound));
        ASSERT_TRUE(half.MakeWaveform(m_out.get(), sound));
        EXPECT_EQ(Values(*m_out), want);
    }
}

TEST_F(WaveformCacheTest, ARowThatChangedIsDecodedAgain) {
    CWaveformCache cache;
    PrefetchAll(cache, {0, 1});
    ASSERT_TRUE(cache.Holds(0));
    // Row 0 now names the second tone's range (a reloaded lesson, another voice's table), row 1 the
    // first tone's: neither may be served from what was kept under its index.
    sound_fixture::SetRow(0, "words", kWordFrames, 2 * kWordFrames);
    sound_fixture::SetRow(1, "words", 0, kWordFrames);
    EXPECT_TRUE(cache.Holds(0));  // the same range as before under another index: still good
    for (int sound : {0, 1}) {
        ASSERT_TRUE(cache.MakeWaveform(m_out.get(), sound));
        EXPECT_EQ(Values(*m_out), Reference(sound)) << sound;
    }
    sound_fixture::SetRow(2, "words", 2 * kWordFrames, 2 * kWordFrames + 2000);
    EXPECT_FALSE(cache.Holds(2));
    ASSERT_TRUE(cache.MakeWaveform(m_out.get(), 2));
    EXPECT_EQ(Values(*m_out), Reference(2));
}

TEST_F(WaveformCacheTest, TheSoundsAskedForStayWhenOthersComeIn) {
    CWaveformCache cache;
    for (int sound = 0; sound < CWaveformCache::kEntries; ++sound) ASSERT_TRUE(cache.MakeWaveform(m_out.get(), sound));
    // 0 is the oldest, but the frame asks for it with 4 and 5: the next oldest ones make room.
    PrefetchAll(cache, {0, 4, 5});
    for (int sound : {0, 4, 5}) EXPECT_TRUE(cache.Holds(sound)) << sound;
    EXPECT_FALSE(cache.Holds(1));
    EXPECT_FALSE(cache.Holds(2));
    EXPECT_TRUE(cache.Holds(3));
    for (int sound = 0; sound < kRows; ++sound) {
        ASSERT_TRUE(cache.MakeWaveform(m_out.get(), sound));
        EXPECT_EQ(Values(*m_out), Reference(sound)) << sound;
    }
}

TEST_F(WaveformCacheTest, ADecodeLeftForAnotherSoundStartsAfreshWhenAskedForAgain) {
    CWaveformCache cache;
    const int first[] = {0}, second[] = {1};
    EXPECT_FALSE(cache.Prefetch(first, 0));
    EXPECT_FALSE(cache.Prefetch(second, 0));  // the decode of 0 is given up for 1
    EXPECT_FALSE(cache.Holds(0));
    PrefetchAll(cache, {1, 0});
    for (int sound : {0, 1}) {
        ASSERT_TRUE(cache.MakeWaveform(m_out.get(), sound));
        EXPECT_EQ(Values(*m_out), Reference(sound)) << sound;
    }
    // Stopping a decode under way keeps nothing half made.
    const int third[] = {2};
    cache.Prefetch(third, 0);
    cache.StopDecoding();
    EXPECT_FALSE(cache.Holds(2));
    ASSERT_TRUE(cache.MakeWaveform(m_out.get(), 2));
    EXPECT_EQ(Values(*m_out), Reference(2));
}

TEST_F(WaveformCacheTest, ARecordingThatCannotBeDecodedIsNotKept) {
    CWaveformCache cache;
    sound_fixture::SetRow(1, "absent", 0, kWordFrames);
    struct Case {
        int sound;
        const char* what;
    } cases[] = {{1, "a missing speech file"}, {-1, "no sound"}, {kRows, "a row past the table"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        m_out->nCount = 5;
        EXPECT_FALSE(cache.MakeWaveform(m_out.get(), c.sound));
        EXPECT_EQ(m_out->nCount, 0);
        const int sounds[] = {c.sound};
        EXPECT_TRUE(cache.Prefetch(sounds, 0));  // settled: nothing left to try in later frames
        EXPECT_FALSE(cache.Holds(c.sound));
    }
    // The file turns up: the next load decodes it.
    std::filesystem::copy_file("ogg/words.ogg", "ogg/absent.ogg");
    ASSERT_TRUE(cache.MakeWaveform(m_out.get(), 1));
    EXPECT_EQ(Values(*m_out), Reference(1));
}

}  // namespace
