/*
 * Measures the generated sounds instead of comparing them with stored samples, so their formulas
 * can be tuned while their character stays the same. Small helpers derive length, peak and a rough
 * pitch from the interleaved samples. A second test writes one sound and reads the wave header and
 * a sample back by byte offset.
 */
#include "tools/sounds/interface_sounds.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "platform/riff/riff_file.h"
#include "tests/support/file_bytes.h"
#include "tests/support/temp_install_dir.h"

namespace {

// Two samples make one frame, so 22050 samples last 22050 / 2 / 22050 = 0.5 seconds.
double Seconds(const std::vector<int16_t>& s) { return s.size() / 2.0 / tools::kInterfaceSoundRate; }

// The bounds count samples, not frames, and the upper one is clamped to the end. An empty range
// gives 0.
int Peak(const std::vector<int16_t>& s, size_t from = 0, size_t to = SIZE_MAX) {
    int peak = 0;
    for (size_t i = from; i < std::min(to, s.size()); ++i) peak = std::max(peak, std::abs(static_cast<int>(s[i])));
    return peak;
}

// Zero crossings per second of the left channel: a rough pitch.
double CrossingRate(const std::vector<int16_t>& s, size_t fromFrame, size_t toFrame) {
    int crossings = 0;
    // Even indices are the left channel, so this compares neighbouring frames. A plain tone
    // changes sign twice per cycle: 110 Hz gives a rate of about 220.
    for (size_t i = fromFrame + 1; i < toFrame; ++i) crossings += (s[2 * i - 2] < 0) != (s[2 * i] < 0);
    return crossings * static_cast<double>(tools::kInterfaceSoundRate) / (toFrame - fromFrame);
}

TEST(InterfaceSoundsTest, EachSoundHasItsCharacter) {
    const std::vector<int16_t> thud = tools::MakeThud(), twinkle = tools::MakeTwinkle(), ting = tools::MakeSmallTing();
    struct Case {
        const char* name;
        const std::vector<int16_t>& samples;
        double minSeconds, maxSeconds;
    } cases[] = {{"thud", thud, 0.05, 0.2}, {"twinkle", twinkle, 0.3, 0.7}, {"smallting", ting, 0.15, 0.45}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_GE(Seconds(c.samples), c.minSeconds);
        EXPECT_LE(Seconds(c.samples), c.maxSeconds);
        // Played at the default interface volume (gain about 0.13) it must still be clearly heard.
        EXPECT_GT(Peak(c.samples) * 0.133, 3000);
        EXPECT_EQ(c.samples.front(), 0);  // starts without a crack
        EXPECT_LE(std::abs(c.samples.back()), 200);
    }
    // The click is over almost at once; the chime rises; the buzz is low.
    EXPECT_LT(Peak(thud, thud.size() / 2), Peak(thud) / 4);
    const size_t n = twinkle.size() / 2;
    // The first eighth ends at about 0.06 seconds, before the second note enters at 0.07. The
    // later window starts at 0.3, when all four notes have entered and the highest has faded
    // least.
    EXPECT_GT(CrossingRate(twinkle, n * 6 / 10, n * 9 / 10), CrossingRate(twinkle, 0, n / 8) * 1.4);
    EXPECT_LT(CrossingRate(ting, 0, ting.size() / 4), 400.0);
}

TEST(InterfaceSoundsTest, FilesAreCanonicalStereo16BitAt22050) {
    testing_support::TempInstallDir dir;
    const std::vector<int16_t> samples = tools::MakeThud();
    ASSERT_TRUE(tools::WritePcmWave("thud.wav", samples));
    const std::vector<uint8_t> f = testing_support::ReadBytes("thud.wav");
    ASSERT_EQ(f.size(), 44 + samples.size() * 2);
    EXPECT_EQ(riff::GetLe16(&f[20]), 1);
    EXPECT_EQ(riff::GetLe16(&f[22]), 2);
    EXPECT_EQ(riff::GetLe32(&f[24]), 22050u);
    EXPECT_EQ(riff::GetLe16(&f[34]), 16);
    EXPECT_EQ(riff::GetLe32(&f[40]), samples.size() * 2);
    // Each sample takes two bytes, so sample 200 lies 400 bytes past the 44-byte header. The cast
    // restores the sign.
    EXPECT_EQ(static_cast<int16_t>(riff::GetLe16(&f[44 + 400])), samples[200]);
    testing_support::WriteBytes("plain", "x", 1);  // a file where the folder should be
    EXPECT_FALSE(tools::WritePcmWave("plain/thud.wav", samples));
}

}  // namespace
